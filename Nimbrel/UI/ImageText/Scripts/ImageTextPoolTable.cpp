/*
 * Builds glyph pools for a theme and hands glyphs out by theme and character index. MakeThemePools
 * creates and fills in the pool objects, AddTheme initialises them and records them with their
 * sprites, and Get takes a glyph from the matching pool and places it. A character's index is its
 * position in the theme's vectors, so the order in which pools are created and collected has to
 * stay the character order.
 */
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPoolTable.h"

#include <string>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPool.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextThemeData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace Velmora::UI {

namespace {

constexpr int PREPARED_GLYPHS = 5;

}  // namespace

// Writes both maps together, so an index means the same character in each. An entry already held
// for the theme is replaced.
void ImageTextPoolTable::Add(ImageTextTheme theme, std::vector<engine::Ref<ImageTextPool>> pools,
                             std::vector<std::shared_ptr<engine::Sprite>> sprites) {
    _pools[theme] = std::move(pools);
    _sprites[theme] = std::move(sprites);
}

engine::GameObject* ImageTextPoolTable::MakeThemePools(const ImageTextThemeData& data, engine::Transform* parent) {
    engine::GameObject* themeObject = engine::GameObject::Create(engine::EnumName(data.Theme()));
    themeObject->transform()->SetParent(parent, false);
    for (int i = 0; i < data.GetImagePathCounts(); ++i) {
        engine::GameObject* holder = engine::GameObject::Create(std::to_string(i));
        holder->transform()->SetParent(themeObject->transform(), false);
        auto* pool = holder->AddComponent<ImageTextPool>();
        // The loop index serves as object name, character type and position in the theme data,
        // which ties the three together.
        pool->SetEnumType(static_cast<CharacterType>(i));
        pool->SetPrefabTarget();
        pool->SetCapacity(PREPARED_GLYPHS);
        // Sprite and pivot are only stored here; they reach the glyphs when AddTheme initialises
        // the pool.
        pool->SetSprite(ImageTextManager::GetProperSpriteFromResources(data.GetProperPath(i)));
        pool->SetPivot(data.GetProperPivot(i));
    }
    return themeObject;
}

void ImageTextPoolTable::AddTheme(ImageTextTheme theme, engine::GameObject* themeObject) {
    std::vector<engine::Ref<ImageTextPool>> pools;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // The position in this list becomes the index that Get and GetSprite use, so reordering the
    // children would show wrong characters.
    for (ImageTextPool* pool : themeObject->GetComponentsInChildren<ImageTextPool>(true)) {
        pool->Init();
        pools.emplace_back(pool);
        sprites.push_back(pool->GetSprite());
    }
    Add(theme, std::move(pools), std::move(sprites));
}

void ImageTextPoolTable::BuildTheme(const ImageTextThemeData& data, engine::Transform* parent) {
    // The theme is entered under the data's own Theme(), not under a key chosen by the caller.
    AddTheme(data.Theme(), MakeThemePools(data, parent));
}

ImageTextModuleOnCanvas* ImageTextPoolTable::Get(ImageTextTheme theme, int index, engine::Transform* parent) const {
    // Tested before the range check so that a printer without a sign can ask for None on every
    // print and get nothing, without an error in the log.
    if (index == static_cast<int>(CharacterType::None)) return nullptr;
    auto it = _pools.find(theme);
    if (it == _pools.end()) return nullptr;
    // With 12 pools the indices 0 to 11 pass; 12 is logged and gives no glyph.
    if (index < 0 || index >= static_cast<int>(it->second.size())) {
        engine::Debug::LogError("GetImageTextFromObjectPool error, out of length");
        return nullptr;
    }
    ImageTextPool* pool = it->second[static_cast<std::size_t>(index)].get();
    if (pool == nullptr) return nullptr;
    ImageTextModuleOnCanvas* glyph = pool->Get();
    if (glyph == nullptr) return nullptr;
    glyph->SetParent(parent);
    return glyph;
}

// Unlike Get, an index out of range is not logged here; it gives null just as an unknown theme
// does.
std::shared_ptr<engine::Sprite> ImageTextPoolTable::GetSprite(ImageTextTheme theme, int index) const {
    auto it = _sprites.find(theme);
    if (it == _sprites.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(index)];
}

int ImageTextPoolTable::PoolCount(ImageTextTheme theme) const {
    auto it = _pools.find(theme);
    return it == _pools.end() ? 0 : static_cast<int>(it->second.size());
}

ImageTextPool* ImageTextPoolTable::GetPool(ImageTextTheme theme, int index) const {
    auto it = _pools.find(theme);
    if (it == _pools.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(index)].get();
}

void ImageTextPoolTable::Release() {
    for (auto& [theme, pools] : _pools) {
        for (auto& pool : pools) {
            // The table holds references, not the pools themselves, so a pool may already be gone.
            if (ImageTextPool* p = pool.get()) p->Release();
        }
    }
    // Cleared only after the loop has released the pools. Contains is false from here on, so
    // themes can be added afresh.
    _pools.clear();
    _sprites.clear();
}

}  // namespace Velmora::UI
