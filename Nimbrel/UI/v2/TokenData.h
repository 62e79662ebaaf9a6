#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"

namespace Velmora::UIv2 {

// One naming token of the view generator: the token and the component class it names.
struct TokenData {
    std::string Key;
    std::string ClassName;
    std::string Namespace;

    void VisitFields(engine::FieldVisitor& v) {
        engine::Field(v, "Key", Key);
        engine::Field(v, "ClassName", ClassName);
        engine::Field(v, "Namespace", Namespace);
    }
};

}  // namespace Velmora::UIv2
