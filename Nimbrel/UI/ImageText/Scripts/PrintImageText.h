#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stack>
#include <vector>

#include "Nimbrel/UI/ImageText/Scripts/ImageTextEnums.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextPoolTable.h"
#include "Nimbrel/UI/ImageText/Scripts/ImageTextThemeData.h"
#include "Nimbrel/Util/BehaviourBase.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Velmora::UI {

class ImageTextModuleOnCanvas;

// Prints a number as a row of glyph images: an optional sign, the digits with
// optional thousands commas and, for fractional values, a point and two
// decimals. Glyphs come from the shared manager's pools or, when the settings
// say so, from pools kept under the printer, and go back before every print.
class PrintImageText : public Util::BehaviourBase {
    ENGINE_CLASS(PrintImageText, Util::BehaviourBase)
public:
    // Values at or beyond this size are not printed as decimals.
    static constexpr double MAX_FLOAT_VALUE = 1e15;

    void PrintText(int damage);
    void PrintText(float damage);
    void HideText();
    void ChangeAlpha(float alpha);
    void ChangeColor(const engine::Color& color);
    engine::Vector2 GetFontSize(int index) const;
    // Gives the glyphs back to their pools first, then releases the printer's own pools.
    void Release();

    // Takes the glyphs from the preview twin of the manager from now on.
    void UseEditorPreview();

    bool IsInit() const { return _isInit; }
    ImageTextTheme Theme() const { return _theme; }
    void SetTheme(ImageTextTheme theme) { _theme = theme; }
    void SetNeedComma(bool value) { _needComma = value; }
    void SetNeedSign(bool value) { _needSign = value; }
    // The glyphs on show, in print order.
    std::vector<ImageTextModuleOnCanvas*> Glyphs() const;
    engine::RectTransform* Row() const { return _parent.get(); }
    engine::Transform* ParentOfPools() const { return _parentOfPools.get(); }
    const ImageTextPoolTable& PrivatePools() const { return _pools; }

    void Start() override;
    void OnDestroy() override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void Init();
    void InitTables();
    void CreateInnerObjectPool();
    // The theme's data, or none for None and themes the settings do not hold.
    static std::optional<ImageTextThemeData> ThemeData(ImageTextTheme theme);
    bool CanPrint();
    void PushInteger(std::uint64_t x);
    void Print(float value);
    void Fetch(float value, const std::function<ImageTextModuleOnCanvas*(int index)>& take);
    void AppendGlyph(ImageTextModuleOnCanvas* glyph, int index);

    ImageTextTheme _theme = ImageTextTheme::None;
    bool _needComma = false;
    bool _needSign = false;
    bool _usingImageTextSettingFontSize = false;
    engine::Vector2 _fontSize;
    float _spacing = 0.0f;
    engine::RectOffset _paddingOffset;
    engine::TextAnchor _align = engine::TextAnchor::MiddleCenter;
    engine::Ref<engine::Transform> _parentOfPools;
    bool _isInit = false;
    engine::Ref<engine::RectTransform> _parent;
    std::optional<ImageTextThemeData> _currentThemeData;
    engine::Ref<engine::HorizontalLayoutGroup> _horizontalLayoutGroup;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    std::stack<int> _indexStack;
    std::vector<engine::Ref<ImageTextModuleOnCanvas>> _list;
    ImageTextTheme _currentTheme = ImageTextTheme::None;
    ImageTextPoolTable _pools;
    std::function<void(float)> _printTextCallback;
};

}  // namespace Velmora::UI
