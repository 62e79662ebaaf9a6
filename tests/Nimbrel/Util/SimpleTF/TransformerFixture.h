/*
 * Supplies preset objects, curve JSON and field assignment to the transformer test fixtures.
 * Values go in through VisitFields with a JSON visitor, so the components receive their fields as
 * they would from a scene and need no setters for tests. Object fields refer to entries of a list
 * by one-based number, which ties Refs and Assign together.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Nimbrel/Util/SimpleTF/SimpleTransformInfo.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "support/TestWorld.h"

namespace simple_tf_test {

using engine::Quaternion;
using engine::Vector3;
using Velmora::Util::SimpleTF::SimpleTransformInfo;

// Compares without tolerance to prove that a pose was copied and not merely approached. A
// quaternion and its negation count as different here, although they describe the same rotation.
inline bool Exact(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Exact(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Presets, curves and scene-field assignment for the transformer suites.
class TransformerWorld : public testing_support::TestWorld {
protected:
    // A preset object holding a pose (world pose when there is no parent).
    SimpleTransformInfo* Preset(const std::string& key, Vector3 position, Vector3 euler = Vector3::zero(),
                                Vector3 scale = Vector3::one(), engine::Transform* parent = nullptr) {
        engine::GameObject* go = Make("Preset " + key);
        // Passing false keeps the local values as they are, so the pose set below is relative to
        // the parent.
        if (parent != nullptr) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalRotation(Quaternion::Euler(euler));
        go->transform()->SetLocalScale(scale);
        auto* info = go->AddComponent<SimpleTransformInfo>();
        info->Key = key;
        return info;
    }

    static nlohmann::json Curve(const std::string& key, const engine::AnimationCurve& curve) {
        return {{"Key", key}, {"Curve", engine::JsonMath::Write(curve)}};
    }
    static nlohmann::json Linear(const std::string& key) { return Curve(key, engine::AnimationCurve::Linear(0, 0, 1, 1)); }
    // Rises to 2 at the end: the blend factor passes 1 half-way.
    static nlohmann::json Overshoot(const std::string& key) {
        return Curve(key, engine::AnimationCurve::Linear(0, 0, 1, 2));
    }

    // Assigns scene fields as a scene file does; {"ref": i} names objects[i - 1].
    static void Assign(engine::Component* component, const nlohmann::json& fields,
                       const std::vector<engine::Object*>& objects) {
        engine::DocumentContext context;
        context.file = "test";
        // Ids start at 1, so the first object is {"ref": 1}.
        for (std::size_t i = 0; i < objects.size(); ++i) context.objectsById[std::int64_t(i) + 1] = objects[i];
        engine::JsonReadVisitor visitor(fields, "fields", context);
        component->VisitFields(visitor);
        visitor.Finish();
        // A wrong field or reference is reported here, but the assertion leaves just this
        // function; the calling test goes on.
        ASSERT_FALSE(visitor.failed()) << visitor.error();
    }
    // Builds consecutive references: Refs(2, 3) yields 2, 3 and 4. The range must lie within the
    // object list given to Assign.
    static nlohmann::json Refs(std::size_t from, std::size_t count) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) list.push_back({{"ref", from + i}});
        return list;
    }
};

}  // namespace simple_tf_test
