/*
 * Converts numbers, vectors, rotations, colours, rectangles, bounds and curves from JSON and back.
 * The Read functions check the type, the length and the range first and return false on a
 * mismatch; those with an error parameter also describe it. Array forms go through Floats or Ints,
 * and members of objects through Member, which treats a missing key as "keep the default". The
 * Write functions send float components through Num, which keeps whole numbers short and spells
 * infinities as strings that Member understands. Names of wrap and weighted modes are held in
 * separate tables for reading and writing, which have to agree for a curve to survive a round
 * trip.
 */
#include "engine/core/JsonMath.h"

#include "engine/core/FloatDecimal.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

using json = nlohmann::json;

// The float of a JSON number, unless it lies beyond the float range.
bool FloatOf(const json& j, float& out) {
    const double d = j.get<double>();
    // Tested as a double, because converting a value beyond the float range is undefined: 1e39
    // fits a double but not a float. The negated comparison rejects NaN as well.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

std::string OutOfRange(const json& j) { return "the number " + j.dump() + " is out of the float range"; }

// Reads min to max numbers into out, which must have room for max. Slots past the end of a shorter
// array keep what the caller put there, which is how Color gets its default alpha. On failure the
// elements before the bad one have already been written, so callers pass a local buffer.
bool Floats(const json& j, float* out, std::size_t min, std::size_t max, std::string& error) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        error = "expected an array of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) +
                " numbers, got " + JsonMath::TypeName(j);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            error = "element " + std::to_string(i) + " is " + JsonMath::TypeName(j[i]) + ", expected a number";
            return false;
        }
        if (!FloatOf(j[i], out[i])) {
            error = "element " + std::to_string(i) + ": " + OutOfRange(j[i]);
            return false;
        }
    }
    return true;
}

bool Ints(const json& j, int* out, std::size_t n, std::string& error) {
    if (!j.is_array() || j.size() != n) {
        error = "expected an array of " + std::to_string(n) + " integers, got " + JsonMath::TypeName(j);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Goes by how the number is written: 1.0 is stored as a float and refused, although its
        // value is whole.
        if (!j[i].is_number_integer()) {
            error = "element " + std::to_string(i) + " is " + JsonMath::TypeName(j[i]) + ", expected an integer";
            return false;
        }
        // Read into 64 bits first, so that 3000000000 is reported as out of range instead of
        // wrapping to a negative int.
        std::int64_t wide = 0;
        if (!JsonMath::Read(j[i], wide) || wide < std::numeric_limits<int>::min() ||
            wide > std::numeric_limits<int>::max()) {
            error = "element " + std::to_string(i) + ": the integer " + j[i].dump() + " is out of range";
            return false;
        }
        out[i] = static_cast<int>(wide);
    }
    return true;
}

json Num(float v) {
    // JSON has no infinities (step tangents use them).
    if (std::isinf(v)) return json(v > 0 ? "Infinity" : "-Infinity");
    // Whole numbers stay integers in the file; others keep full float precision.
    return JsonMath::Number(v);
}

bool Member(const json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    // A missing key is no error and leaves out alone, so the caller must have set a default before
    // the call.
    if (it == j.end()) return true;
    // The counterpart of Num, which writes infinite values as these two strings.
    if (it->is_string() && (*it == "Infinity" || *it == "-Infinity")) {
        out = *it == "Infinity" ? INFINITY : -INFINITY;
        return true;
    }
    if (!it->is_number()) {
        error = std::string("'") + key + "' is " + JsonMath::TypeName(*it) + ", expected a number";
        return false;
    }
    if (!FloatOf(*it, out)) {
        error = std::string("'") + key + "': " + OutOfRange(*it);
        return false;
    }
    return true;
}

// Matches the exact, case-sensitive name. On failure out is not set, so a caller with an
// uninitialised mode must not use it.
bool WrapModeFrom(const json& j, WrapMode& out, std::string& error) {
    static const std::pair<const char*, WrapMode> names[] = {
        {"Once", WrapMode::Once},       {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong}, {"Default", WrapMode::Default},
        {"ClampForever", WrapMode::ClampForever}};
    if (j.is_string()) {
        for (auto& n : names) {
            if (j.get<std::string>() == n.first) {
                out = n.second;
                return true;
            }
        }
    }
    error = "unknown wrap mode " + j.dump();
    return false;
}

const char* WrapModeName(WrapMode m) {
    // The names have to match the table in WrapModeFrom, or a written curve could not be read
    // back. A value outside the enumerators falls through to the last return.
    switch (m) {
        case WrapMode::Once: return "Once";
        case WrapMode::Loop: return "Loop";
        case WrapMode::PingPong: return "PingPong";
        case WrapMode::Default: return "Default";
        case WrapMode::ClampForever: return "ClampForever";
    }
    return "ClampForever";
}

}  // namespace

json JsonMath::Number(float v) {
    // JSON has no form for NaN or infinity, so both become 0. Num catches infinities before it
    // calls this, which leaves NaN to end here.
    if (!std::isfinite(v)) return json(0);
    // 3.0f is written as 3, and -0.0f as 0. Below the limit the cast to long long cannot overflow;
    // from 1e9 on, and for fractions such as 2.5f, the decimal form is used.
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return json(static_cast<long long>(v));
    return json(DecimalValue(v));
}

