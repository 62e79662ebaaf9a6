/*
 * Opens an SDL window with an OpenGL context and connects it to the engine. Open builds the parts
 * in order of need: SDL video, window, context, GlBackend, fonts. UpdateScreenSize copies the
 * drawable size, refresh rate and density to Screen and UIScreen, and PumpEvents turns SDL events
 * into InputFeed calls, in pixels from the bottom-left. Both share the size and scale kept in
 * Impl, so a resize must be handled before later pointer positions are converted. A frame loop
 * calls PumpEvents, draws, then calls Present.
 */
#include "engine/platform/sdl/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/FontRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of the range, so 'c'
// is KeyCode::A + 2; this relies on both enumerations keeping those ranges consecutive. SDL
// keycodes follow the keyboard layout, not the key's place. Keys without a match give None, which
// PumpEvents skips.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        // The keypad's Enter is reported as Return, so the two cannot be told apart later.
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and middle
// as 2, so subtracting one would swap them. Other buttons give -1, which PumpEvents ignores.
int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

}  // namespace

// Holds whatever Open has built so far, so an early return there cleans up through the destructor.
// Create it only after SDL_InitSubSystem has succeeded, because the destructor always gives that
// start back.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlBackend> backend;
    std::unique_ptr<FontRenderer> fonts;
    int width = 1, height = 1;  // drawable pixels
    float scaleX = 1.0f, scaleY = 1.0f;  // drawable pixels per window point
    // SDL's finger ids can be any 64-bit number; this maps those now on the screen to small ones
    // counted from 0.
    std::unordered_map<SDL_FingerID, int> fingers;
    int nextFinger = 0;

    ~Impl() {
        // The fonts and the backend go first, while the OpenGL context still exists, and the
        // context goes before its window.
        fonts.reset();
        backend.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Window::~Window() = default;

// Looks only at the environment and does not try to connect, so Open can still fail after a true
// result. A variable that is set but empty does not count.
bool Window::HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    // Stops SDL from making touch events out of the mouse and mouse events out of touches, which
    // would report one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keeps SDL from asking an X11 desktop to switch its compositor off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start video: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // These attributes take effect when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) {
        error = std::string("SDL could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // -1 asks for adaptive sync, which swaps at once when a frame is late. Drivers without it
    // refuse, and plain vsync is used.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    impl->backend = std::make_unique<GlBackend>();
    // Needs the context made current above. The backend fills in error itself.
    if (!impl->backend->Initialize(error)) return nullptr;
    // A missing font does not fail the opening: FontRenderer logs it, and the window runs without
    // drawn text.
    impl->fonts = std::make_unique<FontRenderer>();
    // Lets SDL send the SDL_TEXTINPUT events that PumpEvents passes on as typed text.
    SDL_StartTextInput();
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    // The drawable can differ from the size asked for, so it is measured before the caller gets
    // the window.
    window->UpdateScreenSize();
    return window;
}

void Window::UpdateScreenSize() {
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(impl_->window, &w, &h);
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    impl_->width = std::max(1, pw);
    impl_->height = std::max(1, ph);
    // On a high-density display, a window of 800 x 600 points may have 1600 x 1200 pixels, which
    // makes both scales 2. The lower bound of 1 keeps the division from meeting a zero size.
    impl_->scaleX = static_cast<float>(impl_->width) / static_cast<float>(std::max(1, w));
    impl_->scaleY = static_cast<float>(impl_->height) / static_cast<float>(std::max(1, h));
    SDL_DisplayMode mode{};
    // Stays 0, meaning unknown, when SDL cannot tell the display mode.
    int refresh = 0;
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0) refresh = mode.refresh_rate;
    Screen::SetCurrentResolution({impl_->width, impl_->height, refresh});
    UIScreen::SetSize(impl_->width, impl_->height);
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    // If SDL does not know the density, the value set before stays. Otherwise it is scaled like
    // the pixels: 96 at scale 2 becomes 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
        Screen::SetDpi(ddpi * impl_->scaleX);
        UIScreen::SetDpi(ddpi * impl_->scaleX);
    }
}

