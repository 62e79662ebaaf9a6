#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReadVisitor.h"

namespace scripts_test {

// Assigns scene fields of a component the way a scene file does: plain values
// from `fields`, references as (field name, object) pairs.
inline void AssignFields(engine::Component* component, nlohmann::json fields,
                         std::initializer_list<std::pair<const char*, engine::Object*>> refs = {}) {
    engine::DocumentContext context;
    context.file = "test";
    std::int64_t id = 1;
    for (const auto& [name, object] : refs) {
        context.objectsById[id] = object;
        fields[name] = {{"ref", id}};
        ++id;
    }
    engine::JsonReadVisitor visitor(fields, "fields", context);
    component->VisitFields(visitor);
    visitor.Finish();
    ASSERT_FALSE(visitor.failed()) << visitor.error();
}

// An animator whose controller has the given parameters ("name": "bool" or
// "trigger") and one idle state, so triggers stay set until read.
inline engine::Animator* AddAnimator(engine::GameObject* go, const nlohmann::json& parameters) {
    nlohmann::json doc = {{"parameters", nlohmann::json::array()},
                          {"defaultState", "Idle"},
                          {"states", {{{"name", "Idle"}, {"loop", true}}}}};
    for (const auto& [name, type] : parameters.items()) doc["parameters"].push_back({{"name", name}, {"type", type}});
    std::string error;
    auto controller = engine::AnimatorController::FromJson(doc, "Test.controller.json", error);
    EXPECT_TRUE(controller) << error;
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

}  // namespace scripts_test
