/*
 * Keeps contributors in one process-wide list sorted by draw order, joined on construction and
 * left on destruction.
 */
#include "engine/render/DrawContributor.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first use, so static contributors in other files can register during start-up.
std::vector<DrawContributor*>& Registered() {
    static std::vector<DrawContributor*> list;
    return list;
}

}  // namespace

DrawContributor::DrawContributor(int order) : order_(order) {
    std::vector<DrawContributor*>& list = Registered();
    // Lands after equal orders: a second 100 goes between 100 and 200.
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const DrawContributor* c) { return o < c->drawOrder(); });
    list.insert(pos, this);
}

DrawContributor::~DrawContributor() { std::erase(Registered(), this); }

void DrawContributor::AddToView(const Camera&, RenderView&, RenderStats&) {}
void DrawContributor::AddToOverlay(OverlayView&, RenderStats&) {}

const std::vector<DrawContributor*>& DrawContributor::All() { return Registered(); }

}  // namespace engine
