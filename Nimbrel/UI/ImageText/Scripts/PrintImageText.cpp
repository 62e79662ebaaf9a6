/*
 * Turns a number into a row of pooled glyph images. Init builds the row under a canvas and picks
 * the glyph source, stored as a callback. PrintText returns the previous glyphs, pushes the new
 * characters onto a stack from the last to the first, and Print runs the callback, whose Fetch
 * pops them into reading order. Nothing prints before Init has succeeded, and Release must give
 * the glyphs back before the pools go.
 */
#include "Nimbrel/UI/ImageText/Scripts/PrintImageText.h"

#include <cmath>
#include <string>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextManager.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextManagerOnEditor.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextModuleOnCanvas.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPool.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextSetting.h"
#include "Nimbrel/UI/ImageText/Scripts/ThemeModule.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::UI {

namespace {

constexpr const char* PARENT_OF_POOLS = "ParentOfPools";

}  // namespace

void PrintImageText::Start() { Init(); }

void PrintImageText::OnDestroy() { Release(); }

std::optional<ImageTextThemeData> PrintImageText::ThemeData(ImageTextTheme theme) {
    const auto& datas = ImageTextSetting::ImageTextThemeDatas();
    // Themes are found by position, not by the entry's own Theme(): value 1 reads entry 0, and
    // value 0 becomes -1 and gives none. The result is a copy, so it outlives a reload of the
    // settings.
    const int index = static_cast<int>(theme) - 1;
    if (index < 0 || index >= static_cast<int>(datas.size())) return std::nullopt;
    return datas[static_cast<std::size_t>(index)];
}

void PrintImageText::Init() {
    if (_isInit) return;
    // Returning here leaves _isInit false, so later prints are refused by CanPrint.
    if (GetComponentInParent<engine::Canvas>(true) == nullptr) {
        engine::Debug::LogError("There is No Parent Canvas, please do canvas setting.");
        return;
    }
    engine::GameObject* row = engine::GameObject::Create("Parent");
    auto* rtf = row->AddComponent<engine::RectTransform>();
    rtf->SetParent(transform(), false);
    rtf->SetAnchoredPosition(engine::Vector2::zero());
    rtf->SetSizeDelta(engine::Vector2(1000.0f, 200.0f));
    rtf->SetLocalScale(engine::Vector3::one());
    _parent = rtf;

    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    // Padding is applied only here, while spacing and alignment are set again on every print.
    layout->SetPadding(_paddingOffset);
    layout->SetSpacing(_spacing);
    layout->SetChildAlignment(_align);
    // The layout must not control or stretch its children, or the sizes given by SetImageSize
    // would not hold.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    _horizontalLayoutGroup = layout;
    row->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::ContentSizeFitter::FitMode::Unconstrained);
    // One group over the whole row lets ChangeAlpha fade all glyphs at once and keeps the row from
    // taking input.
    auto* group = row->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    _canvasGroup = group;

    // The pool source is chosen once, at this point. The callbacks read _theme when they run, so a
    // theme set later is used by the next print.
    if (ImageTextSetting::SetInnerObjectPool()) {
        InitTables();
        _printTextCallback = [this](float value) {
            Fetch(value, [this](int index) { return _pools.Get(_theme, index, _parent.get()); });
        };
    } else {
        _printTextCallback = [this](float value) {
            Fetch(value, [this](int index) {
                return ImageTextManager::Instance().GetImageTextFromObjectPool(_theme, index, _parent.get());
            });
        };
    }
    _currentTheme = _theme;
    _currentThemeData = ThemeData(_theme);
    _isInit = true;
}

// Swaps only the glyph source, so it has to come after Init, which would otherwise overwrite it;
// before that it does nothing.
void PrintImageText::UseEditorPreview() {
    if (!_isInit) return;
    _printTextCallback = [this](float value) {
        Fetch(value, [this](int index) {
            return ImageTextManagerOnEditor::Instance().GetImageTextFromObjectPool(_theme, index, _parent.get());
        });
    };
}

