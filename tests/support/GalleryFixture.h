#pragma once
// The gallery's frame at 960 x 600 without a window, and clicks through the
// real input queue.

#include <array>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "gallery/Gallery.h"
#include "support/TestWorld.h"

namespace testing_support {

class GalleryFixture : public TestWorld {
protected:
    GalleryFixture() : TestWorld(1.0 / 60.0) {
        engine::Screen::SetSize(960, 600);
        engine::UIScreen::SetSize(960, 600);
        frame = gallery::Gallery::Create();
    }

    static engine::Vector3 Centre(engine::GameObject* go) {
        std::array<engine::Vector3, 4> corners;
        dynamic_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }

    // Pointer to `at`, a frame, press, a frame, release, then `framesAfter` frames.
    void ClickAt(const engine::Vector3& at, int framesAfter = 2) {
        engine::Input::Feed().SetPointerPosition({at.x, at.y});
        Tick();
        engine::Input::Feed().PressPointer();
        Tick();
        engine::Input::Feed().ReleasePointer();
        Tick(framesAfter);
    }

    gallery::Gallery* frame = nullptr;
};

}  // namespace testing_support