bool Window::PumpEvents() {
    InputFeed& feed = Input::Feed();
    // Turns window points from the top-left into pixels from the bottom-left: with height 1200 and
    // scale 2, y 100 becomes 1200 - 200 = 1000. It reads the size at each call, so a resize
    // earlier in the same queue already counts.
    auto toPixels = [this](float x, float y) {
        return Vector2(x * impl_->scaleX, static_cast<float>(impl_->height) - y * impl_->scaleY);
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Closing only clears the flag; the rest of the queue is still handled, so no release
            // or text event is lost.
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateScreenSize();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    open = false;
                }
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL derives from a touch are skipped, as the finger events
                // below already cover them.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                feed.SetPointerPosition(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int button = ToButton(e.button.button);
                if (button < 0) break;
                // The position goes first so that the press or release happens where the button
                // event was, even if no motion event came before it.
                feed.SetPointerPosition(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    feed.PressPointer(button);
                } else {
                    feed.ReleasePointer(button);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                feed.Scroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window from the top-left, so they need the
                // pixel size but not the scale. At 720 x 1280, (0.5, 0.25) becomes (360, 960).
                Vector2 p(e.tfinger.x * static_cast<float>(impl_->width),
                          (1.0f - e.tfinger.y) * static_cast<float>(impl_->height));
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    int id = impl_->nextFinger++;
                    impl_->fingers[e.tfinger.fingerId] = id;
                    // Numbers are not reused while any finger is down: with 0 and 1 on the screen,
                    // lifting 0 and touching again gives 2.
                    feed.BeginTouch(id, p);
                } else if (it != impl_->fingers.end()) {
                    if (e.type == SDL_FINGERMOTION) {
                        feed.MoveTouch(it->second, p);
                    } else {
                        // Lifting may bring a new position, so the touch is moved there before it
                        // ends.
                        feed.MoveTouch(it->second, p);
                        feed.EndTouch(it->second);
                        impl_->fingers.erase(it);
                    }
                }
                // Once the last finger is up, counting starts at 0 again.
                if (impl_->fingers.empty()) impl_->nextFinger = 0;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key makes SDL repeat the key-down event, and only the first counts as a
                // press. Repeated characters still arrive as text input.
                if (e.key.repeat) break;
                KeyCode key = ToKeyCode(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) {
                    feed.PressKey(key);
                } else {
                    feed.ReleaseKey(key);
                }
                break;
            }
            case SDL_TEXTINPUT: feed.TypeText(e.text.text); break;
            default: break;
        }
    }
    return open;
}

// Shows the frame drawn in the back buffer. With vsync on, this is where the loop may wait for the
// display.
void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

int Window::drawableWidth() const { return impl_->width; }
int Window::drawableHeight() const { return impl_->height; }
const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running; callers get a printable word instead.
    return d ? d : "none";
}
// The reference is valid only as long as the window lives. Open returns no window without a
// backend.
GlBackend& Window::backend() { return *impl_->backend; }

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    PngCodec::Image image;
    image.width = impl_->width;
    image.height = impl_->height;
    std::vector<Color32> pixels;
    // Reads the whole drawable, in pixels and not window points, so on a high-density display the
    // picture is larger than the window's nominal size.
    if (!impl_->backend->ReadPixels(nullptr, 0, 0, image.width, image.height, pixels)) {
        error = "the frame could not be read back";
        return false;
    }
    image.rgba.resize(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        image.rgba[i * 4] = pixels[i].r;
        image.rgba[i * 4 + 1] = pixels[i].g;
        image.rgba[i * 4 + 2] = pixels[i].b;
        // Alpha left over from blending would make parts of the picture see-through, so every
        // pixel is written as opaque. Rows stay in the order ReadPixels gave them.
        image.rgba[i * 4 + 3] = 255;
    }
    return PngCodec::EncodeFile(image, file, error);
}

}  // namespace engine
