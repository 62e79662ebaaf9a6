#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "Scripts/CharacterMover.h"
#include "Scripts/Ditcher.h"
#include "engine/core/Component.h"
#include "engine/core/DocumentContext.h"
#include "engine/core/JsonReadVisitor.h"
#include "engine/core/Object.h"

namespace ranking_test {

class StillMover : public CharacterMover {
public:
    using CharacterMover::CharacterMover;
    void _Init() override {}
    void _Release() override {}
    void _Update() override {}
};

// A prankster with a chosen name; the score is set through AddScore.
class NamedDitcher : public Ditcher {
public:
    void SetName(EFakeDitcherName name) { _name = name; }

protected:
    std::unique_ptr<CharacterMover> _GetMover() override {
        return std::make_unique<StillMover>(transform(), animator());
    }
};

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
        ASSERT_FALSE(visitor.failed()) << visitor.error();
    }

private:
    engine::DocumentContext context_;
    std::int64_t next_ = 1;
};

}  // namespace ranking_test
