/*
 * Turns the program's arguments into a GalleryOptions and a Result that tells the caller how to go
 * on. Parse takes one flag at a time and stops at the first error; rules that join two flags wait
 * until the loop is done. Both Parse and Usage read the page registry, so the pages must be
 * registered first.
 */
#include "gallery/GalleryOptions.h"

#include <string_view>

#include "engine/platform/CommandLine.h"
#include "gallery/Page.h"

namespace gallery {

// The limits and the default size are written into the text by hand; change them together with the
// constants and defaults in the class.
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
    // Drops values from an earlier call. After an error, the fields read before the bad flag stay
    // set.
    out = GalleryOptions();
    bool list = false;
    engine::CommandLine line(argc, argv);
    auto failed = [&] {
        error = line.error();
        return Result::Error;
    };
    while (line.Next()) {
        const std::string_view flag = line.flag();
        if (flag == "--page") {
            if (!line.Text(out.page)) return failed();
            if (Pages::IndexOf(out.page) < 0) {
                line.Bad(out.page, "the pages are " + Pages::Names());
                return failed();
            }
        } else if (flag == "--frames") {
            // Read into a local so that frames stays unset unless a valid number was given.
            std::int64_t n = 0;
            if (!line.Integer(MIN_FRAMES, MAX_FRAMES, n)) return failed();
            out.frames = n;
        } else if (flag == "--screenshot") {
            if (!line.Text(out.screenshot)) return failed();
        } else if (flag == "--size") {
            if (!line.Size(MIN_SIZE, MAX_SIZE, out.width, out.height)) return failed();
        } else if (flag == "--assets") {
            if (!line.Text(out.assets)) return failed();
        } else if (flag == "--list") {
            // Only noted here, so mistakes in later flags are still reported; --help returns at
            // once and leaves later flags unread.
            list = true;
        } else if (flag == "--help" || flag == "-h") {
            return Result::Help;
        } else {
            line.Unknown();
            return failed();
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (!out.screenshot.empty() && !out.frames) {
        error = "--screenshot needs --frames (the frame to save is the last one)";
        return Result::Error;
    }
    return list ? Result::List : Result::Run;
}

}  // namespace gallery
