/*
 * Runs the interface for each frame: it scales canvases, rebuilds queued layouts, passes input to
 * the event system, builds the ordered draw list and calls the immediate-mode handlers. Components
 * register in lists of weak references, and these are walked in a fixed order because each stage
 * reads what the one before it computed. BuildDrawList also records what it visited, so the input
 * stage can reuse the order when DrawOrderUnchanged finds nothing different. Exceptions from event
 * processing, layout rebuilds and GUI handlers are logged, and the frame goes on.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IOnGUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

// Ignores null and items already listed, so registering twice is harmless. The search is linear
// and new items go to the end, which keeps registration order.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    if (item == nullptr) return;
    for (const Ref<T>& r : list) {
        if (r.get() == item) return;
    }
    list.emplace_back(item);
}

// Removes dead references along with the item, so each removal also tidies the list.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

// Counts the ancestors: 0 for a transform without a parent. The argument must not be null.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t != nullptr; t = t->parent()) ++d;
    return d;
}

// Axis-aligned box around the four corners, which for a rotated rectangle is larger than the
// rectangle itself.
Rect WorldBounds(const RectTransform* rt) {
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    // The far edge never falls below the near one, so rectangles that do not meet give an empty
    // result instead of a negative size: spans 0 to 10 and 20 to 30 give 20 to 20.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

UISystem::~UISystem() = default;

// ---- registries ----

int UISystem::AddCanvas(Canvas* canvas) {
    AddUnique(canvases_, canvas);
    MarkCanvasesChanged();
    MarkDrawOrderChanged();
    return nextCanvasOrder_++;
}
void UISystem::RemoveCanvas(Canvas* canvas) {
    RemoveItem(canvases_, canvas);
    MarkCanvasesChanged();
    MarkDrawOrderChanged();
}
void UISystem::AddScaler(CanvasScaler* scaler) { AddUnique(scalers_, scaler); }
void UISystem::RemoveScaler(CanvasScaler* scaler) { RemoveItem(scalers_, scaler); }
void UISystem::AddEventSystem(EventSystem* system) { AddUnique(eventSystems_, system); }
void UISystem::RemoveEventSystem(EventSystem* system) { RemoveItem(eventSystems_, system); }

// The first enabled system in the list wins, so the list order is the priority.
EventSystem* UISystem::currentEventSystem() const {
    for (const Ref<EventSystem>& e : eventSystems_) {
        if (EventSystem* s = e.get(); s != nullptr && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

void UISystem::SetCurrentEventSystem(EventSystem* system) {
    if (system == nullptr) return;
    // Removed first and inserted at the front, so the system gains priority without being listed
    // twice. It still has to be active and enabled to be picked.
    RemoveItem(eventSystems_, system);
    eventSystems_.insert(eventSystems_.begin(), Ref<EventSystem>(system));
}

void UISystem::AddRaycaster(GraphicRaycaster* raycaster) { AddUnique(raycasters_, raycaster); }
void UISystem::RemoveRaycaster(GraphicRaycaster* raycaster) { RemoveItem(raycasters_, raycaster); }
std::vector<GraphicRaycaster*> UISystem::raycasters() const {
    std::vector<GraphicRaycaster*> out;
    out.reserve(raycasters_.size());
    for (const Ref<GraphicRaycaster>& r : raycasters_) {
        if (GraphicRaycaster* g = r.get()) out.push_back(g);
    }
    return out;
}

GraphicRaycaster* UISystem::RaycasterFor(const Canvas* canvas) const {
    for (const Ref<GraphicRaycaster>& ref : raycasters_) {
        GraphicRaycaster* r = ref.get();
        if (r != nullptr && r->isActiveAndEnabled() && r->canvas() == canvas) return r;
    }
    return nullptr;
}

void UISystem::AddSelectable(Selectable* selectable) { AddUnique(selectables_, selectable); }
void UISystem::RemoveSelectable(Selectable* selectable) { RemoveItem(selectables_, selectable); }
void UISystem::AddLayoutGroup(LayoutGroup* group) { AddUnique(layoutGroups_, group); }
void UISystem::RemoveLayoutGroup(LayoutGroup* group) { RemoveItem(layoutGroups_, group); }

// Static entry for components that hold no UISystem; without a running engine or a UI system it
// does nothing. Only the per-canvas index becomes stale, not the drawing order.
void UISystem::MarkCurrentRaycastTargetsChanged() {
    if (!Engine::HasCurrent()) return;
    if (UISystem* ui = Engine::Current().FindSystem<UISystem>()) ui->targetsChanged_ = true;
}

void UISystem::MarkCurrentDrawOrderChanged() {
    if (!Engine::HasCurrent()) return;
    if (UISystem* ui = Engine::Current().FindSystem<UISystem>()) ui->MarkDrawOrderChanged();
}

// ---- frame ----

void UISystem::OnFrameStart() {
    UpdateCanvases();
    CheckLayoutGroups();
    RebuildLayout();
    if (EventSystem* es = currentEventSystem()) {
        // The raycasters read the drawing order.
        if (!DrawOrderUnchanged()) BuildDrawList(false);
        try {
            es->Process();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void UISystem::OnRender() {
    UpdateCanvases();
    CheckLayoutGroups();
    RebuildLayout();
    UpdateSelectables();
    // The list is rebuilt with meshes even if input already built one this frame, as handlers may
    // have changed the interface since.
    if (Engine::Current().drawsFrames()) BuildDrawList(true);
    RunGUI();
}

// Brings layout and draw list up to date at once, without running input, selectable states or GUI
// handlers.
void UISystem::ForceUpdate() {
    UpdateCanvases();
    CheckLayoutGroups();
    RebuildLayout();
    BuildDrawList(true);
}

void UISystem::UpdateCanvases() {
    // Scalers go first so that the canvases update their screen rectangles after the scale has
    // been applied.
    for (CanvasScaler* s : RegistrySnapshot(scalers_, scalerScratch_)) s->ApplyScale();
    for (Canvas* c : RegistrySnapshot(canvases_, canvasScratch_)) c->UpdateScreenRect();
}

void UISystem::CheckLayoutGroups() {
    for (LayoutGroup* g : RegistrySnapshot(layoutGroups_, layoutGroupScratch_)) g->CheckChildrenChanged();
}

void UISystem::UpdateSelectables() {
    for (Selectable* s : RegistrySnapshot(selectables_, selectableScratch_)) s->UpdateState();
}

// ---- layout ----

void UISystem::MarkLayoutRootForRebuild(RectTransform* root) {
    // Requests made while a rebuild is running are dropped, since a layout pass moves rectangles
    // itself and would otherwise queue its own roots again.
    if (root == nullptr || rebuildingLayout_) return;
    for (const Ref<RectTransform>& r : layoutQueue_) {
        if (r.get() == root) return;
    }
    layoutQueue_.emplace_back(root);
}

void UISystem::RebuildLayout() {
    if (layoutQueue_.empty() || rebuildingLayout_) return;
    std::vector<RectTransform*> roots;
    roots.reserve(layoutQueue_.size());
    for (const Ref<RectTransform>& r : layoutQueue_) {
        if (RectTransform* rt = r.get()) roots.push_back(rt);
    }
    // The queue is emptied before any rebuild; roots holds the live entries from here on.
    layoutQueue_.clear();
    // Parents first.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
    // Held as references because a rebuild may destroy another queued root; each one is resolved
    // again just before its turn.
    std::vector<Ref<RectTransform>> keep(roots.begin(), roots.end());
    rebuildingLayout_ = true;
    for (const Ref<RectTransform>& r : keep) {
        RectTransform* rt = r.get();
        if (rt == nullptr || !rt->gameObject()->activeInHierarchy()) continue;
        try {
            LayoutRebuilder::Rebuild(rt);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    rebuildingLayout_ = false;
}

void UISystem::RebuildLayoutRoot(RectTransform* root) {
    if (root == nullptr) return;
    // Remembers whether this call set the flag. A call nested in another rebuild must leave it set
    // for the outer one.
    const bool outer = !rebuildingLayout_;
    rebuildingLayout_ = true;
    try {
        LayoutRebuilder::Rebuild(root);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    if (outer) rebuildingLayout_ = false;
}

// ---- drawing order ----

void UISystem::BuildDrawList(bool withMeshes) {
    // A pass started from inside another (a graphic's mesh code forcing an
    // update) mixes what the two read: the next pass builds afresh.
    struct PassDepth {
        UISystem& ui;
        explicit PassDepth(UISystem& u) : ui(u) { ++ui.buildDepth_; }
        ~PassDepth() {
            // The flag is cleared near the start of a pass, so one set here by an inner pass
            // survives to the end of the outer pass.
            if (--ui.buildDepth_ > 0) ui.drawOrderChanged_ = true;
        }
    } depth(*this);
    // Graphics placed by the last pass lose their depth first, so those that are now hidden or
    // culled do not keep an old one.
    for (Graphic* g : RegistrySnapshot(placed_, placedScratch_)) g->canvasRenderer().SetAbsoluteDepth(-1);
    placed_.clear();
    // Cleared before the walk, so a change raised while graphics are visited still counts for the
    // next check.
    drawOrderChanged_ = false;
    visited_.clear();
    roots_.clear();
    clips_.clear();
    clipped_.clear();

    // A stretch of items sorted together: one per root canvas and one per nested canvas that
    // overrides sorting.
    struct Group {
        Canvas* sortingCanvas;
        int sortingOrder;
        std::vector<UIDrawItem> items;
    };
    std::vector<Group> groups;

    // State handed down the hierarchy. It is passed by value, so a branch can change it without
    // affecting its siblings. The group is an index because groups may grow and move its elements
    // during the walk.
    struct Context {
        Canvas* canvas;
        std::size_t group;
        float alpha;
        bool hasClip;
        Rect clip;
        std::vector<Ref<Mask>> masks;
    };

    std::vector<Graphic*> graphics;
    // Visits an object and its children in drawing order.
    auto visit = [&](auto&& self, Transform* t, Context ctx, bool isRoot) -> void {
        GameObject* go = t->gameObject();
        const bool active = go->activeInHierarchy();
        // Inactive objects are recorded too, with no children, so that activating one later shows
        // up as a difference.
        visited_.push_back({t, active ? t->children().size() : 0, go->componentCount(), active});
        if (!active) return;
        // One pass over the object's components (this runs for every interface
        // object every frame): its canvas, canvas groups, mask and graphics.
        Canvas* nested = nullptr;
        bool ignoreParents = false;
        float own = 1.0f;
        Mask* mask = nullptr;
        graphics.clear();
        go->ForEachComponent([&](Component& component) {
            if (auto* c = FastCast<Canvas>(&component)) {
                // The root canvas already has its group and context, so only canvases below it
                // count as nested.
                if (!isRoot && nested == nullptr && c->isActiveAndEnabled()) nested = c;
            } else if (auto* g = FastCast<CanvasGroup>(&component)) {
                // Canvas groups on the object count for its own graphics.
                if (g->enabled()) {
                    own *= g->alpha();
                    if (g->ignoreParentGroups()) ignoreParents = true;
                }
            } else if (auto* m = FastCast<Mask>(&component)) {
                if (mask == nullptr && m->MaskEnabled()) mask = m;
            } else if (auto* graphic = FastCast<Graphic>(&component)) {
                graphics.push_back(graphic);
            }
        });
        if (nested != nullptr) {
            ctx.canvas = nested;
            // A nested canvas without its own sorting still becomes the item's canvas, but its
            // graphics stay in the enclosing group.
            if (nested->overrideSorting()) {
                groups.push_back({nested, nested->sortingOrder(), {}});
                ctx.group = groups.size() - 1;
            }
        }
        // Under a parent alpha of 0.5, an own alpha of 0.5 gives 0.25, or 0.5 when the object
        // ignores parent groups.
        ctx.alpha = ignoreParents ? own : ctx.alpha * own;

        // Done before the children are visited, so one list serves every level.
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled() || g->rectTransform() == nullptr) continue;
            auto* maskable = FastCast<MaskableGraphic>(g);
            // Graphics that are not maskable types count as clipped; only a maskable one can opt
            // out.
            const bool clipped = maskable == nullptr || maskable->maskable();
            CanvasRenderer& cr = g->canvasRenderer();
            cr.SetInheritedAlpha(ctx.alpha);
            bool cull = false;
            if (clipped && ctx.hasClip) {
                cr.EnableRectClipping(ctx.clip);
                cull = !ctx.clip.Overlaps(WorldBounds(g->rectTransform()), true);
            } else {
                cr.DisableRectClipping();
            }
            cr.SetCull(cull);
            // Recorded before culled graphics are skipped, and also for those that opted out, so
            // that DrawOrderUnchanged notices when either answer changes.
            if (ctx.hasClip) clipped_.push_back({Ref<Graphic>(g), ctx.clip, clipped, cull});
            if (cull) continue;

            Group& group = groups[ctx.group];
            UIDrawItem item;
            item.graphic = Ref<Graphic>(g);
            item.canvas = Ref<Canvas>(ctx.canvas);
            item.sortingCanvas = Ref<Canvas>(group.sortingCanvas);
            item.sortingOrder = group.sortingOrder;
            // Position within the group, starting at 0. Culled graphics never get here, so the
            // numbers have no gaps.
            item.depth = static_cast<int>(group.items.size());
            Color tint = cr.GetColor();
            tint.a *= ctx.alpha;
            item.tint = tint;
            item.hasClipRect = clipped && ctx.hasClip;
            item.clipRect = ctx.clip;
            // The masks are those of the ancestors. A mask on this object is added after this
            // loop, so its own graphic is not masked by itself.
            if (clipped) item.masks = ctx.masks;
            if (mask != nullptr && mask->graphic() == g) {
                item.isMaskGraphic = true;
                item.writesColor = mask->showMaskGraphic();
            }
            if (auto* label = FastCast<TextLabel>(g)) item.label = Ref<TextLabel>(label);
            if (auto* image = FastCast<Image>(g)) item.sprite = image->activeSprite();
            item.material = g->material();
            if (withMeshes) {
                item.texture = g->mainTexture();
                const UIMesh& mesh = g->mesh();
                const Matrix4x4& m = g->rectTransform()->localToWorldMatrix();
                item.vertices = mesh.vertices;
                // Only the item's copy moves to world space; the graphic's mesh stays local and
                // can be reused.
                for (UIVertex& v : item.vertices) v.position = m.MultiplyPoint3x4(v.position);
                item.indices = mesh.indices;
            }
            group.items.push_back(std::move(item));
            placed_.emplace_back(g);
        }

        // Like the stencil mask, a rectangle mask affects only the children: the object's own
        // graphics were handled above with the outer clip.
        if (RectMask2D* rm = go->GetComponent<RectMask2D>(); rm != nullptr && rm->isActiveAndEnabled()) {
            const Rect r = rm->worldClipRect();
            clips_.push_back({Ref<RectMask2D>(rm), r});
            // Nested masks can only shrink the area, as each one is cut down to what the outer
            // ones leave.
            ctx.clip = ctx.hasClip ? Intersect(ctx.clip, r) : r;
            ctx.hasClip = true;
        }
        if (mask != nullptr) ctx.masks.emplace_back(mask);
        // A copy, so the loop stays valid if code run during the visit changes the child list.
        const std::vector<Transform*> children = t->children();
        for (Transform* c : children) self(self, c, ctx, false);
    };

    std::vector<Canvas*> roots;
    for (Canvas* c : RegistrySnapshot(canvases_, canvasScratch_)) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    // Canvases with equal render order keep the order in which they are listed.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->renderOrder() < b->renderOrder(); });
    for (Canvas* root : roots) {
        roots_.emplace_back(root);
        groups.push_back({root, root->sortingOrder(), {}});
        Context ctx{root, groups.size() - 1, 1.0f, false, Rect(), {}};
        visit(visit, root->transform(), ctx, true);
    }
    // Stable, so groups of equal sorting order stay in visiting order and a nested canvas is drawn
    // after its parent's group.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.sortingOrder < b.sortingOrder; });

    drawList_.clear();
    for (Group& g : groups) {
        for (UIDrawItem& item : g.items) {
            // The depth counts within a group, so graphics of different groups can share the same
            // number.
            if (Graphic* gr = item.graphic.get()) gr->canvasRenderer().SetAbsoluteDepth(item.depth);
            drawList_.push_back(std::move(item));
        }
    }
    IndexByCanvas();
}

// Groups the positions of raycast targets in drawList_ by canvas, keeping drawing order within
// each. Entries in use form the front of canvasItems_ and the rest have a null canvas; they are
// cleared rather than erased so their vectors keep their memory.
void UISystem::IndexByCanvas() const {
    targetsChanged_ = false;
    for (CanvasItems& c : canvasItems_) {
        c.canvas = nullptr;
        c.items.clear();
    }
    std::size_t used = 0;
    for (std::size_t i = 0; i < drawList_.size(); ++i) {
        const Graphic* g = drawList_[i].graphic.get();
        if (g == nullptr || !g->raycastTarget()) continue;
        const Canvas* canvas = drawList_[i].canvas.get();
        std::size_t k = 0;
        while (k < used && canvasItems_[k].canvas != canvas) ++k;
        if (k == used) {
            if (used == canvasItems_.size()) canvasItems_.emplace_back();
            canvasItems_[used++].canvas = canvas;
        }
        canvasItems_[k].items.push_back(static_cast<std::uint32_t>(i));
    }
}

// The span points into canvasItems_, so it is valid only until the next indexing. A stale index is
// renewed here first, which picks up changed raycast flags without a new draw list.
std::span<const std::uint32_t> UISystem::raycastTargetsOf(const Canvas* canvas) const {
    if (canvas == nullptr) return {};
    if (targetsChanged_) IndexByCanvas();
    for (const CanvasItems& c : canvasItems_) {
        if (c.canvas == canvas) return c.items;
        // Entries in use come first, so the first null canvas ends the search.
        if (c.canvas == nullptr) break;
    }
    return {};
}

// Repeats the walk of BuildDrawList, parent before children, and compares each object with the
// next record; next moves through visited_ across the whole recursion. With records A, B, C for A
// and its two children, swapping the children fails at the second record.
bool UISystem::VisitUnchanged(const Transform* t, std::size_t& next) const {
    if (next >= visited_.size()) return false;
    const Visited& v = visited_[next++];
    const GameObject* go = t->gameObject();
    const bool active = go->activeInHierarchy();
    if (v.transform != t || v.active != active || v.components != go->componentCount()) return false;
    // The build did not go below inactive objects either, so there are no records for their
    // children.
    if (!active) return true;
    const std::vector<Transform*>& children = t->children();
    if (children.size() != v.children) return false;
    for (const Transform* c : children) {
        if (!VisitUnchanged(c, next)) return false;
    }
    return true;
}

bool UISystem::DrawOrderUnchanged() const {
    if (drawOrderChanged_) return false;
    // The same objects in the same order, each as active and with as many components.
    std::size_t next = 0;
    for (const Ref<Canvas>& r : roots_) {
        const Canvas* root = r.get();
        if (root == nullptr || !VisitUnchanged(root->transform(), next)) return false;
    }
    // Leftover records mean the earlier walk saw more objects than this one.
    if (next != visited_.size()) return false;
    // The rectangle masks cut the same areas and cull the same graphics.
    for (const Clip& c : clips_) {
        const RectMask2D* m = c.mask.get();
        if (m == nullptr || !m->isActiveAndEnabled() || !(m->worldClipRect() == c.rect)) return false;
    }
    for (const Clipped& c : clipped_) {
        Graphic* g = c.graphic.get();
        if (g == nullptr || g->rectTransform() == nullptr) return false;
        auto* maskable = FastCast<MaskableGraphic>(g);
        const bool clipped = maskable == nullptr || maskable->maskable();
        // A changed maskable setting alters the item's clipping even when its rectangle has not
        // moved.
        if (clipped != c.clipped) return false;
        // Culled means no overlap, so equal values show a flip: a culled graphic that now
        // overlaps, or a drawn one that no longer does.
        if (clipped && c.clip.Overlaps(WorldBounds(g->rectTransform()), true) == c.culled) return false;
    }
    return true;
}

// ---- immediate mode ----

void UISystem::RunGUI() {
    // Labels and colours start fresh each pass, even with no handlers, so nothing from the last
    // frame remains.
    guiLabels_.clear();
    guiColor_ = Color::white();
    guiContentColor_ = Color::white();
    // Avoids scanning every object of the engine when no handler is counted.
    if (guiHandlers_ == 0) return;
    // Handlers are collected before any runs, because OnGUI may create, destroy or disable
    // objects. Each is checked again before its call, and one created during the pass waits for
    // the next.
    std::vector<Ref<Behaviour>> handlers;
    for (GameObject* go : Engine::Current().objects().All()) {
        if (!go->activeInHierarchy()) continue;
        for (Component* c : go->components()) {
            if (dynamic_cast<IOnGUI*>(c) == nullptr) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && b->isActiveAndEnabled()) handlers.emplace_back(b);
        }
    }
    inGUIPass_ = true;
    for (const Ref<Behaviour>& h : handlers) {
        Behaviour* b = h.get();
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        try {
            dynamic_cast<IOnGUI*>(b)->OnGUI();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    inGUIPass_ = false;
}

}  // namespace engine
