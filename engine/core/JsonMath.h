#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace engine {

// JSON forms of the math and colour types used by scene, template and
// settings documents. Readers return false and set `error` (without the path).
//   vectors [x, y(, z(, w))]; quaternions [x, y, z] Euler degrees or [x, y, z, w];
//   colours [r, g, b(, a)] or "#rrggbb(aa)"; Color32 [r, g, b, a] bytes or "#rrggbbaa";
//   Rect {"x","y","width","height"}; Bounds {"center": [..], "size": [..]};
//   AnimationCurve {"keys": [{"time","value","inTangent","outTangent","inWeight","outWeight","weightedMode"}],
//                   "preWrapMode", "postWrapMode"}.
class JsonMath {
public:
    using json = nlohmann::json;

    // A number within the float range (larger ones are errors, not infinities).
    static bool Read(const json& j, float& out, std::string& error);
    // An integer that fits 64 bits; false for anything else.
    static bool Read(const json& j, std::int64_t& out);
    static bool Read(const json& j, Vector2& out, std::string& error);
    static bool Read(const json& j, Vector3& out, std::string& error);
    static bool Read(const json& j, Vector4& out, std::string& error);
    static bool Read(const json& j, Vector2Int& out, std::string& error);
    static bool Read(const json& j, Vector3Int& out, std::string& error);
    static bool Read(const json& j, Quaternion& out, std::string& error);
    static bool Read(const json& j, Color& out, std::string& error);
    static bool Read(const json& j, Color32& out, std::string& error);
    static bool Read(const json& j, Rect& out, std::string& error);
    static bool Read(const json& j, Bounds& out, std::string& error);
    static bool Read(const json& j, AnimationCurve& out, std::string& error);

    static json Write(const Vector2& v);
    static json Write(const Vector3& v);
    static json Write(const Vector4& v);
    static json Write(const Vector2Int& v);
    static json Write(const Vector3Int& v);
    static json Write(const Quaternion& q);
    static json Write(const Color& c);
    static json Write(const Color32& c);
    static json Write(const Rect& r);
    static json Write(const Bounds& b);
    static json Write(const AnimationCurve& c);

    // A float as the JSON number of its shortest decimal form (0.1f is written 0.1).
    static json Number(float v);

    static std::string TypeName(const json& j);
};

}  // namespace engine
