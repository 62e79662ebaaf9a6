/*
 * Builds icon names from enum values and passes them to a string overload of SetIcon whose body is
 * empty, so setting or removing an icon has no effect.
 */
#include "Nimbrel/Util/SelectIconUtil.h"

namespace Velmora::Util {

// The enumerator's number goes into the name, so their order matters: Teal is 2 and gives
// "sv_label_2".
std::string SelectIconUtil::LabelIconName(LabelIcon labelIcon) {
    return "sv_label_" + std::to_string(static_cast<int>(labelIcon));
}

// Diamonds continue the circles' numbering: DiamondGray is 8 and gives "sv_icon_dot8_pix16_gizmo".
std::string SelectIconUtil::ShapeIconName(Icon shapeIcon) {
    return "sv_icon_dot" + std::to_string(static_cast<int>(shapeIcon)) + "_pix16_gizmo";
}

void SelectIconUtil::SetIcon(engine::GameObject* gameObject, LabelIcon labelIcon) {
    SetIcon(gameObject, LabelIconName(labelIcon));
}

void SelectIconUtil::SetIcon(engine::GameObject* gameObject, Icon shapeIcon) {
    SetIcon(gameObject, ShapeIconName(shapeIcon));
}

void SelectIconUtil::RemoveIcon(engine::GameObject* /*gameObject*/) {}

void SelectIconUtil::SetIconForObject(engine::Object* /*obj*/, const std::string& /*icon*/) {}

void SelectIconUtil::SetIcon(engine::GameObject* /*gameObject*/, const std::string& /*contentName*/) {}

}  // namespace Velmora::Util
