#pragma once

#include <filesystem>
#include <string>

// Asset bakers; each writes under the assets root and says what went wrong.
namespace bake {

// Creates a folder and its parents.
bool MakeFolder(const std::filesystem::path& folder, std::string& error);
// Replaces a whole file atomically (engine::AtomicFile), making its folder.
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string& error);

// Flags, interface sprites, effect textures and the bell sound.
bool BakeArt(const std::filesystem::path& assets, std::string& error);

// Boot, title and the stage towns, the build list, and the navigator templates.
bool BakeScenes(const std::filesystem::path& assets, std::string& error);

// The kit's templates and settings assets (the cheat console's panel and rows,
// the fade view, the curve presets, the loading cover and the toast).
bool BakeKit(const std::filesystem::path& assets, std::string& error);

}  // namespace bake