// The words carry their article so that they fit after "got" and "is". Floats are called "a
// number" and whole values "an integer", so a message can read "element 1 is a number, expected an
// integer".
std::string JsonMath::TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "an unknown value";
    }
}

bool JsonMath::Read(const json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number, got " + TypeName(j);
        return false;
    }
    if (!FloatOf(j, out)) {
        error = OutOfRange(j);
        return false;
    }
    return true;
}

bool JsonMath::Read(const json& j, std::int64_t& out) {
    // Unsigned values have to be handled first, since is_number_integer() is true for them too.
    // Taken directly as int64, 9223372036854775808 would turn negative; here it is refused. There
    // is no error text, so the caller words its own message.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return true;
}

bool JsonMath::Read(const json& j, Vector2& out, std::string& error) {
    // The local buffer keeps out unchanged when a later element is bad; the other vector types
    // work the same way.
    float f[2];
    if (!Floats(j, f, 2, 2, error)) return false;
    out = Vector2(f[0], f[1]);
    return true;
}

bool JsonMath::Read(const json& j, Vector3& out, std::string& error) {
    float f[3];
    if (!Floats(j, f, 3, 3, error)) return false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
}

bool JsonMath::Read(const json& j, Vector4& out, std::string& error) {
    float f[4];
    if (!Floats(j, f, 4, 4, error)) return false;
    out = Vector4(f[0], f[1], f[2], f[3]);
    return true;
}

bool JsonMath::Read(const json& j, Vector2Int& out, std::string& error) {
    int v[2];
    if (!Ints(j, v, 2, error)) return false;
    out = Vector2Int(v[0], v[1]);
    return true;
}

bool JsonMath::Read(const json& j, Vector3Int& out, std::string& error) {
    int v[3];
    if (!Ints(j, v, 3, error)) return false;
    out = Vector3Int(v[0], v[1], v[2]);
    return true;
}

bool JsonMath::Read(const json& j, Quaternion& out, std::string& error) {
    float f[4];
    if (!Floats(j, f, 3, 4, error)) {
        error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got " + TypeName(j);
        return false;
    }
    // The length picks the meaning: three numbers are Euler angles, four are the components x, y,
    // z, w. The latter are normalized, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    out = j.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion::Normalize(Quaternion(f[0], f[1], f[2], f[3]));
    return true;
}

bool JsonMath::Read(const json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        if (Color::TryParseHtmlString(j.get<std::string>(), out)) return true;
        error = "bad colour " + j.dump();
        return false;
    }
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red; a fourth number replaces it.
    float f[4] = {0, 0, 0, 1};
    if (!Floats(j, f, 3, 4, error)) return false;
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

bool JsonMath::Read(const json& j, Color32& out, std::string& error) {
    if (j.is_string()) {
        Color c;
        if (Color::TryParseHtmlString(j.get<std::string>(), c)) {
            out = Color32(c);
            return true;
        }
        error = "bad colour " + j.dump();
        return false;
    }
    // Unlike Color, the array form needs all four values, alpha included, and they must be
    // integers.
    int v[4];
    if (!Ints(j, v, 4, error)) return false;
    for (int i = 0; i < 4; ++i) {
        // Checked while still int: the narrowing casts below would turn 256 into 0 and -1 into
        // 255.
        if (v[i] < 0 || v[i] > 255) {
            error = "colour byte out of range: " + std::to_string(v[i]);
            return false;
        }
    }
    out = Color32(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                  static_cast<std::uint8_t>(v[3]));
    return true;
}

bool JsonMath::Read(const json& j, Rect& out, std::string& error) {
    // Accepts [x, y, width, height] as well as the object form that Write produces. In the object
    // form a missing member keeps the value of a default Rect.
    if (j.is_array()) {
        float f[4];
        if (!Floats(j, f, 4, 4, error)) return false;
        out = Rect(f[0], f[1], f[2], f[3]);
        return true;
    }
    if (!j.is_object()) {
        error = "expected a rectangle {\"x\", \"y\", \"width\", \"height\"}, got " + TypeName(j);
        return false;
    }
    Rect r;
    // The chain stops at the first bad member, so error describes that one, and the partly filled
    // r is dropped.
    if (!Member(j, "x", r.x, error) || !Member(j, "y", r.y, error) || !Member(j, "width", r.width, error) ||
        !Member(j, "height", r.height, error))
        return false;
    out = r;
    return true;
}

bool JsonMath::Read(const json& j, Bounds& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected bounds {\"center\": [..], \"size\": [..]}, got " + TypeName(j);
        return false;
    }
    // Both members are optional and count as zero when absent, so {} gives empty bounds at the
    // origin.
    Vector3 c = Vector3::zero(), s = Vector3::zero();
    if (auto it = j.find("center"); it != j.end() && !Read(*it, c, error)) return false;
    if (auto it = j.find("size"); it != j.end() && !Read(*it, s, error)) return false;
    out = Bounds(c, s);
    return true;
}

