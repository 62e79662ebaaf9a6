#pragma once

#include <filesystem>
#include <string>

// Asset bakers; each writes under the assets root and says what went wrong.
namespace bake {

// Flags, interface sprites, effect textures and the bell sound.
bool BakeArt(const std::filesystem::path& assets, std::string& error);

// Boot, title and the stage towns, the build list, and the navigator templates.
bool BakeScenes(const std::filesystem::path& assets, std::string& error);

}  // namespace bake
