/*
 * Checks how UI graphics turn into meshes and then into draw items. The tests build a small canvas
 * hierarchy with the fixture's helpers and look at one of two stages: mesh(), whose vertices lie
 * in the graphic's own space around its pivot, or the draw list of UISystem, whose vertices lie in
 * world space. The draw list is read after Canvas::ForceUpdateCanvases, which ItemOf calls before
 * it searches. The expected world numbers rest on a 720 x 1280 screen, whose centre is (360, 640).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VertexHelper.h"
#include "UiFixture.h"

using namespace engine;

namespace {

// Mirrors the mesh about the rectangle's vertical centre line.
class HorizontalMirror : public BaseMeshEffect {
public:
    void ModifyMesh(VertexHelper& vh) override {
        // A disabled effect has to leave the mesh untouched, since the modifier test expects the
        // plain quad back after SetEnabled(false).
        if (!IsActive()) return;
        const Rect r = graphic()->GetPixelAdjustedRect();
        const float centre = r.center().x;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            // Reflection about the centre: with the rectangle spanning 0 to 100 the centre is 50,
            // so x = 0 becomes 100 and x = 100 becomes 0. The uv stays with its vertex, which is
            // what flips the picture.
            v.position.x = 2.0f * centre - v.position.x;
            vh.SetUIVertex(v, i);
        }
        // Keep the winding of the mirrored triangles.
        auto& idx = vh.indices();
        // Reflection turns each triangle's direction around, and swapping its last two indices
        // turns it back: 0, 1, 2 becomes 0, 2, 1. The bound t + 2 stops before an incomplete
        // triple and also copes with an empty list.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    }
};

class GraphicTest : public ui_test::UiFixture {
protected:
    std::shared_ptr<Sprite> MakeSprite(int w, int h, Vector4 border = Vector4::zero(), float ppu = 100) {
        // The texture is twice the sprite's size both ways and the sprite sits in its lower
        // corner, so the sprite's uv range ends at 0.5 and not at 1. A test can thus tell sprite
        // uvs from whole-texture uvs.
        auto tex = Texture2D::Create(w * 2, h * 2);
        return Sprite::Create(tex, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, ppu, border);
    }
    // Finds the draw item of one graphic by identity, or gives null when the graphic is not drawn,
    // as for a culled one. The pointer leads into the draw list, so the tests finish reading one
    // item before they call this again and force another update.
    const UIDrawItem* ItemOf(const Graphic* g) {
        Canvas::ForceUpdateCanvases();
        for (const UIDrawItem& item : engine().GetSystem<UISystem>().drawList()) {
            if (item.graphic.get() == g) return &item;
        }
        return nullptr;
    }
    static Rect Bounds(const std::vector<UIVertex>& verts) {
        // The limits start inverted so that the first vertex replaces all four. Without vertices
        // the result would be a meaningless inverted rectangle, which is why the empty mesh below
        // is tested with empty() instead.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UIVertex& v : verts) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(GraphicTest, ImageQuadIsInWorldSpaceWithTheSpriteUVs) {
    RectTransform* canvas = MakeCanvas();
    auto* img = MakeWith<Image>("Img", canvas, {0, 0}, {200, 100});
    img->SetColor(Color(1, 0, 0, 1));
    auto sprite = MakeSprite(64, 32);
    img->SetSprite(sprite);
    const UIDrawItem* item = ItemOf(img);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->vertices.size(), 4u);
    EXPECT_EQ(item->indices.size(), 6u);
    // The image is centred on (360, 640), so its 200 x 100 size reaches 100 to either side and 50
    // up and down.
    EXPECT_EQ(Bounds(item->vertices), Rect::MinMaxRect(260, 590, 460, 690));
    // Vertex 2 is the top-right corner: 64 of 128 texels and 32 of 64 both give 0.5.
    EXPECT_EQ(item->vertices[2].uv0, Vector4(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(item->vertices[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(item->texture, sprite->texture());
    EXPECT_EQ(item->sprite, sprite);
}

TEST_F(GraphicTest, SetNativeSizeAndPreserveAspect) {
    RectTransform* canvas = MakeCanvas();
    auto* img = MakeWith<Image>("Img", canvas, {0, 0}, {10, 10});
    img->SetSprite(MakeSprite(64, 32, Vector4::zero(), 50));
    img->SetNativeSize();
    // At 50 pixels per unit the sprite counts double compared with the default 100 of MakeSprite:
    // 64 * 100 / 50 = 128 and 32 * 100 / 50 = 64.
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(128, 64));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 128);

    img->rectTransform()->SetSizeDelta(Vector2(100, 100));
    img->SetPreserveAspect(true);
    // The 2 : 1 sprite fits a 100 x 100 rectangle at full width and half height, so y runs from
    // -25 to 25, centred on the pivot. The rectangle itself keeps its size; just the mesh shrinks.
    EXPECT_EQ(Bounds(img->mesh().vertices), Rect::MinMaxRect(-50, -25, 50, 25));
}

TEST_F(GraphicTest, FilledImagesCutTheQuad) {
    RectTransform* canvas = MakeCanvas();
    auto* img = MakeWith<Image>("Img", canvas, {0, 0}, {100, 100});
    img->SetSprite(MakeSprite(10, 10));
    img->SetType(Image::Type::Filled);

    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    // A quarter of the 100 wide quad is 25, measured from the left edge at -50.
    EXPECT_EQ(Bounds(img->mesh().vertices), Rect::MinMaxRect(-50, -50, -25, 50));
    // Origin 1 means the right edge for a horizontal fill, so the same quarter moves to 25 through
    // 50.
    img->SetFillOrigin(1);
    EXPECT_EQ(Bounds(img->mesh().vertices), Rect::MinMaxRect(25, -50, 50, 50));

    img->SetFillMethod(Image::FillMethod::Vertical);
    img->SetFillAmount(0.5f);
    // The bottom half shows although the origin was last set to 1, so changing the fill method has
    // to put the origin back to its start value.
    EXPECT_EQ(Bounds(img->mesh().vertices), Rect::MinMaxRect(-50, -50, 50, 0));

    // A quarter of a radial fill from the bottom, clockwise: the left half of the bottom half.
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillAmount(0.25f);
    EXPECT_EQ(Bounds(img->mesh().vertices), Rect::MinMaxRect(-50, -50, 0, 0));
    // The two ends are special: nothing filled must give no vertices at all, and a full fill must
    // give the plain four-vertex quad, not a fan of radial pieces.
    img->SetFillAmount(0.0f);
    EXPECT_TRUE(img->mesh().vertices.empty());
    img->SetFillAmount(1.0f);
    EXPECT_EQ(img->mesh().vertices.size(), 4u);
}

TEST_F(GraphicTest, SlicedImagesKeepTheirBorders) {
    RectTransform* canvas = MakeCanvas();
    auto* img = MakeWith<Image>("Img", canvas, {0, 0}, {200, 100});
    img->SetSprite(MakeSprite(30, 30, Vector4(10, 10, 10, 10)));
    img->SetType(Image::Type::Sliced);
    // The borders cut the image into 3 x 3 quads with four vertices of their own each.
    EXPECT_EQ(img->mesh().vertices.size(), 9u * 4u);
    // Across, a sliced sprite asks just for its fixed parts, left border 10 plus right border 10,
    // not for the sprite's full 30.
    EXPECT_FLOAT_EQ(img->preferredWidth(), 20);
    img->SetFillCenter(false);
    // Leaving the centre open drops one quad of the nine and keeps the border ring.
    EXPECT_EQ(img->mesh().vertices.size(), 8u * 4u);
    // Corner quads keep the border size: the first quad is 10 x 10 at the bottom-left.
    const auto& v = img->mesh().vertices;
    EXPECT_EQ(v[0].position, Vector3(-100, -50, 0));
    EXPECT_EQ(v[2].position, Vector3(-90, -40, 0));
}

TEST_F(GraphicTest, MeshModifiersChangeTheMeshAndTrackTheirEnabledState) {
    RectTransform* canvas = MakeCanvas();
    // The pivot is at the bottom-left here, so the local rectangle starts at 0 and its centre is
    // 50, not 0. A mirror that used the pivot as its axis would fail.
    RectTransform* rt = MakeRect("Img", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
    auto* img = rt->gameObject()->AddComponent<Image>();
    auto* mirror = rt->gameObject()->AddComponent<HorizontalMirror>();
    // uv (0, 0) sits at the bottom-left corner; mirrored it is at the bottom-right.
    const auto& mirrored = img->mesh().vertices;
    ASSERT_EQ(mirrored.size(), 4u);
    EXPECT_EQ(mirrored[0].position, Vector3(100, 0, 0));
    EXPECT_EQ(mirrored[0].uv0, Vector4(0, 0, 0, 0));
    // Shows that the triangle's indices were swapped along with the vertices: the second index was
    // 1 before the effect ran.
    EXPECT_EQ(img->mesh().indices[1], 2);

    // Switching the effect off must make the graphic rebuild its mesh without further calls, so
    // the next mesh() has vertex 0 back at the origin and the draw item has it at (360, 640).
    mirror->SetEnabled(false);
    EXPECT_EQ(img->mesh().vertices[0].position, Vector3(0, 0, 0));
    const UIDrawItem* item = ItemOf(img);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->vertices[0].position, Vector3(360, 640, 0));
}

TEST_F(GraphicTest, CanvasGroupAlphaAndTintReachTheDrawItem) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = MakeBox("Panel", canvas, {0, 0}, {300, 300});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    RectTransform* inner = MakeBox("Inner", panel, {0, 0}, {100, 100});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    auto* img = inner->gameObject()->AddComponent<Image>();
    img->canvasRenderer().SetColor(Color(1, 1, 1, 0.8f));
    // Alphas multiply down the hierarchy: 0.5 of the outer group times 0.5 of the inner one times
    // the renderer's own 0.8 gives 0.2.
    EXPECT_NEAR(ItemOf(img)->tint.a, 0.8f * 0.25f, 1e-6f);

    innerGroup->SetIgnoreParentGroups(true);
    // The outer 0.5 drops out, leaving 0.8 * 0.5 = 0.4. Combined covers the groups alone, so it
    // reports 0.5 without the renderer's 0.8.
    EXPECT_NEAR(ItemOf(img)->tint.a, 0.8f * 0.5f, 1e-6f);
    EXPECT_NEAR(CanvasGroup::Combined(inner).alpha, 0.5f, 1e-6f);
}

TEST_F(GraphicTest, RectMask2DClipsAndCullsItsChildren) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* inside = MakeWith<Image>("Inside", view, {0, 0}, {50, 50});
    // The view's centre is (200, 200), so this child covers x from 575 to 625, wholly right of the
    // clip edge at 300. It must vanish from the draw list, be flagged as culled and lose its
    // depth.
    auto* outside = MakeWith<Image>("Outside", view, {400, 0}, {50, 50});
    const UIDrawItem* a = ItemOf(inside);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->hasClipRect);
    EXPECT_EQ(a->clipRect, Rect::MinMaxRect(100, 100, 300, 300));
    EXPECT_EQ(ItemOf(outside), nullptr);
    EXPECT_TRUE(outside->canvasRenderer().cull());
    EXPECT_EQ(outside->depth(), -1);
}

TEST_F(GraphicTest, DrawOrderFollowsSortingOrderThenHierarchy) {
    // The canvas with the higher sorting order is made first, so creation order cannot produce the
    // expected result by chance.
    RectTransform* top = MakeCanvas("Top", 5);
    RectTransform* bottom = MakeCanvas("Bottom", 0);
    auto* t1 = MakeWith<Image>("T1", top, {0, 0}, {10, 10});
    auto* b1 = MakeWith<Image>("B1", bottom, {0, 0}, {10, 10});
    auto* b2 = MakeWith<Image>("B2", bottom, {0, 0}, {10, 10});
    auto* b1child = MakeWith<Image>("B1Child", b1->rectTransform(), {0, 0}, {10, 10});
    Canvas::ForceUpdateCanvases();
    std::vector<const Graphic*> order;
    for (const UIDrawItem& item : engine().GetSystem<UISystem>().drawList()) order.push_back(item.graphic.get());
    // Within a canvas a parent comes before its children, and a child before its parent's next
    // sibling.
    EXPECT_EQ(order, (std::vector<const Graphic*>{b1, b1child, b2, t1}));
    // Depth counts in that same order and restarts for each canvas: B1 is 0, B1Child 1, B2 2, and
    // T1 is 0 again.
    EXPECT_EQ(b2->depth(), 2);
    EXPECT_EQ(t1->depth(), 0);
}

TEST_F(GraphicTest, MaskGraphicsAndMaskedChildrenAreMarked) {
    RectTransform* canvas = MakeCanvas();
    auto* maskImage = MakeWith<Image>("Mask", canvas, {0, 0}, {100, 100});
    auto* mask = maskImage->gameObject()->AddComponent<Mask>();
    mask->SetShowMaskGraphic(false);
    auto* child = MakeWith<RawImage>("Child", maskImage->rectTransform(), {0, 0}, {300, 300});
    const UIDrawItem* m = ItemOf(maskImage);
    ASSERT_NE(m, nullptr);
    // Hiding the mask's own picture must not remove its draw item, since the item still defines
    // the masked shape; it just stops writing colour.
    EXPECT_TRUE(m->isMaskGraphic);
    EXPECT_FALSE(m->writesColor);
    const UIDrawItem* c = ItemOf(child);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->masks.size(), 1u);
    EXPECT_EQ(c->masks[0].get(), mask);
}

TEST_F(GraphicTest, LabelsAreDrawnAsTextItems) {
    RectTransform* canvas = MakeCanvas();
    auto* label = MakeWith<TextLabel>("Label", canvas, {0, 0}, {200, 50});
    label->SetText("<color=#ffff00ff>1st</color>  Player");
    const UIDrawItem* item = ItemOf(label);
    ASSERT_NE(item, nullptr);
    // Text travels as a reference to its label and not as quads, so the vertex list stays empty.
    EXPECT_EQ(item->label.get(), label);
    EXPECT_TRUE(item->vertices.empty());
}

}  // namespace
