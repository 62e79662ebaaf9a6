/*
 * Builds a ray with its direction at unit length, so GetPoint's distance is a true length, and
 * prints it as text.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

std::ostream& operator<<(std::ostream& os, const Ray& v) { return os << "Origin: " << v.origin() << ", Dir: " << v.direction(); }

}  // namespace engine
