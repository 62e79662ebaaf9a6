/*
 * Checks helpers for facing a target, anchoring rectangles, padding masks, sizing images and
 * searching or changing a transform tree. Small objects are built in a test world, one helper is
 * called at a time, and the resulting transform, mask or list is compared with hand-worked
 * numbers. Tables of cases cover the arithmetic, including ratios outside 0 to 1 and zero or
 * negative sizes. The hierarchy test shares one tree across its searches and changes layers only
 * after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nimbrel/Util/Extensions/HierarchyExtensions.h"
#include "Nimbrel/Util/Extensions/TransformExtensions.h"
#include "Nimbrel/Util/Extensions/UIBehaviourExtensions.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace engine;
using Velmora::Util::HierarchyExtensions;
using Velmora::Util::TransformExtensions;
using Velmora::Util::UIBehaviourExtensions;

namespace {

class TransformExtensionsTest : public testing_support::TestWorld {
protected:
    // The transform is read after the RectTransform has been added, as the cast would give null
    // for a plain Transform. Parenting with false keeps the local values instead of the world
    // position.
    RectTransform* MakeRect(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = Make(name);
        go->AddComponent<RectTransform>();
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        if (parent != nullptr) rt->SetParent(parent, false);
        return rt;
    }
};

TEST_F(TransformExtensionsTest, YawFacesTheTargetIgnoringHeightAndOwnRotation) {
    Transform* tf = Make("Aim")->transform();
    tf->SetPosition({1, 5, 1});
    tf->SetRotation(Quaternion::Euler(30, 70, 10));
    struct Case {
        Vector3 target;
        float angle;
    };
    // The angle comes from the x and z offsets alone. From (1, 1), the target (4, 1) is 3 along x
    // and 0 along z, giving 90 degrees; a target at the object's own position gives 0.
    const Case cases[] = {
        {{1, -3, 4}, 0.0f}, {{4, 0, 1}, 90.0f}, {{1, 0, -2}, 180.0f}, {{-2, 9, 1}, -90.0f}, {{1, 5, 1}, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(TransformExtensions::LookAngle_OnlyYAxis(*tf, c.target), c.angle, 1e-4f);
    // Straight behind is +180, but a tiny step to the negative x side lands near -180, so callers
    // must expect the sign to jump there.
    EXPECT_NEAR(TransformExtensions::LookAngle_OnlyYAxis(*tf, Vector3(0.9999f, 0, -2)), -180.0f, 0.01f);

    // The target is 95 higher, yet forward stays level, and the pitch and roll set earlier are
    // gone.
    TransformExtensions::LookAt_OnlyYAxis(*tf, Vector3(4, 100, 1));
    const Vector3 forward = tf->forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

TEST_F(TransformExtensionsTest, AnchorPresetsAndFullStretch) {
    RectTransform* root = MakeRect("Root");
    root->SetSizeDelta({400, 200});
    RectTransform* rt = MakeRect("Child", root);
    rt->SetSizeDelta({50, 60});
    rt->SetAnchoredPosition({5, 6});
    TransformExtensions::SetAnchor(*rt, TransformExtensions::AnchorType::RightStretch);
    EXPECT_EQ(rt->anchorMin(), Vector2(1, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
    TransformExtensions::SetAnchor(*rt, TransformExtensions::AnchorType::FullStretch);
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
    EXPECT_NE(rt->sizeDelta(), Vector2(0, 0));  // anchors only
    // Unlike the anchor preset, this also zeroes the size delta and position, so the child fills
    // its parent exactly.
    TransformExtensions::SetFullStretch(*rt);
    EXPECT_EQ(rt->sizeDelta(), Vector2(0, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
    // The rectangle's far corner becomes the maximum anchor: 0.25 + 0.5 and 0.5 + 0.25 both give
    // 0.75.
    TransformExtensions::SetAnchor(*rt, Rect(0.25f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(rt->anchorMax(), Vector2(0.75f, 0.75f));
    TransformExtensions::SetPivot(*rt, TransformExtensions::PivotType::CenterTop);
    EXPECT_EQ(rt->pivot(), Vector2(0.5f, 1));
}

TEST_F(TransformExtensionsTest, MaskFillAndPadding) {
    RectTransform* rt = MakeRect("Mask");
    rt->SetSizeDelta({200, 100});
    auto* mask = rt->gameObject()->AddComponent<RectMask2D>();
    struct Case {
        UIBehaviourExtensions::FillOrigin type;
        float ratio;
        Vector4 padding;
    };
    using F = UIBehaviourExtensions::FillOrigin;
    // Padding is ordered left, bottom, right, top on a 200 by 100 mask. Left at 0.25 shows 50 of
    // the width and pads the right by 150; Center at 0.5 hides 100 by 50 and splits it evenly.
    // Ratios are limited to 0 to 1, so -1 hides the full width and 2 hides nothing.
    const Case cases[] = {
        {F::Left, 0.25f, {0, 0, 150, 0}},     {F::Left, -1.0f, {0, 0, 200, 0}},   {F::Left, 2.0f, {0, 0, 0, 0}},
        {F::Center, 0.5f, {50, 25, 50, 25}},  {F::RightBottom, 0.0f, {200, 0, 0, 100}},
        {F::CenterTop, 0.5f, {50, 50, 50, 0}},
    };
    for (const auto& c : cases) {
        UIBehaviourExtensions::SetFill(*mask, c.type, c.ratio);
        EXPECT_EQ(mask->padding(), c.padding) << static_cast<int>(c.type) << " " << c.ratio;
    }
    // The last vector scales the padding per axis: 50 * 2 = 100 and 25 * 0.5 = 12.5.
    UIBehaviourExtensions::SetFill(*mask, F::Center, 0.5f, Vector2(2, 0.5f));
    EXPECT_EQ(mask->padding(), Vector4(100, 12.5f, 100, 12.5f));
    // The first vector splits the hidden part between the two sides. Of 100 hidden across, 0.25
    // goes left and the rest right; the 2 is limited to 1, so the 50 hidden vertically goes to the
    // bottom.
    UIBehaviourExtensions::SetPadding(*mask, Vector2(0.25f, 2), Vector2(0.5f, 0.5f));
    EXPECT_EQ(mask->padding(), Vector4(25, 50, 75, 0));
}

TEST_F(TransformExtensionsTest, NativeSizeRulesKeepTheAspect) {
    struct Case {
        Vector2 native, size, min, max;
    };
    // MinRule covers the requested size by taking the larger scale: 100 by 50 into 200 by 200
    // scales by 4 to 400 by 200. MaxRule fits inside it with the smaller scale but never enlarges,
    // so the same request stays at 100 by 50. A zero native width leaves no aspect to keep, and
    // the negative height becomes 0.
    const Case cases[] = {
        {{100, 50}, {200, 200}, {400, 200}, {100, 50}},
        {{100, 50}, {50, 50}, {100, 50}, {50, 25}},
        {{100, 50}, {0, 100}, {200, 100}, {0, 0}},
        {{100, 50}, {300, 0}, {300, 150}, {0, 0}},
        {{100, 50}, {400, 200}, {400, 200}, {100, 50}},
        {{0, 50}, {30, -4}, {30, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIBehaviourExtensions::MinRule(c.native, c.size), c.min) << c.native << c.size;
        EXPECT_EQ(UIBehaviourExtensions::MaxRule(c.native, c.size), c.max) << c.native << c.size;
    }

    RectTransform* rt = MakeRect("Raw");
    rt->SetAnchorMin({0.2f, 0.2f});
    rt->SetAnchorMax({0.8f, 0.8f});
    auto* raw = rt->gameObject()->AddComponent<RawImage>();
    UIBehaviourExtensions::SetNativeOrMaxSize(*raw, {10, 10});  // no texture: untouched
    EXPECT_EQ(rt->anchorMax(), Vector2(0.8f, 0.8f));
    raw->SetTexture(Texture2D::Create(64, 32));
    // The 64 by 32 texture is halved to fit 32 by 32. The anchors collapse to one point, which
    // makes the size delta the real size.
    UIBehaviourExtensions::SetNativeOrMaxSize(*raw, {32, 32});
    EXPECT_EQ(rt->anchorMax(), Vector2(0.2f, 0.2f));
    EXPECT_EQ(rt->sizeDelta(), Vector2(32, 16));
    UIBehaviourExtensions::SetUV(*raw, UIBehaviourExtensions::UVType::FlipY);
    // The rectangle starts at 1 and runs down by 1, which turns the picture over vertically.
    EXPECT_EQ(raw->uvRect(), Rect(0, 1, 1, -1));
    UIBehaviourExtensions::ClearAsset(raw, true);
    EXPECT_EQ(raw->texture(), nullptr);
}

TEST_F(TransformExtensionsTest, HierarchySearchesVisitDepthFirst) {
    // root ─ a(Item_1) ─ a1(Item_2)
    //      └ b(Item_1, inactive) ─ b1(Item_3)
    //      └ c(Item_4)
    Transform* root = Make("Root")->transform();
    auto child = [&](const char* name, Transform* parent) {
        Transform* t = Make(name)->transform();
        t->SetParent(parent, false);
        return t;
    };
    Transform* a = child("Item_1", root);
    Transform* a1 = child("Item_2", a);
    Transform* b = child("Item_1", root);
    child("Item_3", b);
    Transform* c = child("Item_4", root);
    b->gameObject()->SetActive(false);

    // GetChildWith also tests the starting transform, whereas FindRecursive looks only below it.
    EXPECT_EQ(HierarchyExtensions::GetChildWith(root, "Root"), root);
    EXPECT_EQ(HierarchyExtensions::FindRecursive(root, "Root"), nullptr);
    EXPECT_EQ(HierarchyExtensions::FindRecursive(root, "Item_2"), a1);
    EXPECT_EQ(HierarchyExtensions::FindRecursive(nullptr, "Item_2"), nullptr);
    // The prefix is cut off and the repeated "1" is listed once. Going depth first puts "2" before
    // "4", although Item_4 is nearer the root.
    EXPECT_EQ(HierarchyExtensions::GetChildNames(root, "Item_", false),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    // With true, the inactive branch is skipped together with its child Item_3; "1" remains
    // because the first Item_1 is active.
    EXPECT_EQ(HierarchyExtensions::GetChildNames(root, "Item_", true), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(HierarchyExtensions::GetChildsWithName(root, "Item_1", false), (std::vector<Transform*>{a, b}));
    EXPECT_EQ(HierarchyExtensions::GetChildsWithName(root, "Item_1", true), (std::vector<Transform*>{a}));
    EXPECT_EQ(HierarchyExtensions::FindTransform(root->gameObject(), "Item_1/Item_2"), a1);
    EXPECT_EQ(HierarchyExtensions::FindGameObject(root->gameObject(), "Item_4"), c->gameObject());
    EXPECT_EQ((HierarchyExtensions::FindComponent<Transform>(root, "")), nullptr);
    EXPECT_EQ((HierarchyExtensions::FindComponent<Transform, GameObject>(nullptr, "Item_4")), nullptr);

    // Layer numbers wrap at 32, so 37 tests bit 5.
    EXPECT_TRUE(HierarchyExtensions::HasLayer(1 << 5, 37));
    HierarchyExtensions::SetLayerWithChildren(root->gameObject(), 7);
    EXPECT_EQ(a1->gameObject()->layer(), 7);
    // Inactive branches receive the layer too.
    EXPECT_EQ(b->GetChild(0)->gameObject()->layer(), 7);
    HierarchyExtensions::SetLayerWithChildren(static_cast<GameObject*>(nullptr), 3);
    EXPECT_TRUE(log().Contains("[SetLayerWithChildren] This object is null !"));
}

}  // namespace
