#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// Half-line from origin along a unit direction.
class Ray {
public:
    constexpr Ray() = default;
    // The direction is normalised.
    Ray(const Vector3& origin, const Vector3& direction);

    const Vector3& origin() const { return origin_; }
    const Vector3& direction() const { return direction_; }
    void SetOrigin(const Vector3& origin) { origin_ = origin; }
    void SetDirection(const Vector3& direction) { direction_ = direction.normalized(); }

    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }
    std::string ToString() const;

private:
    Vector3 origin_;
    Vector3 direction_ = Vector3::forward();
};

// Full precision, for logs and test output (ToString rounds).
std::ostream& operator<<(std::ostream& os, const Ray& v);

}  // namespace engine
