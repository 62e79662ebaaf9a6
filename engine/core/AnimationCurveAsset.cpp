/*
 * Registers, during static initialisation, a loader that turns a curve's JSON file into a shared
 * AnimationCurveAsset.
 */
#include "engine/core/AnimationCurveAsset.h"

#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = Resources::RegisterLoader<AnimationCurveAsset>(
    {".curve.json", ".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        nlohmann::json doc;
        if (!JsonFile::Read(file, doc, error)) return nullptr;
        AnimationCurve curve;
        std::string e;
        // The reader's message lands in `e` first, so that the reported error can name the file as
        // well.
        if (!JsonMath::Read(doc, curve, e)) {
            error = JsonFile::Message(file.string(), "", e);
            return nullptr;
        }
        return std::make_shared<AnimationCurveAsset>(std::move(curve));
    });
}  // namespace

}  // namespace engine
