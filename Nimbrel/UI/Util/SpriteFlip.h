#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace Velmora::UI::Util {

// Mirrors a UI graphic's mesh horizontally and/or vertically about its centre,
// and optionally lays it on its side (a quarter turn stretched to the
// rectangle's aspect). Mirroring one axis reverses the triangles so they keep
// facing forward. A rectangle with a side of 0 is not turned.
class SpriteFlip : public engine::BaseMeshEffect {
    ENGINE_CLASS(SpriteFlip, engine::BaseMeshEffect)
public:
    static const engine::Vector2 Center;
    static const engine::Quaternion RotZ90;

    bool IsLay() const { return isLay; }
    void SetIsLay(bool value);
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value);
    bool Vertical() const { return vertical; }
    void SetVertical(bool value);
    void Set(bool horizontal_, bool vertical_);
    void Set(bool horizontal_, bool vertical_, bool isLay_);

    void ModifyMesh(engine::VertexHelper& vh) override;
    void VisitOwnFields(engine::FieldVisitor& v);

private:
    void MarkDirty();

    bool isLay = false;
    bool horizontal = false;
    bool vertical = false;
};

}  // namespace Velmora::UI::Util
