#include "gallery/GalleryOptions.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "gallery/Page.h"

namespace gallery {

namespace {

bool ParseInteger(std::string_view text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::string GalleryOptions::Usage() {
    return "usage: ringaway_gallery [options]\n"
           "  --page NAME          the page to open (" + Pages::Names() + ")\n"
           "  --frames N           frames to run at 60 per second, then end, 1 to 1000000000\n"
           "  --screenshot FILE    save the last frame as PNG (needs --frames)\n"
           "  --size WxH           window size, 16 to 8192 each (960x600 by default)\n"
           "  --assets DIR         folder of the assets (fonts)\n"
           "  --list               print the page names, one a line\n"
           "  --help               this text\n"
           "In the window: the arrow keys or a click on the list switch pages, Escape quits.\n"
           "A bad value ends the program with status 2.\n";
}

GalleryOptions::Result GalleryOptions::Parse(int argc, const char* const* argv, GalleryOptions& out,
                                             std::string& error) {
    out = GalleryOptions();
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        auto value = [&](std::string_view& text) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            text = argv[++i];
            if (text.empty()) {
                error = std::string(flag) + " needs a value that is not empty";
                return false;
            }
            return true;
        };
        auto bad = [&](std::string_view text, const std::string& what) {
            error = "bad value " + Quoted(text) + " for " + std::string(flag) + ": " + what;
            return Result::Error;
        };
        std::string_view text;
        if (flag == "--page") {
            if (!value(text)) return Result::Error;
            if (Pages::IndexOf(std::string(text)) < 0) return bad(text, "the pages are " + Pages::Names());
            out.page = std::string(text);
        } else if (flag == "--frames") {
            if (!value(text)) return Result::Error;
            std::int64_t n = 0;
            if (!ParseInteger(text, n) || n < MIN_FRAMES || n > MAX_FRAMES) {
                return bad(text, "a whole number from " + std::to_string(MIN_FRAMES) + " to " +
                                     std::to_string(MAX_FRAMES));
            }
            out.frames = n;
        } else if (flag == "--screenshot") {
            if (!value(text)) return Result::Error;
            out.screenshot = std::string(text);
        } else if (flag == "--size") {
            if (!value(text)) return Result::Error;
            const std::size_t x = text.find('x');
            std::int64_t w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInteger(text.substr(0, x), w) ||
                !ParseInteger(text.substr(x + 1), h) || w < MIN_SIZE || w > MAX_SIZE || h < MIN_SIZE ||
                h > MAX_SIZE) {
                return bad(text, "WIDTHxHEIGHT, each a whole number from " + std::to_string(MIN_SIZE) + " to " +
                                     std::to_string(MAX_SIZE));
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (flag == "--assets") {
            if (!value(text)) return Result::Error;
            out.assets = std::string(text);
        } else if (flag == "--list") {
            list = true;
        } else if (flag == "--help" || flag == "-h") {
            return Result::Help;
        } else {
            error = "unknown option " + Quoted(flag);
            return Result::Error;
        }
    }
    if (!out.screenshot.empty() && !out.frames) {
        error = "--screenshot needs --frames (the frame to save is the last one)";
        return Result::Error;
    }
    return list ? Result::List : Result::Run;
}

}  // namespace gallery
