// ringaway_gallery: the kit's pages, in a window or drawn offscreen into a
// screenshot (SDL_VIDEODRIVER=offscreen ... --frames N --screenshot FILE.png).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DataPath.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "gallery/Gallery.h"
#include "gallery/GalleryOptions.h"
#include "gallery/Page.h"

using namespace engine;
using gallery::GalleryOptions;

namespace {

// Turns the command line into either a printed answer or a running gallery. main deals with help,
// the page list and errors itself, and only a real run reaches Run. There the process-wide
// settings (asset root, data path, video driver, log sink) come first, then the engine, then the
// window, whose backend is lent to the render system until the loop ends. Each pass pumps events,
// ticks the engine, takes the screenshot if it is due and presents. The exit code is 0 on success,
// 1 when a run fails and 2 for a bad command line.
int Run(const GalleryOptions& options) {
    if (!options.assets.empty()) Resources::SetRoot(options.assets);
    // What the pages keep (the cheat console's statuses) stays apart from the game's files.
    DataPath::Set(DataPath::Get() / "gallery");
    if (!Window::HasDisplay()) {
        if (options.screenshot.empty()) {
            std::fprintf(stderr, "ringaway_gallery: no display (for a screenshot without one: --frames N "
                                 "--screenshot FILE.png)\n");
            return 1;
        }
        // SDL picks its driver from this variable, so it must be set before the window opens; the
        // getenv below reads it back to keep the window hidden.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    Debug::SetSink([](LogType type, std::string_view message) {
        if (type == LogType::Log) return;
        // A string_view need not end in a null byte, so its length goes in as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", Debug::TypeName(type), static_cast<int>(message.size()), message.data());
    });

    Engine engine;
    Window::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.title = "Ringaway kit gallery";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    wo.hidden = driver != nullptr && std::string_view(driver) == "offscreen";
    // A counted run steps a fixed frame time, so its pictures repeat.
    const bool fixedStep = options.frames.has_value();
    wo.vsync = !fixedStep;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "ringaway_gallery: %s\n", error.c_str());
        return 1;
    }
    engine.GetSystem<RenderSystem>().SetBackend(&window->backend());

    gallery::Gallery* frame = gallery::Gallery::Create();
    frame->Show(options.page.empty() ? 0 : gallery::Pages::IndexOf(options.page));

    using Clock = std::chrono::steady_clock;
    int exitCode = 0;
    bool saved = false;
    // -1 stands for no limit. With --frames 3 the loop runs i = 0, 1, 2 and the screenshot is due
    // at i = 2.
    const std::int64_t frames = options.frames.value_or(-1);
    auto last = Clock::now();
    for (std::int64_t i = 0; frames < 0 || i < frames; ++i) {
        if (!window->PumpEvents()) break;
        const auto now = Clock::now();
        const double dt = fixedStep ? GalleryOptions::FRAME_TIME : std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Tick(dt);
        // Comes before Present, since a buffer swap may leave the drawn image undefined.
        if (!options.screenshot.empty() && i == frames - 1) {
            if (window->SaveScreenshot(options.screenshot, error)) {
                saved = true;
                std::printf("screenshot: %s (%d x %d, page %s)\n", options.screenshot.c_str(),
                            window->drawableWidth(), window->drawableHeight(),
                            gallery::Pages::All()[static_cast<std::size_t>(frame->current())].name.c_str());
            } else {
                std::fprintf(stderr, "ringaway_gallery: screenshot %s: %s\n", options.screenshot.c_str(),
                             error.c_str());
                exitCode = 1;
            }
        }
        window->Present();
        if (Input::GetKeyDown(KeyCode::Escape) || Application::isQuitting()) break;
    }
    // Covers a loop that ended before the last counted frame; a failed save has already printed
    // its message and set exitCode.
    if (!options.screenshot.empty() && !saved && exitCode == 0) {
        std::fprintf(stderr, "ringaway_gallery: the window closed before the frame of the screenshot %s\n",
                     options.screenshot.c_str());
        exitCode = 1;
    }
    // The window is declared after the engine and so is destroyed first; without this the render
    // system would still point at the window's backend.
    engine.GetSystem<RenderSystem>().SetBackend(nullptr);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    GalleryOptions options;
    std::string error;
    switch (GalleryOptions::Parse(argc, argv, options, error)) {
        case GalleryOptions::Result::Help:
            std::fputs(GalleryOptions::Usage().c_str(), stdout);
            return 0;
        case GalleryOptions::Result::List:
            for (const gallery::Page& page : gallery::Pages::All()) std::printf("%s\n", page.name.c_str());
            return 0;
        case GalleryOptions::Result::Error:
            std::fprintf(stderr, "ringaway_gallery: %s\n%s", error.c_str(), GalleryOptions::Usage().c_str());
            return 2;
        case GalleryOptions::Result::Run: break;
    }
    // Run shows page 0 by default and indexes the page list, so the list must not be empty.
    if (gallery::Pages::All().empty()) {
        std::fprintf(stderr, "ringaway_gallery: no pages\n");
        return 1;
    }
    return Run(options);
}
