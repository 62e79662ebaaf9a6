#pragma once

#include <filesystem>
#include <string>

// The kit UI widgets' templates and settings assets.
namespace bake {

// Builds the template root in the current (fresh) engine.
void BuildSimpleLoadingView();
void BuildSimpleToastMessageView();
// The settings assets of the loading cover, the toast and the view generator.
bool WriteKitUiSettings(const std::filesystem::path& assets, std::string& error);

}  // namespace bake
