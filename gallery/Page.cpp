/*
 * Holds the registry of pages, sorted by name and without duplicates. GALLERY_PAGE fills it
 * through Add while static objects are initialised, and the gallery reads it afterwards. An
 * insertion shifts the pages behind it and may move the storage, so indices and references hold
 * only while nothing more is added.
 */
#include "gallery/Page.h"

#include <algorithm>
#include <cstdio>

namespace gallery {

// A local static is made on first use, so pages can register from any source file, whatever order
// their initialisers run in.
std::vector<Page>& Pages::Storage() {
    static std::vector<Page> pages;
    return pages;
}

bool Pages::IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '-' || name.back() == '-') return false;
    char previous = '\0';
    for (char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // A hyphen may only follow a letter or digit: "keyed-transformer" passes, "a--b" does not.
        if (!word && !(c == '-' && previous != '-')) return false;
        previous = c;
    }
    return true;
}

bool Pages::Add(Page page) {
    // Runs before main: a bad registration is a programming error, said on stderr.
    if (!IsValidName(page.name) || !page.build) {
        std::fprintf(stderr, "gallery: page '%s' not added: its name must be lower case words joined by hyphens "
                             "and it needs a build function\n", page.name.c_str());
        return false;
    }
    if (IndexOf(page.name) >= 0) {
        std::fprintf(stderr, "gallery: page '%s' not added: the name is taken\n", page.name.c_str());
        return false;
    }
    std::vector<Page>& pages = Storage();
    // Finds the first name not less than the new one; inserting there keeps the order without
    // sorting again.
    auto at = std::lower_bound(pages.begin(), pages.end(), page.name,
                               [](const Page& p, const std::string& n) { return p.name < n; });
    pages.insert(at, std::move(page));
    return true;
}

const std::vector<Page>& Pages::All() { return Storage(); }

int Pages::IndexOf(const std::string& name) {
    const std::vector<Page>& pages = Storage();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string Pages::Names() {
    std::string out;
    for (const Page& p : Storage()) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out;
}

}  // namespace gallery
