#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

// The contents of a text file under assets/resources (.txt, .json, .md, .csv).
class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine
