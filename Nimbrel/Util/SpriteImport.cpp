/*
 * Implements the named sprite list: a lookup by name and a sort that keeps m_Names and m_Sprites
 * in step by index. Sorting compares through ICU's root collator and falls back to plain byte
 * order when ICU fails. Each Sort flips the direction for the next one, and GetSortSymbol reports
 * the direction last used.
 */
#include "Nimbrel/Util/SpriteImport.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "engine/core/Debug.h"
#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Velmora::Util::SpriteImport)

namespace Velmora::Util {

namespace {

// The root locale's collator, made once; nullptr (with an error) when ICU cannot make it.
const icu::Collator* RootCollator() {
    // A failed creation is kept as well, so the error is logged once and there is no retry on
    // later comparisons.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            engine::Debug::LogError(std::string("[SpriteImport.Sort] no collator: ") + u_errorName(status));
            c.reset();
        }
        return c;
    }();
    return collator.get();
}

// Negative, zero or positive as a sorts before, with or after b.
int Compare(const std::string& a, const std::string& b) {
    if (const icu::Collator* c = RootCollator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = c->compareUTF8(a, b, status);
        if (U_SUCCESS(status)) return static_cast<int>(r);
    }
    // Reached when there is no collator or it reports an error for this pair; std::string compares
    // the bytes, so "Z" then sorts before "a".
    return a.compare(b);
}

}  // namespace

void SpriteImport::SpriteInfo::VisitFields(engine::FieldVisitor& v) {
    engine::Field(v, "name", name);
    engine::Field(v, "scale_x", scale_x);
    engine::Field(v, "scale_y", scale_y);
}

void SpriteImport::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "m_Sprites", m_Sprites);
    engine::Field(v, "m_Names", m_Names);
    engine::Field(v, "m_SpriteInfoList", m_SpriteInfoList);
}

std::shared_ptr<engine::Sprite> SpriteImport::GetSprite(const std::string& name) {
    const auto it = std::find(m_Names.begin(), m_Names.end(), name);
    // The found position is also stored in _index, with -1 for an unknown name. It can be a valid
    // name index while the result is still nullptr, because the sprite list may be shorter than
    // the names. With duplicate names the first one wins.
    _index = it == m_Names.end() ? -1 : static_cast<int>(it - m_Names.begin());
    if (_index < 0 || static_cast<std::size_t>(_index) >= m_Sprites.size()) return nullptr;
    return m_Sprites[static_cast<std::size_t>(_index)];
}

void SpriteImport::Sort() {
    // Entries by name, each keeping its own sprite (none when the sprite list is shorter).
    struct Entry {
        std::string name;
        std::shared_ptr<engine::Sprite> sprite;
    };
    std::vector<Entry> entries;
    entries.reserve(m_Names.size());
    for (std::size_t i = 0; i < m_Names.size(); ++i) {
        // Pairs are built before anything moves. Names b, a, c with sprites B, A give (b, B), (a,
        // A), (c, null), which ends ascending as a, b, c with A, B, null.
        entries.push_back({m_Names[i], i < m_Sprites.size() ? m_Sprites[i] : nullptr});
    }
    const bool ascending = _ascending;
    std::stable_sort(entries.begin(), entries.end(), [ascending](const Entry& a, const Entry& b) {
        const int c = Compare(a.name, b.name);
        // Descending uses its own strict comparison rather than reversing an ascending result,
        // which would also reverse the order of equal names.
        return ascending ? c < 0 : c > 0;
    });
    // The symbol must take the direction before it is flipped, as it describes the sort just made.
    _ascendingSymbol = _ascending;
    _ascending = !_ascending;

    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // The new list can be longer than the old one: names without a sprite receive null entries, so
    // the result has as many elements as the longer list.
    sprites.reserve(std::max(m_Names.size(), m_Sprites.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        m_Names[i] = std::move(entries[i].name);
        sprites.push_back(std::move(entries[i].sprite));
    }
    // Sprites without a name keep their order after the named ones.
    for (std::size_t i = m_Names.size(); i < m_Sprites.size(); ++i) sprites.push_back(std::move(m_Sprites[i]));
    m_Sprites = std::move(sprites);
}

std::string SpriteImport::GetSortSymbol() const {
    if (!_ascendingSymbol) return "";
    return *_ascendingSymbol ? " ▲" : " ▼";
}

}  // namespace Velmora::Util
