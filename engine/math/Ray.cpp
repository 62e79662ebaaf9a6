#include "engine/math/Ray.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

}  // namespace engine
