/*
 * Sets up screen and input for a UI test, builds small trees of UI objects and plays a mouse over
 * them. MakeWith goes through MakeBox, which goes through MakeRect, so rectangles other than the
 * canvas get their geometry in one place. The pointer helpers write to the input feed and then
 * tick, so a test can check results as soon as they return. Screen size and input are static state
 * shared by the whole process, which is why both constructor and destructor set them.
 */
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "support/TestWorld.h"

namespace ui_test {

// A running engine with a 720 x 1280 screen and helpers to build UI trees and
// drive the pointer.
class UiFixture : public testing_support::TestWorld {
protected:
    explicit UiFixture(double frameTime = 0.02) : TestWorld(frameTime) {
        engine::UIScreen::SetSize(720, 1280);
        engine::Input::SetSimulateMouseWithTouches(true);
        engine::Input::Feed().SetTouchSupported(false);
    }
    // The screen and the input feed outlive the fixture, so a resized screen or a button still
    // held would otherwise reach the next test.
    ~UiFixture() override {
        engine::UIScreen::SetSize(720, 1280);
        engine::Input::Feed().SetTouchSupported(false);
        engine::Input::Feed().Clear();
    }

    // An overlay canvas with a scaler (ScaleWithScreenSize, 720 x 1280) and a raycaster.
    engine::RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, bool raycaster = true) {
        engine::GameObject* go = Make(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        go->AddComponent<engine::CanvasScaler>();
        if (raycaster) go->AddComponent<engine::GraphicRaycaster>();
        return rt;
    }

    engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                    engine::Vector2 size) {
        engine::GameObject* go = Make(name);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Parented before the geometry is set, so the anchors and offsets below are given against
        // the final parent. A null parent leaves the object unparented.
        if (parent != nullptr) rt->SetParent(parent, false);
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    // A centred rectangle of the given size at an anchored position.
    engine::RectTransform* MakeBox(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                   engine::Vector2 size) {
        // With anchors and pivot at the centre, size 100 x 40 at (0, 0) in a 720 x 1280 parent
        // covers x 310 to 410 and y 620 to 660.
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    template <class T>
    T* MakeWith(const std::string& name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size) {
        // The rectangle has its final geometry before T is added to the same object.
        engine::RectTransform* rt = MakeBox(name, parent, position, size);
        return rt->gameObject()->AddComponent<T>();
    }

    engine::EventSystem* MakeEventSystem() { return Make("EventSystem")->AddComponent<engine::EventSystem>(); }

    static engine::Rect WorldRect(const engine::RectTransform* rt) {
        std::array<engine::Vector3, 4> c;
        rt->GetWorldCorners(c);
        // Corners 0 and 2 are diagonal opposites taken as minimum and maximum, which fits only a
        // rectangle that is not rotated.
        return engine::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    // Pointer helpers: each applies in the next frame and ticks it.
    void PointerTo(engine::Vector2 p) {
        engine::Input::Feed().SetPointerPosition(p);
        Tick();
    }
    // The button stays down until Release, so PointerTo calls in between make a drag.
    void Press(engine::Vector2 p) {
        engine::Input::Feed().SetPointerPosition(p);
        engine::Input::Feed().PressPointer(0);
        Tick();
    }
    void Release() {
        engine::Input::Feed().ReleasePointer(0);
        Tick();
    }
    // Takes two ticks, with press and release in separate frames.
    void Click(engine::Vector2 p) {
        Press(p);
        Release();
    }
};

}  // namespace ui_test
