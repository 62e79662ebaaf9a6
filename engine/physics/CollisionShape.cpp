/*
 * Builds world-space spheres, boxes and capsules and answers closest-point, ray and overlap
 * questions about them. The factories fill the bounds along with the shape, and Overlap uses those
 * bounds to reject distant pairs before it picks an exact test by type. Pairs with a sphere or
 * capsule reduce to a squared distance compared with a squared radius, with boxes handled in their
 * own frame and capsules as a segment with a radius. Two boxes are tested by separating axes.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Added to each entry of AbsR in BoxBox. It widens the projections slightly, so any error it
// causes is towards reporting an overlap.
constexpr float kParallelEpsilon = 1e-6f;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// Nearest point of segment [a, b] to p, as the parameter along it.
float SegmentParameter(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    // A segment with equal ends, such as that of a capsule no taller than its diameter, would
    // divide by zero; its start is the nearest point.
    if (len2 <= 0.0f) return 0.0f;
    return Clamp01(Vector3::Dot(p - a, ab) / len2);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    return a + (b - a) * SegmentParameter(p, a, b);
}

// Squared distance between segments [p1, q1] and [p2, q2].
float SegmentSegmentSqr(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1;
    Vector3 d2 = q2 - p2;
    Vector3 r = p1 - p2;
    float a = Vector3::Dot(d1, d1);
    float e = Vector3::Dot(d2, d2);
    float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    // Segments shorter than about 1e-6 are treated as points, because a and e are divisors below.
    if (a <= 1e-12f && e <= 1e-12f) {
        return Vector3::Dot(r, r);
    }
    if (a <= 1e-12f) {
        t = Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // The point of the first line nearest to the second line, clamped to the segment.
            // Parallel segments give denom 0 and have no single nearest point, so s starts at 0
            // and t is found from it.
            s = denom > 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the nearest point on the first segment, so s is solved again for
            // that end. For (0,0,0)-(2,0,0) and (3,1,0)-(3,5,0), s = 1.5 clamps to 1, t = -0.25
            // clamps to 0, s is 1 again and the squared distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return Vector3::Dot(diff, diff);
}

// Point in a box's frame (coordinates along its axes, from its centre).
Vector3 ToBoxLocal(const CollisionShape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    // These dot products are distances only because the axes have unit length.
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

// Squared distance from a point in box coordinates to the box.
float LocalBoxSqr(const Vector3& q, const Vector3& half) {
    float sum = 0.0f;
    auto add = [&sum](float v, float h) {
        // Only the part beyond a face counts: with half (1, 1, 1), the point (3, 0, -2) gives 4 +
        // 0 + 1 = 5, and a point inside gives 0.
        const float excess = std::fabs(v) - h;
        if (excess > 0.0f) sum += excess * excess;
    };
    add(q.x, half.x);
    add(q.y, half.y);
    add(q.z, half.z);
    return sum;
}

bool SphereSphere(const CollisionShape& a, const CollisionShape& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool SphereBox(const CollisionShape& s, const CollisionShape& box) {
    return LocalBoxSqr(ToBoxLocal(box, s.center), box.half) <= s.radius * s.radius;
}

bool SphereCapsule(const CollisionShape& s, const CollisionShape& c) {
    float r = s.radius + c.radius;
    return (s.center - ClosestOnSegment(s.center, c.p0, c.p1)).sqrMagnitude() <= r * r;
}

bool CapsuleCapsule(const CollisionShape& a, const CollisionShape& b) {
    float r = a.radius + b.radius;
    return SegmentSegmentSqr(a.p0, a.p1, b.p0, b.p1) <= r * r;
}

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the
// 9 edge cross products.
bool BoxBox(const CollisionShape& a, const CollisionShape& b) {
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // R holds b's axes in a's frame, so both boxes can be projected without building the
            // test axes in world space.
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // The epsilon keeps near-parallel edge axes from reporting false separation.
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelEpsilon;
        }
    }
    Vector3 d = b.center - a.center;
    float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;
    float ra;
    float rb;
    // Face normals of a: a reaches ea[i] and b the sum of its projected half extents. Only a
    // distance strictly greater than both together separates, so touching boxes overlap.
    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    // Face normals of b, with the roles swapped; column j of R gives the centre offset along b's
    // axis j.
    for (int j = 0; j < 3; ++j) {
        ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // Cross products of a's axis i and b's axis j. Such an axis is perpendicular to both edges, so
    // each box projects only through its other two extents. It is not normalized, as both sides of
    // the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from a segment (in box coordinates) to the box. The
// distance along the segment is convex and piecewise quadratic between the
// parameters where a coordinate crosses a face plane, so the exact minimum is
// the best of the per-piece minima.
float LocalSegmentBoxSqr(const Vector3& q0, const Vector3& q1, const Vector3& half) {
    Vector3 d = q1 - q0;
    // Two ends plus at most two face planes on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int k = 0; k < 3; ++k) {
        // A coordinate that stays constant crosses no plane and would divide by zero.
        if (d[k] == 0.0f) continue;
        for (float plane : {-half[k], half[k]}) {
            float t = (plane - q0[k]) / d[k];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) {  // at most 8 values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    }
    auto at = [&](float t) { return LocalBoxSqr(q0 + d * t, half); };
    float best = std::min(at(0.0f), at(1.0f));
    for (int i = 0; i + 1 < n; ++i) {
        float ta = ts[i];
        float tb = ts[i + 1];
        // Crossing two planes at the same point gives equal parameters and an empty piece.
        if (!(tb > ta)) continue;
        // The set of faces exceeded does not change within a piece, so its midpoint decides for
        // all of it.
        float mid = 0.5f * (ta + tb);
        float A = 0.0f;
        float B = 0.0f;
        for (int k = 0; k < 3; ++k) {
            float x = q0[k] + d[k] * mid;
            float offset;
            if (x > half[k]) {
                offset = q0[k] - half[k];
            } else if (x < -half[k]) {
                offset = q0[k] + half[k];
            } else {
                continue;
            }
            // Each exceeded coordinate adds (d * t + offset) squared, so the sum is A*t*t + B*t
            // plus a constant, lowest at -B / (2A). From (3, 0, 0) to (0, 3, 0) with half (1, 1,
            // 1), the piece from 1/3 to 2/3 has A = 18 and B = -18, so t = 0.5 and the squared
            // distance is 0.5.
            A += d[k] * d[k];
            B += 2.0f * d[k] * offset;
        }
        float t = mid;
        // A is 0 when the piece is inside the box or runs parallel to the faces it exceeds. The
        // distance is then constant and the midpoint will do.
        if (A > 0.0f) t = std::clamp(-B / (2.0f * A), ta, tb);
        best = std::min(best, at(t));
    }
    return best;
}

bool CapsuleBox(const CollisionShape& c, const CollisionShape& box) {
    float sqr = LocalSegmentBoxSqr(ToBoxLocal(box, c.p0), ToBoxLocal(box, c.p1), box.half);
    return sqr <= c.radius * c.radius;
}

// Overlap orders its arguments by this value, so its switch depends on the order in which
// ShapeType declares Sphere, Box and Capsule.
int Rank(ShapeType t) { return static_cast<int>(t); }

// Ray against a sphere from outside; false when the origin is inside.
bool RaySphere(const Vector3& o, const Vector3& dir, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, dir);
    // With a unit dir, the hit distance solves t*t + 2*b*t + cc = 0. A ray aimed at the centre of
    // a sphere of radius 1 from 5 away has b = -5, cc = 24, disc = 1 and t = 4.
    float cc = Vector3::Dot(m, m) - r * r;
    if (cc < 0.0f) return false;
    // The origin is on or outside the sphere here, so a ray heading away from the centre cannot
    // enter it.
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const Vector3& center, float radius) {
    CollisionShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    Vector3 r(radius, radius, radius);
    s.aabbMin = center - r;
    s.aabbMax = center + r;
    return s;
}

CollisionShape CollisionShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    CollisionShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.axis[0] = (rotation * Vector3::right()).normalized();
    s.axis[1] = (rotation * Vector3::up()).normalized();
    s.axis[2] = (rotation * Vector3::forward()).normalized();
    s.half = halfExtents;
    Vector3 ext;
    for (int j = 0; j < 3; ++j) {
        // The reach along world axis j is the sum of what each box axis contributes to it. A cube
        // with half extents 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
        ext[j] = std::fabs(s.axis[0][j]) * halfExtents.x + std::fabs(s.axis[1][j]) * halfExtents.y +
                 std::fabs(s.axis[2][j]) * halfExtents.z;
    }
    s.aabbMin = center - ext;
    s.aabbMax = center + ext;
    return s;
}

CollisionShape CollisionShape::Capsule(const Vector3& p0, const Vector3& p1, float radius) {
    CollisionShape s;
    s.type = ShapeType::Capsule;
    s.center = (p0 + p1) * 0.5f;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = radius;
    Vector3 r(radius, radius, radius);
    s.aabbMin = Vector3::Min(p0, p1) - r;
    s.aabbMax = Vector3::Max(p0, p1) + r;
    return s;
}

Bounds CollisionShape::bounds() const {
    if (!valid()) return Bounds();
    Bounds b;
    b.SetMinMax(aabbMin, aabbMax);
    return b;
}

Vector3 CollisionShape::ClosestPoint(const Vector3& point) const {
    switch (type) {
        case ShapeType::Sphere: {
            Vector3 v = point - center;
            float len2 = v.sqrMagnitude();
            // Returning here also keeps a point at the centre from a division by zero below.
            if (len2 <= radius * radius) return point;
            return center + v * (radius / std::sqrt(len2));
        }
        case ShapeType::Box: {
            Vector3 q = ToBoxLocal(*this, point);
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                if (std::fabs(q[k]) > half[k]) {
                    inside = false;
                    q[k] = std::clamp(q[k], -half[k], half[k]);
                }
            }
            // Hands back the given point itself, without the rounding of a trip through the box's
            // frame.
            if (inside) return point;
            return center + axis[0] * q.x + axis[1] * q.y + axis[2] * q.z;
        }
        case ShapeType::Capsule: {
            Vector3 c = ClosestOnSegment(point, p0, p1);
            Vector3 v = point - c;
            float len2 = v.sqrMagnitude();
            if (len2 <= radius * radius) return point;
            return c + v * (radius / std::sqrt(len2));
        }
        case ShapeType::None:
            break;
    }
    return point;
}

bool CollisionShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                             Vector3& normal) const {
    float t = 0.0f;
    switch (type) {
        case ShapeType::Sphere: {
            if (!RaySphere(origin, direction, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = (origin + direction * t - center).normalized();
            return true;
        }
        case ShapeType::Box: {
            Vector3 o = ToBoxLocal(*this, origin);
            Vector3 d(Vector3::Dot(direction, axis[0]), Vector3::Dot(direction, axis[1]),
                      Vector3::Dot(direction, axis[2]));
            float tEnter = -Mathf::Infinity;
            float tExit = Mathf::Infinity;
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int k = 0; k < 3; ++k) {
                // A ray parallel to a pair of faces never crosses them: it misses if it starts
                // outside them, and otherwise this axis sets no limit.
                if (std::fabs(d[k]) < 1e-12f) {
                    if (std::fabs(o[k]) > half[k]) return false;
                    continue;
                }
                float t1 = (-half[k] - o[k]) / d[k];
                float t2 = (half[k] - o[k]) / d[k];
                float sign = -1.0f;  // entering through the -half face
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                // The ray is in the box only once it is between all three pairs of faces, so the
                // latest entry counts and its face gives the normal. From local (-5, 0, 0) along
                // +x with half extents 1, t1 = 4, t2 = 6 and the normal is -x.
                if (t1 > tEnter) {
                    tEnter = t1;
                    enterAxis = k;
                    enterSign = sign;
                }
                tExit = std::min(tExit, t2);
            }
            // Entering after leaving is a miss. A negative tEnter means that the origin is inside
            // the box or the box lies behind it.
            if (enterAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance) return false;
            distance = tEnter;
            normal = axis[enterAxis] * enterSign;
            return true;
        }
        case ShapeType::Capsule: {
            // Must come before the cap tests: a ray starting in the cylinder part can still enter
            // a cap sphere, which would report a hit inside the capsule.
            if ((origin - ClosestOnSegment(origin, p0, p1)).sqrMagnitude() < radius * radius) return false;
            float best = Mathf::Infinity;
            float tc = 0.0f;
            if (RaySphere(origin, direction, p0, radius, tc)) best = std::min(best, tc);
            if (RaySphere(origin, direction, p1, radius, tc)) best = std::min(best, tc);
            // The side of the cylinder between the caps. Its flat ends need no test because they
            // lie within the cap spheres, and a segment of almost no length leaves just the
            // spheres.
            Vector3 axisVec = p1 - p0;
            float len = axisVec.magnitude();
            if (len > 1e-6f) {
                Vector3 u = axisVec / len;
                Vector3 m = origin - p0;
                // Removing the parts along the axis leaves a ray against a circle. For a ray
                // parallel to the axis a is near 0, and it can enter only through a cap.
                Vector3 dPerp = direction - u * Vector3::Dot(direction, u);
                Vector3 mPerp = m - u * Vector3::Dot(m, u);
                float a = Vector3::Dot(dPerp, dPerp);
                if (a > 1e-12f) {
                    float b = Vector3::Dot(mPerp, dPerp);
                    float c = Vector3::Dot(mPerp, mPerp) - radius * radius;
                    float disc = b * b - a * c;
                    if (disc >= 0.0f) {
                        float tcyl = (-b - std::sqrt(disc)) / a;
                        // The quadratic describes an endless cylinder, so a hit counts only if its
                        // position along the axis lies between the segment ends.
                        float s = Vector3::Dot(m + direction * tcyl, u);
                        if (tcyl >= 0.0f && s >= 0.0f && s <= len) best = std::min(best, tcyl);
                    }
                }
            }
            if (!(best <= maxDistance)) return false;
            distance = best;
            Vector3 hit = origin + direction * best;
            normal = (hit - ClosestOnSegment(hit, p0, p1)).normalized();
            return true;
        }
        case ShapeType::None:
            break;
    }
    return false;
}

bool CollisionShape::Overlap(const CollisionShape& a, const CollisionShape& b) {
    if (!a.valid() || !b.valid()) return false;
    // Puts the lower rank first, so the switch handles six pairs instead of nine. Equal ranks
    // pass, so the swap happens at most once.
    if (Rank(a.type) > Rank(b.type)) return Overlap(b, a);
    // The comparisons are strict so that bounds that just touch still reach the exact test.
    if (a.aabbMax.x < b.aabbMin.x || b.aabbMax.x < a.aabbMin.x || a.aabbMax.y < b.aabbMin.y ||
        b.aabbMax.y < a.aabbMin.y || a.aabbMax.z < b.aabbMin.z || b.aabbMax.z < a.aabbMin.z) {
        return false;
    }
    switch (a.type) {
        case ShapeType::Sphere:
            if (b.type == ShapeType::Sphere) return SphereSphere(a, b);
            if (b.type == ShapeType::Box) return SphereBox(a, b);
            return SphereCapsule(a, b);
        case ShapeType::Box:
            if (b.type == ShapeType::Box) return BoxBox(a, b);
            // After the ordering above, b can only be a capsule here.
            return CapsuleBox(b, a);
        case ShapeType::Capsule:
            return CapsuleCapsule(a, b);
        case ShapeType::None:
            break;
    }
    return false;
}

}  // namespace engine
