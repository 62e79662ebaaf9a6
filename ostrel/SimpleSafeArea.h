/*
 * Declares the component that holds the reference resolution and the rectangle to fit. Its
 * subscription lasts from OnEnable to OnDisable.
 */
#pragma once

#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace Ostrel::Common {

// Fits a rectangle to the screen's safe area, in the interface's reference units.
class SimpleSafeArea : public Velmora::Util::BehaviourBase {
    ENGINE_CLASS(SimpleSafeArea, Velmora::Util::BehaviourBase)
public:
    const engine::Vector2& ReferenceResolution() const { return _referenceResolution; }
    // Only stores the value; the rectangle follows at the next Refresh.
    void SetReferenceResolution(const engine::Vector2& value) { _referenceResolution = value; }
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    // When off, enabling still subscribes to resolution changes but leaves the rectangle as it is
    // until one occurs.
    bool _autoRefreshAtEnable = true;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector2 _referenceResolution{720.0f, 1280.0f};
    // Token needed to unsubscribe; set back to 0 once that is done.
    engine::Event<>::Token _subscription = 0;
};

}  // namespace Ostrel::Common
