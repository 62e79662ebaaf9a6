/*
 * Covers the screen in two ways. FadeIn and FadeOut share Fade, which tweens the alpha of
 * IMG_Fade, while FadeInOut scales IMG_Mask from a coroutine. Both ways still run their callbacks
 * when the image is not set, so a caller's flow does not stall.
 */
#include "Nimbrel/Game/Scripts/FadeView.h"

#include "Nimbrel/Game/Scripts/SimpleLerp.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/tween/ShortcutExtensions.h"

ENGINE_COMPONENT(Tarvick::Util::FadeView)

namespace Tarvick::Util {

using engine::Color;
using engine::Vector3;

void FadeView::VisitOwnFields(engine::FieldVisitor& v) { engine::Field(v, "_circleCurve", _circleCurve); }

void FadeView::Fade(float from, float to, float duration, bool linear, Callback callback) {
    engine::Image* cover = IMG_Fade.get();
    if (cover == nullptr) {
        // Nothing to fade: the caller still goes on.
        if (callback) callback();
        return;
    }
    // Set at once, so the tween starts from `from` whatever alpha the last fade left.
    cover->SetColor(Color(0, 0, 0, from));
    engine::tween::DOFade(cover, to, duration)
        .SetEase(linear ? engine::tween::Ease::Linear : engine::tween::Ease::InExpo)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void FadeView::FadeIn(float duration, Callback callback) { Fade(0.0f, 1.0f, duration, true, std::move(callback)); }

void FadeView::FadeOut(float duration, Callback callback) { Fade(1.0f, 0.0f, duration, false, std::move(callback)); }

void FadeView::FadeInOut(Callback onIn, Callback onOut) {
    if (engine::Image* mask = IMG_Mask.get()) mask->transform()->SetLocalScale(Vector3::one() * IRIS_MAX_SCALE);
    StartCoroutine(Co_FadeInOut(std::move(onIn), std::move(onOut)));
}

// With a mask, onIn runs after 0.6 s and onOut after 0.6 + 0.35 + 0.6 = 1.55 s. Without one, both
// scalings are skipped and the two callbacks are 0.35 s apart.
engine::Routine FadeView::Co_FadeInOut(Callback onIn, Callback onOut) {
    const Vector3 maxScale = Vector3::one() * IRIS_MAX_SCALE;
    engine::Ref<engine::Transform> mask;
    if (IMG_Mask) mask = IMG_Mask->transform();
    if (mask) co_yield SimpleLerp::Co_LerpScale(mask, maxScale, Vector3::zero(), _circleCurve, IRIS_TIME);
    if (onIn) onIn();
    co_yield engine::WaitForSeconds(IRIS_HOLD);
    if (mask) co_yield SimpleLerp::Co_LerpScale(mask, Vector3::zero(), maxScale, _circleCurve, IRIS_TIME);
    if (onOut) onOut();
}

}  // namespace Tarvick::Util
