#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

// The commercial engine's numbers.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. Enabled cameras draw every frame, in ascending depth,
// into their target texture or the screen. The camera looks along its
// transform's forward (+z); view space looks down -z as in OpenGL.
//
// Screen points are pixels of the target with the origin at the bottom-left
// and y up; viewport points are 0..1 across the camera's rect. The z of a
// screen or viewport point is the distance in world units in front of the
// camera (along its forward).
class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)
public:
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera
    // (in the order they were enabled), else nullptr.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Layers drawn: bit n for layer n.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // The part of the target drawn to, 0..1 (clipped to the target).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& rect) { rect_ = rect; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // Width over height of the pixel rect, unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // Size of the target in pixels (the screen's or the texture's).
    int targetWidth() const;
    int targetHeight() const;
    // The rect in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Draws the camera's view now into its target.
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void VisitOwnFields(FieldVisitor& v);

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.192157f, 0.301961f, 0.474510f, 0.0f};
    int cullingMask_ = -1;
    float depth_ = 0.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    float aspect_ = 0.0f;  // 0: from the pixel rect
};

}  // namespace engine

ENGINE_ENUM(engine::CameraClearFlags, {1, "Skybox"}, {2, "SolidColor"}, {3, "Depth"}, {4, "Nothing"});
