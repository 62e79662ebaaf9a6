#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gallery {

class PageBuilder;

// One page of the gallery: a scene built from the kit's components.
// To add a page: one file gallery/pages/NamePage.cpp with a function
// void Build(gallery::PageBuilder&) and, at its end, GALLERY_PAGE("name",
// "Title", "One line", Build); nothing else to edit (see gallery/README.md).
struct Page {
    // Lower case, words joined by hyphens ("easing", "keyed-transformer").
    std::string name;
    // The heading and the line under it.
    std::string title;
    std::string blurb;
    std::function<void(PageBuilder&)> build;
};

class Pages {
public:
    // False (and not added) for a malformed or taken name.
    static bool Add(Page page);
    // Sorted by name.
    static const std::vector<Page>& All();
    // The index in All(), or -1.
    static int IndexOf(const std::string& name);
    // "camera, easing, tweens".
    static std::string Names();
    // Lower-case letters and digits in words joined by single hyphens.
    static bool IsValidName(const std::string& name);

private:
    static std::vector<Page>& Storage();
};

}  // namespace gallery

#define GALLERY_PAGE_CAT_INNER(a, b) a##b
#define GALLERY_PAGE_CAT(a, b) GALLERY_PAGE_CAT_INNER(a, b)

// At the end of a page's file: GALLERY_PAGE("easing", "Easing", "All 21 curves", BuildEasing)
#define GALLERY_PAGE(name, title, blurb, build)                                          \
    namespace {                                                                          \
    [[maybe_unused]] const bool GALLERY_PAGE_CAT(gallery_page_, __LINE__) =              \
        ::gallery::Pages::Add(::gallery::Page{name, title, blurb, build});               \
    }
