/*
 * Holds one non-owning atlas pointer; clear it with SetCurrent(nullptr) before destroying the
 * installed atlas.
 */
#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {
GlyphAtlas*& Current() {
    static GlyphAtlas* atlas = nullptr;
    return atlas;
}
}  // namespace

GlyphAtlas* GlyphAtlas::current() { return Current(); }
void GlyphAtlas::SetCurrent(GlyphAtlas* atlas) { Current() = atlas; }

}  // namespace engine
