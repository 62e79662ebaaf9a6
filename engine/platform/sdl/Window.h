#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class GlBackend;

// The program's window: SDL2 with an OpenGL 3.3 core context, resizable,
// high-DPI aware, with vsync when asked. PumpEvents feeds mouse, touch,
// keyboard and text into Input::Feed() (pixels of the drawable, y up) and
// keeps Screen (and the UI's screen size) at the drawable's size. Works with
// any SDL video driver, the offscreen one included (for screenshots without
// a display).
class Window {
public:
    struct Options {
        int width = 450;  // window size in points
        int height = 800;
        std::string title = "Ringaway";
        bool hidden = false;
        bool vsync = true;
    };

    // nullptr and `error` when SDL, the window or the context cannot be made.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the window was asked to close.
    bool PumpEvents();
    // Shows the drawn frame.
    void Present();

    int drawableWidth() const;
    int drawableHeight() const;
    const char* videoDriver() const;
    // The renderer (installed into the current engine's RenderSystem by the caller).
    GlBackend& backend();

    // Writes the last drawn frame (before Present) as a PNG. False and `error` on failure.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Whether a display is reachable: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
    static bool HasDisplay();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void UpdateScreenSize();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