void PrintImageText::InitTables() {
    _pools.Release();
    // This only creates the pool objects. The loop below finds them by their ThemeModule and
    // initialises them, together with those already under the holder.
    if (!_parentOfPools) CreateInnerObjectPool();
    if (engine::Transform* parent = _parentOfPools.get()) {
        // Walks a copy of the child list, so changes to the hierarchy during pool set-up cannot
        // upset the loop.
        for (engine::Transform* child : std::vector<engine::Transform*>(parent->children())) {
            ThemeModule* module = child->gameObject()->GetComponent<ThemeModule>();
            if (module == nullptr) continue;
            // The first child of a theme wins; a second one is logged and left out of the table.
            if (_pools.Contains(module->Theme())) {
                engine::Debug::LogError("aleady in _themePoolTable : " + engine::EnumName(module->Theme()));
                continue;
            }
            _pools.AddTheme(module->Theme(), child->gameObject());
        }
    }
    // Covers a holder that exists but has no pools for the current theme.
    if (!_pools.Contains(_theme)) {
        if (const auto data = ThemeData(_theme)) {
            if (!_parentOfPools) CreateInnerObjectPool();
            _pools.BuildTheme(*data, _parentOfPools ? _parentOfPools.get() : transform());
        }
    }
}

void PrintImageText::CreateInnerObjectPool() {
    if (_theme == ImageTextTheme::None) {
        engine::Debug::LogError("Theme is None");
        return;
    }
    engine::Transform* holder = transform()->Find(PARENT_OF_POOLS);
    if (holder == nullptr) {
        engine::GameObject* made = engine::GameObject::Create(PARENT_OF_POOLS);
        made->transform()->SetParent(transform(), false);
        holder = made->transform();
    } else {
        // An existing holder is reused. If it already has pools for this theme it is adopted as it
        // is; otherwise the theme is added beside the others.
        for (engine::Transform* child : holder->children()) {
            const ThemeModule* module = child->gameObject()->GetComponent<ThemeModule>();
            if (module != nullptr && module->Theme() == _theme) {
                engine::Debug::LogError("Aleay created theme pool : " + engine::EnumName(_theme));
                _parentOfPools = holder;
                return;
            }
        }
    }
    // Kept even when the theme has no data, so the holder is not searched for again.
    _parentOfPools = holder;
    const auto data = ThemeData(_theme);
    if (!data) return;
    engine::GameObject* themeObject = ImageTextPoolTable::MakeThemePools(*data, holder);
    // The marker by which InitTables recognises these pools and learns their theme.
    themeObject->AddComponent<ThemeModule>()->SetTheme(_theme);
}

// Called before HideText by both PrintText overloads, so a refused print leaves the row on show
// untouched.
bool PrintImageText::CanPrint() {
    if (!_isInit) {
        engine::Debug::LogError("no init complete");
        return false;
    }
    if (_theme == ImageTextTheme::None || !ThemeData(_theme)) {
        engine::Debug::LogError("Please, Set 'Image Text Theme'");
        return false;
    }
    return true;
}

// Pushes the lowest digit first, so popping gives reading order. With commas, 1234567 pushes 7 6 5
// comma 4 3 2 comma 1 and reads 1,234,567. The i > 0 test keeps a comma from following the last
// digit. Digits double as character indices 0 to 9. Zero pushes nothing.
void PrintImageText::PushInteger(std::uint64_t x) {
    for (int i = 0; x > 0; ++i) {
        if (i > 0 && _needComma && i % 3 == 0) _indexStack.push(static_cast<int>(CharacterType::Comma));
        _indexStack.push(static_cast<int>(x % 10));
        x /= 10;
    }
}

void PrintImageText::PrintText(int damage) {
    if (!CanPrint()) return;
    HideText();
    // Widened before negating, because the lowest int has no positive counterpart of its own type.
    const std::int64_t value = damage;
    PushInteger(static_cast<std::uint64_t>(value < 0 ? -value : value));
    // Only the sign of this value matters from here on; the digits are already on the stack.
    Print(static_cast<float>(damage));
}

void PrintImageText::PrintText(float damage) {
    if (!CanPrint()) return;
    const double magnitude = std::fabs(static_cast<double>(damage));
    // The limit keeps the hundredths below 1e17, well inside 64 bits. The check comes before
    // HideText, so a refused value leaves the earlier number showing.
    if (!std::isfinite(magnitude) || magnitude >= MAX_FLOAT_VALUE) {
        engine::Debug::LogError("[PrintImageText - PrintText] Can not print " + std::to_string(damage));
        return;
    }
    HideText();
    // Hundredths, rounded half to even.
    const auto hundredths = static_cast<std::uint64_t>(std::nearbyint(magnitude * 100.0));
    // The whole value is rounded before it is split, so a carry reaches the integer part: 9.999
    // becomes 1000 hundredths and prints 10.00. The decimals go first because the stack reverses
    // the order: 12.5 gives 1250 and pushes 0, 5, period, 2, 1. An exact half such as 0.125
    // becomes 12 hundredths.
    _indexStack.push(static_cast<int>(hundredths % 10));
    _indexStack.push(static_cast<int>(hundredths / 10 % 10));
    _indexStack.push(static_cast<int>(CharacterType::Period));
    PushInteger(hundredths / 100);
    Print(damage);
}

