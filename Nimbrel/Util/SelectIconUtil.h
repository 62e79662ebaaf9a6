#pragma once

#include <string>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace Velmora::Util {

// Editor icons for scene objects. The running program has no editor, so every
// operation here does nothing.
class SelectIconUtil {
public:
    enum class LabelIcon { Gray = 0, Blue, Teal, Green, Yellow, Orange, Red, Purple };
    enum class Icon {
        CircleGray = 0, CircleBlue, CircleTeal, CircleGreen, CircleYellow, CircleOrange, CircleRed, CirclePurple,
        DiamondGray, DiamondBlue, DiamondTeal, DiamondGreen, DiamondYellow, DiamondOrange, DiamondRed, DiamondPurple,
    };

    static void SetIcon(engine::GameObject* gameObject, LabelIcon labelIcon);
    static void SetIcon(engine::GameObject* gameObject, Icon shapeIcon);
    static void RemoveIcon(engine::GameObject* gameObject);
    static void SetIconForObject(engine::Object* obj, const std::string& icon);

    // The editor's icon names.
    static std::string LabelIconName(LabelIcon labelIcon);
    static std::string ShapeIconName(Icon shapeIcon);

private:
    static void SetIcon(engine::GameObject* gameObject, const std::string& contentName);
};

}  // namespace Velmora::Util
