/*
 * Fills a component from JSON in a test: Ref registers a live object under a fresh id, and Apply
 * passes the same context to the visitor.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/Object.h"

namespace testing_support {

// Scene fields written as a scene file would hold them, references included.
class SceneDoc {
public:
    nlohmann::json Ref(engine::Object* object) {
        const std::int64_t id = next_++;
        context_.objectsById[id] = object;
        return {{"ref", id}};
    }
    void Apply(engine::Component* component, const nlohmann::json& fields) {
        context_.file = "test";
        engine::JsonReadVisitor visitor(fields, "fields", context_);
        component->VisitFields(visitor);
        visitor.Finish();
        // ASSERT_FALSE returns from Apply alone, so the calling test keeps running after a failed
        // read.
        ASSERT_FALSE(visitor.failed()) << visitor.error();
    }

private:
    engine::DocumentContext context_;
    std::int64_t next_ = 1;
};

}  // namespace testing_support
