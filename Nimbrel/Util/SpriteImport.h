#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Sprite.h"

namespace Velmora::Util {

// A list of sprites with parallel names: lookup by name and re-sorting by
// name, alternately ascending and descending.
class SpriteImport : public engine::Behaviour {
    ENGINE_CLASS(SpriteImport, engine::Behaviour)
public:
    struct SpriteInfo {
        std::string name;
        float scale_x = 1.0f;
        float scale_y = 1.0f;
        void VisitFields(engine::FieldVisitor& v);
    };

    // The sprite of the first entry with this name; nullptr when there is
    // none or that entry has no sprite.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    // Orders the named sprites by name in the root collation order (stable:
    // equal names keep their order), ascending first, then descending on the
    // next call, and so on. Sprites without a name stay after them in their order.
    void Sort();
    // "" before the first sort, then " ▲" after an ascending and " ▼" after a descending one.
    std::string GetSortSymbol() const;

    std::vector<std::shared_ptr<engine::Sprite>> m_Sprites;
    std::vector<std::string> m_Names;
    std::vector<SpriteInfo> m_SpriteInfoList;

    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    int _index = -1;
    bool _ascending = true;
    std::optional<bool> _ascendingSymbol;
};

}  // namespace Velmora::Util
