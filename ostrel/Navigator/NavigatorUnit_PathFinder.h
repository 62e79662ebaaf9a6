/*
 * Declares a unit that guides with a row of arrows on the ground route instead of a single mark.
 * The constants fix how densely the route is sampled and where arrows stand and show; the scale
 * factor stretches the arrow distances but not the sampling. Route, progress and ring index
 * persist between refreshes, so the trail moves on smoothly.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "ostrel/Navigator/NavigatorUnit.h"
#include "ostrel/Navigator/PathArrow.h"

namespace Ostrel::Common::Navigator {

// Lays a marching trail of arrows along the walkable route to the target.
class NavigatorUnit_PathFinder : public NavigatorUnit {
    ENGINE_CLASS(NavigatorUnit_PathFinder, NavigatorUnit)
public:
    // A squared distance: 0.0009 corresponds to a move of 0.03 units.
    static constexpr float RECALCULATE_PATH_TOLERANCE = 0.0009f;
    static constexpr float SAMPLE_INTERVAL = 1.25f;
    static constexpr float SAMPLE_SURPLUS_FACTOR = 3.0f;
    // Progress counts seconds, so arrows advance one spacing per second.
    static constexpr float PROGRESS_CLAMP_FACTOR = 1.0f;
    static constexpr float ARROW_INTERVAL_DIST = 3.0f;
    static constexpr float ARROW_SHOW_CONDITION_DIST_MIN = 3.5f;
    static constexpr float ARROW_SHOW_CONDITION_DIST_MAX = 13.5f;
    static constexpr float ARROW_ARRIVAL_OFFSET = 1.0f;
    static constexpr float ARROW_LERP_FACTOR = 10.0f;

    bool IsVisible() const override { return _isVisible; }
    void SetIsVisible(bool value) override;
    void SetActiveAllArrows(bool active);

    // The resampled route, first point at the start.
    const std::vector<engine::Vector3>& SamplePoints() const;

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    void OnInit() override;
    void OnRelease() override;
    void OnPlay() override;
    void OnStop() override;
    void Refresh(engine::Transform& targetTF, float offestY) override;

private:
    bool RecalculatePath(const engine::Vector3& start, const engine::Vector3& target);
    void Resample(const std::vector<engine::Vector3>& corners);
    void TrackingArrows(float offsetY);
    PathArrow* ArrowAt(int slot) const;
    void HideAll();

    // Used as a ring; the order matters, since neighbours in the list are neighbours on the trail.
    std::vector<engine::Ref<PathArrow>> _arrows;
    std::unique_ptr<engine::NavMeshPath> _path;
    std::unique_ptr<std::vector<engine::Vector3>> _samplePoints;
    engine::Vector3 _lastStartPoint;
    engine::Vector3 _lastEndPoint;
    bool _isVisible = true;
    // Makes the next placement jump instead of blend.
    bool _immediatelyOnce = false;
    float _progress = 0.0f;
    // Index in _arrows of the arrow in slot 0.
    int _arrowIndex = 0;
    float _arrowScaleFactor = 1.0f;
};

}  // namespace Ostrel::Common::Navigator