// Builds the whole curve in locals and moves it to out at the end, so a bad key or mode leaves the
// caller's curve untouched. A missing "keys" gives a curve without keys, and missing wrap modes
// keep the defaults of a new curve.
bool JsonMath::Read(const json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected a curve {\"keys\": [...]}, got " + TypeName(j);
        return false;
    }
    std::vector<Keyframe> keys;
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_array()) {
            error = "'keys' is " + TypeName(*it) + ", expected an array";
            return false;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& k = (*it)[i];
            if (!k.is_object()) {
                error = "key " + std::to_string(i) + " is " + TypeName(k) + ", expected an object";
                return false;
            }
            Keyframe key;
            // Collected separately so that the index can go in front, as in "key 2: 'time' is a
            // string, expected a number".
            std::string e;
            if (!Member(k, "time", key.time, e) || !Member(k, "value", key.value, e) ||
                !Member(k, "inTangent", key.inTangent, e) || !Member(k, "outTangent", key.outTangent, e) ||
                !Member(k, "inWeight", key.inWeight, e) || !Member(k, "outWeight", key.outWeight, e)) {
                error = "key " + std::to_string(i) + ": " + e;
                return false;
            }
            if (auto w = k.find("weightedMode"); w != k.end()) {
                // The position in the table is the enum value, so the order has to follow
                // WeightedMode and the same table in Write. "Out" is at index 2 and becomes the
                // enumerator with value 2.
                static const char* names[] = {"None", "In", "Out", "Both"};
                bool ok = false;
                for (int n = 0; n < 4; ++n) {
                    if (w->is_string() && w->get<std::string>() == names[n]) {
                        key.weightedMode = static_cast<WeightedMode>(n);
                        ok = true;
                    }
                }
                if (!ok) {
                    error = "key " + std::to_string(i) + ": unknown weighted mode " + w->dump();
                    return false;
                }
            }
            keys.push_back(key);
        }
    }
    AnimationCurve curve;
    curve.SetKeys(std::move(keys));
    if (auto it = j.find("preWrapMode"); it != j.end()) {
        WrapMode m;
        if (!WrapModeFrom(*it, m, error)) return false;
        curve.SetPreWrapMode(m);
    }
    if (auto it = j.find("postWrapMode"); it != j.end()) {
        WrapMode m;
        if (!WrapModeFrom(*it, m, error)) return false;
        curve.SetPostWrapMode(m);
    }
    out = std::move(curve);
    return true;
}

json JsonMath::Write(const Vector2& v) { return json::array({Num(v.x), Num(v.y)}); }
json JsonMath::Write(const Vector3& v) { return json::array({Num(v.x), Num(v.y), Num(v.z)}); }
json JsonMath::Write(const Vector4& v) { return json::array({Num(v.x), Num(v.y), Num(v.z), Num(v.w)}); }
json JsonMath::Write(const Vector2Int& v) { return json::array({v.x, v.y}); }
json JsonMath::Write(const Vector3Int& v) { return json::array({v.x, v.y, v.z}); }
// Four components are written, so Read takes them as a quaternion and not as Euler angles.
json JsonMath::Write(const Quaternion& q) { return json::array({Num(q.x), Num(q.y), Num(q.z), Num(q.w)}); }
json JsonMath::Write(const Color& c) { return json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)}); }
// The bytes are written as integers, the form that Read demands for Color32; passing them through
// as 0 to 1 floats would fail there.
json JsonMath::Write(const Color32& c) { return json::array({c.r, c.g, c.b, c.a}); }
json JsonMath::Write(const Rect& r) {
    // Each inner list is a pair that starts with a string, which makes the library build an object
    // instead of an array.
    return json{{"x", Num(r.x)}, {"y", Num(r.y)}, {"width", Num(r.width)}, {"height", Num(r.height)}};
}
json JsonMath::Write(const Bounds& b) { return json{{"center", Write(b.center())}, {"size", Write(b.size())}}; }
json JsonMath::Write(const AnimationCurve& c) {
    static const char* names[] = {"None", "In", "Out", "Both"};
    json keys = json::array();
    for (const Keyframe& k : c.keys()) {
        json o{{"time", Num(k.time)},
               {"value", Num(k.value)},
               {"inTangent", Num(k.inTangent)},
               {"outTangent", Num(k.outTangent)}};
        // Weights are left out of the document when the mode is None. Reading such a key back
        // gives the weights of a default Keyframe, not those the key held.
        if (k.weightedMode != WeightedMode::None) {
            o["inWeight"] = Num(k.inWeight);
            o["outWeight"] = Num(k.outWeight);
            // Indexes the table by enum value, the reverse of the lookup in Read.
            o["weightedMode"] = names[static_cast<int>(k.weightedMode)];
        }
        keys.push_back(std::move(o));
    }
    return json{{"keys", std::move(keys)},
                {"preWrapMode", WrapModeName(c.preWrapMode())},
                {"postWrapMode", WrapModeName(c.postWrapMode())}};
}

}  // namespace engine
