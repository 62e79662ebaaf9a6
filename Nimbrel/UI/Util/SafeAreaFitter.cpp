/*
 * Turns the screen's safe area into anchors. In LateUpdate the first fitter of a frame has Shared
 * recompute the corner ratios; each fitter then compares its own stampSet with stampCalc to see
 * whether it must apply them. Set only resets the fitter's stamp and leaves the work to the next
 * LateUpdate.
 */
#include "Nimbrel/UI/Util/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Screen.h"

ENGINE_COMPONENT(Velmora::UI::Util::SafeAreaFitter)

namespace Velmora::UI::Util {

// What every fitter of one engine shares (a new engine starts afresh).
class SafeAreaFitter::Shared : public engine::EngineService {
public:
    double stampUpdate = -1.0;
    // Time of the last change of the ratios. While it is -1 no fitter applies anything, as
    // stampSet starts at -1 too.
    double stampCalc = -1.0;
    engine::Rect safeArea;
    float width = 0.0f;
    float height = 0.0f;
    engine::Vector2 ratioMin;
    engine::Vector2 ratioMax;

    static Shared& Get() { return engine::Engine::Current().GetService<Shared>(); }

    void Recompute(double now) {
        const engine::Rect safe = engine::Screen::safeArea();
        const auto w = static_cast<float>(engine::Screen::width());
        const auto h = static_cast<float>(engine::Screen::height());
        // Returning before stampCalc moves is what keeps the fitters idle while the screen stays
        // the same.
        if (safe.x == safeArea.x && safe.y == safeArea.y && safe.width == safeArea.width &&
            safe.height == safeArea.height && w == width && h == height) {
            return;
        }
        // No screen to divide by: keep the last ratios.
        if (!(w > 0.0f) || !(h > 0.0f)) return;
        safeArea = safe;
        width = w;
        height = h;
        stampCalc = now;
        // On a 1000 by 2000 screen, a full-width safe area at y = 100 with height 1800 gives (0,
        // 0.05) and (1, 0.95).
        ratioMin = {safe.x / w, safe.y / h};
        ratioMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    }
};

void SafeAreaFitter::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "isOuter", isOuter);
    engine::Field(v, "type", type);
}

engine::Vector2 SafeAreaFitter::RatioMin() { return Shared::Get().ratioMin; }
engine::Vector2 SafeAreaFitter::RatioMax() { return Shared::Get().ratioMax; }

void SafeAreaFitter::Awake() {
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
}

void SafeAreaFitter::LateUpdate() {
    Shared& shared = Shared::Get();
    const double now = engine::Time::unscaledTimeAsDouble();
    // Fitters that run later in the same frame see the same time and skip the recompute.
    if (now > shared.stampUpdate) {
        shared.stampUpdate = now;
        shared.Recompute(now);
    }
    if (stampSet < shared.stampCalc) Apply(shared, now);
}

void SafeAreaFitter::Apply(const Shared& shared, double stamp) {
    stampSet = stamp;
    engine::RectTransform* rt = rectTransform.get();
    if (rt == nullptr) return;
    const engine::Vector2 lo = shared.ratioMin;
    const engine::Vector2 hi = shared.ratioMax;
    engine::Vector2 min;
    engine::Vector2 max;
    if (!isOuter) {
        // Vertical (3) contains the bits of Bottom (2) and Top (1), so it moves both y edges in
        // while x keeps 0 to 1.
        min = {Has(AreaType::Left) ? lo.x : 0.0f, Has(AreaType::Bottom) ? lo.y : 0.0f};
        max = {Has(AreaType::Right) ? hi.x : 1.0f, Has(AreaType::Top) ? hi.y : 1.0f};
    } else {
        min = {0.0f, 0.0f};
        max = {1.0f, 1.0f};
        // Tested before Left and Right, because Horizontal (12) passes both of those tests as
        // well. A single side gives the strip between the screen edge and the safe area, for Left
        // from 0 to lo.x.
        if (Has(AreaType::Horizontal)) {
            min.x = lo.x;
            max.x = hi.x;
        } else if (Has(AreaType::Left)) {
            max.x = lo.x;
        } else if (Has(AreaType::Right)) {
            min.x = hi.x;
        }
        if (Has(AreaType::Vertical)) {
            min.y = lo.y;
            max.y = hi.y;
        } else if (Has(AreaType::Bottom)) {
            max.y = lo.y;
        } else if (Has(AreaType::Top)) {
            min.y = hi.y;
        }
    }
    rt->SetAnchorMin(min);
    rt->SetAnchorMax(max);
}

}  // namespace Velmora::UI::Util