void PrintImageText::Print(float value) {
    // GetFontSize reads the cached data, so it has to be refreshed before glyphs of a new theme
    // are sized.
    if (_theme != _currentTheme) {
        _currentTheme = _theme;
        _currentThemeData = ThemeData(_theme);
    }
    if (engine::HorizontalLayoutGroup* layout = _horizontalLayoutGroup.get()) {
        layout->SetChildAlignment(_align);
        layout->SetSpacing(_spacing);
    }
    if (_printTextCallback) _printTextCallback(value);
}

void PrintImageText::Fetch(float value, const std::function<ImageTextModuleOnCanvas*(int index)>& take) {
    int sign = static_cast<int>(CharacterType::None);
    if (_needSign) sign = static_cast<int>(value < 0.0f ? CharacterType::Minus : CharacterType::Plus);
    // Without a sign the index is None; a source that returns no glyph for it adds nothing to the
    // row.
    AppendGlyph(take(sign), sign);
    while (!_indexStack.empty()) {
        const int index = _indexStack.top();
        _indexStack.pop();
        AppendGlyph(take(index), index);
    }
}

void PrintImageText::AppendGlyph(ImageTextModuleOnCanvas* glyph, int index) {
    if (glyph == nullptr) return;
    // The layout follows sibling order, so each glyph is moved to the end to match print order.
    glyph->transform()->SetAsLastSibling();
    glyph->SetImageSize(GetFontSize(index));
    _list.emplace_back(glyph);
}

engine::Vector2 PrintImageText::GetFontSize(int index) const {
    if (_usingImageTextSettingFontSize) {
        // Without theme data the size is the same 100 by 100 that the theme data gives for an
        // unknown index.
        return _currentThemeData ? _currentThemeData->GetProperSize(index) : engine::Vector2(100.0f, 100.0f);
    }
    return _fontSize;
}

// Returns the glyphs before forgetting them, skipping any already destroyed. The stack is emptied
// too, so characters left over from an unfinished print cannot lead the next number.
void PrintImageText::HideText() {
    for (const auto& glyph : _list) {
        if (ImageTextModuleOnCanvas* g = glyph.get()) g->ReturnToPool();
    }
    _list.clear();
    _indexStack = {};
}

void PrintImageText::ChangeAlpha(float alpha) {
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->SetAlpha(alpha);
}

// Tints only the glyphs now on show. They lose the colour on return to their pool, so it has to be
// applied again after each print, whereas the alpha belongs to the row and stays.
void PrintImageText::ChangeColor(const engine::Color& color) {
    for (const auto& glyph : _list) {
        if (ImageTextModuleOnCanvas* g = glyph.get()) g->SetColor(color);
    }
}

std::vector<ImageTextModuleOnCanvas*> PrintImageText::Glyphs() const {
    std::vector<ImageTextModuleOnCanvas*> glyphs;
    for (const auto& glyph : _list) {
        if (ImageTextModuleOnCanvas* g = glyph.get()) glyphs.push_back(g);
    }
    return glyphs;
}

void PrintImageText::Release() {
    // Must come before the pools are released, since each glyph goes back through its own pool.
    HideText();
    _pools.Release();
    _horizontalLayoutGroup = {};
    _parent = {};
    // The callback captures this printer and uses the row and pools let go here, so it is dropped
    // with them.
    _printTextCallback = nullptr;
    _canvasGroup = {};
    _isInit = false;
}

void PrintImageText::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_theme", _theme);
    engine::Field(v, "_needComma", _needComma);
    engine::Field(v, "_needSign", _needSign);
    engine::Field(v, "_usingImageTextSettingFontSize", _usingImageTextSettingFontSize);
    engine::Field(v, "_fontSize", _fontSize);
    engine::Field(v, "_spacing", _spacing);
    engine::Field(v, "_paddingOffset", _paddingOffset);
    engine::Field(v, "_align", _align);
    // The holder is the one object reference visited, which lets InitTables start from pools
    // already in the hierarchy. The row, glyph list and pool table are left out because Init and
    // the prints rebuild them.
    engine::Field(v, "_parentOfPools", _parentOfPools);
}

}  // namespace Velmora::UI

ENGINE_COMPONENT(Velmora::UI::PrintImageText)
