/*
 * Turns a camera's transform, lens settings and viewport rect into matrices, and converts points
 * between world, viewport and screen space. Nothing derived is cached: pixel rect, aspect and
 * matrices are rebuilt on each call, so results follow a resized target or a moved transform at
 * once. World and screen points convert through viewport space in both directions. Enabling and
 * disabling the component adds it to and removes it from the render system's list, which the
 * static lookups read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// Null without an engine or a render system, so the lookups and the destructor also work while the
// engine is not running.
RenderSystem* System() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindSystem<RenderSystem>();
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

Camera::~Camera() {
    // Repeats what OnDisable does, so the render system is not left with a pointer to a dead
    // camera; Unregister must therefore accept one already removed.
    if (auto* s = System()) s->Unregister(*this);
}

Camera* Camera::main() {
    RenderSystem* s = System();
    if (s == nullptr) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : s->cameras()) {
        if (c->CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* s = System();
    return s ? s->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::SetFieldOfView(float degrees) {
    // Stays below 180 degrees, where the tangent of the half angle has no finite value. A NaN or
    // infinite input keeps the old angle.
    if (Finite(degrees)) fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    if (Finite(distance)) near_ = std::max(distance, 0.00001f);
}

void Camera::SetFarClipPlane(float distance) {
    if (Finite(distance)) far_ = distance;
}

void Camera::SetOrthographicSize(float size) {
    if (Finite(size)) orthographicSize_ = size;
}

float Camera::aspect() const {
    // Zero means not set. Otherwise a 450 x 800 pixel rect gives 0.5625, and a rect without height
    // gives 1 instead of dividing by zero.
    if (aspect_ > 0.0f) return aspect_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

void Camera::SetAspect(float aspect) {
    if (Finite(aspect) && aspect > 0.0f) aspect_ = aspect;
}

void Camera::ResetAspect() { aspect_ = 0.0f; }

int Camera::targetWidth() const { return targetTexture_ ? targetTexture_->width() : RenderSurface::width(); }
int Camera::targetHeight() const { return targetTexture_ ? targetTexture_->height() : RenderSurface::height(); }

// Clamps the edges, not the size: x -0.5 with width 1 on a 450 pixel target covers pixels 0 to
// 225. The max calls turn a reversed rect into an empty one.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth());
    float h = static_cast<float>(targetHeight());
    float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f) * w;
    float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f) * h;
    float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * w;
    float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * h;
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// The z flip acts first, turning view space's -z into the transform's forward. Scale is fixed at
// one, so a scaled transform does not distort the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    return pose * Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // The inverse of cameraToWorldMatrix: the factors swap places, and the flip is its own
    // inverse.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic_) {
        float h = orthographicSize_;
        // Size 5 with aspect 0.5625 shows 10 units of height and 5.625 of width.
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = clip.w;
    // In perspective, w is zero for points in the camera's own plane; the tiny value avoids
    // dividing by zero. Behind the camera w is negative and x and y come out mirrored, so check
    // that the returned z is positive.
    if (w == 0.0f) w = 1e-20f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // An empty rect divides by one, keeping the result finite.
    float w = r.width != 0.0f ? r.width : 1.0f;
    float h = r.height != 0.0f ? r.height : 1.0f;
    return {(p.x - r.x) / w, (p.y - r.y) / h, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    // The point of the near plane under the viewport point, in view space.
    Matrix4x4 inverseProjection = projectionMatrix().inverse();
    Vector3 nearPoint = inverseProjection.MultiplyPoint(Vector3(p.x * 2.0f - 1.0f, p.y * 2.0f - 1.0f, -1.0f));
    Vector3 view;
    if (orthographic_) {
        // Parallel projection: x and y are the same at every depth.
        view = Vector3(nearPoint.x, nearPoint.y, -p.z);
    } else {
        // Stretches the line from the eye through the near point until its depth is p.z: with the
        // near plane at 0.3 and p.z 3 the scale is 10. A p.z of zero gives the camera's position
        // for every x and y.
        float scale = nearPoint.z != 0.0f ? p.z / -nearPoint.z : 0.0f;
        view = nearPoint * scale;
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // A depth of near_ puts the origin on the near plane.
    Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, near_));
    Vector3 direction = orthographic_ ? transform()->forward() : origin - transform()->position();
    return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() {
    if (!Engine::HasCurrent()) return;
    Engine::Current().GetSystem<RenderSystem>().RenderCamera(*this);
}

void Camera::OnEnable() { Engine::Current().GetSystem<RenderSystem>().Register(*this); }

void Camera::OnDisable() {
    if (auto* s = System()) s->Unregister(*this);
}

void Camera::OnDestroy() { OnDisable(); }

// A ratio set with SetAspect is not among the visited fields.
void Camera::VisitOwnFields(FieldVisitor& v) {
    Field(v, "fieldOfView", fieldOfView_);
    Field(v, "nearClipPlane", near_);
    Field(v, "farClipPlane", far_);
    Field(v, "orthographic", orthographic_);
    Field(v, "orthographicSize", orthographicSize_);
    Field(v, "clearFlags", clearFlags_);
    Field(v, "backgroundColor", backgroundColor_);
    Field(v, "cullingMask", cullingMask_);
    Field(v, "depth", depth_);
    Field(v, "rect", rect_);
    Field(v, "targetTexture", targetTexture_);
}

}  // namespace engine

ENGINE_COMPONENT(engine::Camera)
