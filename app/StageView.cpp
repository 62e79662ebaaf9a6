/*
 * Adds a round's marks to the frame without touching the scene's objects. AddToView calls Survey
 * to rebuild the lists of figures, houses and bushes when the active scene's handle changes, then
 * edits mesh instances through ViewInstances and paints the marks through MarkPainter.
 * AddToOverlay draws the red edge from chased_, which AddToView sets, so the edge matches the
 * frame only if the view is handled first. Stun phases come in separately through the
 * Ditcher::Stunned event and wait in stuns_ until the next view. Animation runs on unscaled time.
 */
#include "app/StageView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/BellBoard.h"
#include "Scripts/Building.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Resident/Resident.h"
#include "app/MarkPainter.h"
#include "app/ViewInstances.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCommands.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace ringaway_app {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kGround = 0.045f;      // marks on the ground sit this high (over streets and pads)
constexpr float kShadowRadius = 0.75f;
constexpr float kHeadHeight = 2.45f;   // stars and "!" over a figure's head
constexpr float kBadgeHeight = 3.3f;   // a badge's centre over its board
constexpr float kBadgeRadius = 0.62f;
constexpr float kBlinkPeriod = 0.2f;
const Color kShadow(0.05f, 0.08f, 0.1f, 0.42f);
// The same colour as kShadow with no alpha, so a shadow's rim loses opacity without changing tint.
// kPoolNear and kPoolFar are paired in the same way.
const Color kClear(0.05f, 0.08f, 0.1f, 0.0f);
const Color kStar(1.0f, 0.86f, 0.2f, 1.0f);
const Color kAlert(0.93f, 0.16f, 0.14f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kInk(0.16f, 0.12f, 0.1f, 0.9f);
const Color kDoorLight(1.0f, 0.86f, 0.45f, 1.0f);
const Color kWindowLight(1.0f, 0.9f, 0.55f, 1.0f);
const Color kPoolNear(1.0f, 0.9f, 0.5f, 0.5f);
const Color kPoolFar(1.0f, 0.9f, 0.5f, 0.0f);

Color Lerp(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// The lists built from this outlive the frame, so they hold Refs, and the drawing code checks each
// one for null before using it.
std::vector<Ref<MeshRenderer>> PartsOf(const GameObject& go) {
    std::vector<Ref<MeshRenderer>> parts;
    for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>()) parts.emplace_back(r);
    return parts;
}

}  // namespace

// The handler captures this, so the token has to be kept and the handler removed in the
// destructor. Each event overwrites the prankster's earlier entry, leaving the latest phase and
// the moment it began.
StageView::StageView() : DrawContributor(DrawOrder::kStageMarks) {
    stunToken_ = Ditcher::Stunned.Add([this](const Ditcher& who, Ditcher::StunPhase phase, Ditcher::StunCause,
                                             const Ditcher*) { stuns_[&who] = {phase, Time::unscaledTime()}; });
}

StageView::~StageView() { Ditcher::Stunned.Remove(stunToken_); }

// From 2 up, t runs from 0 to 2 over two colour spans: i picks the span and the rest of t is the
// blend. A worth of 4 gives t = 0.8, so 80% of the way from yellow to orange; 6 gives 1.6, so 60%
// from orange to red. At 7 and above t is 2, and capping i at 1 keeps ramp[2 + i] inside the array
// while the blend reaches full red.
Color StageView::BadgeColor(int worth) {
    static const Color ramp[] = {{0.66f, 0.68f, 0.72f, 1.0f}, {1.0f, 0.8f, 0.18f, 1.0f}, {1.0f, 0.56f, 0.12f, 1.0f},
                                 {0.94f, 0.26f, 0.18f, 1.0f}};
    if (worth <= 1) return ramp[0];
    // 2 yellow, through orange, 7 and more red.
    const float t = std::min(1.0f, static_cast<float>(worth - 2) / 5.0f) * 2.0f;
    const int i = std::min(1, static_cast<int>(t));
    return Lerp(ramp[1 + i], ramp[2 + i], std::min(1.0f, t - static_cast<float>(i)));
}

// Everything is emptied before the player is looked for, so a scene without one keeps nothing of
// the scene before. Objects are collected only here, so one that appears later in the same scene
// is not in the lists until the handle changes.
void StageView::Survey() {
    player_.Reset();
    oldRing_.Reset();
    pranksters_.clear();
    residents_.clear();
    houses_.clear();
    bushes_.clear();
    figureParts_.clear();
    stuns_.clear();
    fade_.Clear();
    // Stays in use when the player has no torso, or the torso has no renderer or material.
    playerColor_ = Color(1.0f, 0.45f, 0.15f, 1.0f);
    PlayableCharacter* player = Object::FindObjectOfType<PlayableCharacter>();
    inStage_ = player != nullptr;
    if (!inStage_) return;
    player_ = Ref<Ditcher>(player);
    if (Transform* torso = player->transform()->Find("Body/Torso")) {
        if (auto* r = torso->GetComponent<MeshRenderer>(); r != nullptr && r->sharedMaterial()) {
            playerColor_ = r->sharedMaterial()->color();
        }
    }
    if (Transform* ring = player->transform()->Find("Ring")) oldRing_ = Ref<MeshRenderer>(ring->GetComponent<MeshRenderer>());
    for (Ditcher* d : Object::FindObjectsOfType<Ditcher>()) pranksters_.push_back({Ref<CharacterBase>(d), PartsOf(*d->gameObject())});
    for (Resident* r : Object::FindObjectsOfType<Resident>()) residents_.push_back({Ref<CharacterBase>(r), PartsOf(*r->gameObject())});
    // Both kinds of figure go into one set, which SceneryFade::Step takes as the renderers that
    // never fade. The pointers serve only as identities there.
    for (const auto* list : {&pranksters_, &residents_}) {
        for (const Figure& f : *list) {
            for (const Ref<MeshRenderer>& p : f.parts) figureParts_.insert(p.get());
        }
    }
    for (Building* b : Object::FindObjectsOfType<Building>()) {
        MeshRenderer* doorway = nullptr;
        if (Transform* t = b->transform()->Find("Doorway")) doorway = t->GetComponent<MeshRenderer>();
        House house{Ref<Building>(b), Ref<MeshRenderer>(doorway), {}};
        for (MeshRenderer* r : b->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
            // rfind with position 0 is a prefix test: "Window" and "WindowLeft" match, "BigWindow"
            // does not.
            if (r->gameObject()->name().rfind("Window", 0) == 0) house.windows.emplace_back(r);
        }
        houses_.push_back(std::move(house));
    }
    for (HidingPlace* h : Object::FindObjectsOfType<HidingPlace>()) bushes_.push_back({Ref<HidingPlace>(h), PartsOf(*h->gameObject())});
}

void StageView::AddToView(const Camera& camera, RenderView& view, RenderStats& /*stats*/) {
    if (!Engine::HasCurrent()) return;
    const Scene scene = SceneManager::GetActiveScene();
    if (scene.handle() != sceneHandle_) {
        sceneHandle_ = scene.handle();
        Survey();
    }
    // Cleared before the early return below, so the red edge cannot stay on after the player is
    // gone.
    chased_ = false;
    Ditcher* player = player_.get();
    // inStage_ changes only in Survey, so the reference is checked too, in case the player goes
    // away while the scene stays the same.
    if (!inStage_ || player == nullptr) return;

    const float now = Time::unscaledTime();
    const float dt = Time::unscaledDeltaTime();
    const Transform& eye = *camera.transform();
    ViewInstances instances(view);
    MarkPainter paint(view.quads, eye.right(), eye.up());

    // Scenery in the way of the player fades.
    const Vector3 at = player->transform()->position();
    // The figure's middle, head and feet, and its sides as the camera sees them, with the ring round it.
    const Vector3 side = eye.right() * 0.55f;
    const Vector3 up(0, 1, 0);
    const Vector3 toEye = eye.position() - at;
    // Flattened to the horizontal, so this point lies one unit from the player towards the camera,
    // within the painted ring. The low side points reach the ring as well: 0.55 * 1.8 = 0.99,
    // between its radii of 0.86 and 1.04.
    const Vector3 near = Vector3(toEye.x, 0.0f, toEye.z).normalized() * 1.0f;
    fade_.Step(Engine::Current().GetSystem<RenderSystem>().renderers(), figureParts_, eye.position(),
               {at + up * 0.2f, at + up * 1.1f, at + up * 2.0f, at + up * 1.1f - side, at + up * 1.1f + side,
                at + up * 0.1f - side * 1.8f, at + up * 0.1f + side * 1.8f, at + up * 0.1f + near},
               dt);
    for (const auto& [renderer, alpha] : fade_.faded()) instances.Fade(*renderer, alpha);
    // The ring painted further down takes the place of the scene's own.
    if (MeshRenderer* ring = oldRing_.get()) instances.Hide(*ring);

    struct Label {
        std::string text;
        Vector3 at;
        float height;
        Color color;
    };
    // Collected here and painted at the very end, after the badge discs and all other marks.
    std::vector<Label> labels;

    // Bell boards: what a ring pays now; open doors glow.
    for (const House& h : houses_) {
        Building* b = h.building.get();
        Transform* board = b != nullptr ? b->BellBoardTf() : nullptr;
        // A house without a board is passed over whole, its windows and doorway included.
        if (board == nullptr) continue;
        // Lit windows while anyone inside is awake.
        const bool awake = std::any_of(b->Residents().begin(), b->Residents().end(),
                                       [](const Ref<Resident>& r) { return r && !r->IsSleeping(); });
        if (awake) {
            for (const Ref<MeshRenderer>& w : h.windows) {
                MeshInstance* i = w ? instances.Find(*w) : nullptr;
                if (i == nullptr) continue;
                i->color = kWindowLight;
                i->emission = Color(0.75f, 0.6f, 0.25f, 1.0f);
            }
        }
        if (!b->IsClosed()) {
            if (MeshRenderer* doorway = h.doorway.get()) {
                if (MeshInstance* i = instances.Find(*doorway)) {
                    i->color = kDoorLight;
                    i->emission = Color(0.9f, 0.7f, 0.3f, 1.0f);
                }
                // A pool of light on the path, from the doorstep toward the board.
                const Transform& house = *b->transform();
                // The pool widens from 1.0 to 1.7 either side of its middle over 3.2 units. The
                // direction to the board is flattened first, so the board's height does not
                // shorten the pool, and the corners run round the quad with the two at the
                // doorstep first.
                const Vector3 door = doorway->transform()->position();
                const Vector3 out = (board->position() - door);
                const Vector3 forward = Vector3(out.x, 0.0f, out.z).normalized();
                const Vector3 side = house.right();
                const Vector3 base(door.x, kGround, door.z);
                const Vector3 corners[4] = {base - side * 1.0f, base + side * 1.0f,
                                            base + forward * 3.2f + side * 1.7f, base + forward * 3.2f - side * 1.7f};
                paint.GroundQuad(corners, kPoolNear, kPoolFar);
            }
        }
        // An open house shows 1 whatever its Score() is.
        const int worth = b->IsClosed() ? b->Score() : 1;
        const Vector3 c = board->position() + Vector3(0, kBadgeHeight, 0);
        const Color color = BadgeColor(worth);
        // Painted from back to front: a rim darkened by 45%, the face at 82% of the radius, then a
        // faint highlight up and to the left as the camera sees it.
        paint.Disc(c, kBadgeRadius, Lerp(color, Color(0.2f, 0.12f, 0.05f, 1.0f), 0.45f));
        paint.Disc(c, kBadgeRadius * 0.82f, color);
        paint.Disc(c + eye.up() * (kBadgeRadius * 0.22f) - eye.right() * (kBadgeRadius * 0.2f), kBadgeRadius * 0.28f,
                   WithAlpha(kWhite, 0.35f));
        labels.push_back({std::to_string(worth), c, kBadgeRadius * 1.05f, worth <= 1 ? kInk : kWhite});
    }

    // Residents: shadows, and "!" over those on a chase.
    for (const Figure& f : residents_) {
        // The cast holds because Survey puts only Residents into this list; pranksters_ likewise
        // holds only Ditchers.
        auto* r = static_cast<Resident*>(f.who.get());
        // A resident indoors gets neither shadow nor "!", and cannot set chased_.
        if (r == nullptr || r->IsInBuilding()) continue;
        const Vector3 p = r->transform()->position();
        paint.GroundDisc(Vector3(p.x, kGround, p.z), kShadowRadius, kShadow, kClear);
        const bool onAChase = r->Target() != nullptr && (r->IsChasing() || r->IsCatching());
        if (!onAChase) continue;
        // One such resident is enough for the red edge; those after a bot still get their "!"
        // below.
        if (r->Target() == player) chased_ = true;
        const float bob = 0.08f * std::sin(now * kTau * 2.0f);
        const Vector3 c = p + Vector3(0, kHeadHeight + 0.45f + bob, 0);
        paint.Disc(c, 0.5f, kWhite);
        paint.Disc(c, 0.42f, kAlert);
        paint.Bar(c + eye.up() * 0.07f, 0.13f, 0.42f, kWhite, kWhite);
        paint.Disc(c - eye.up() * 0.24f, 0.075f, kWhite);
    }

    // Pranksters: shadows, the player's ring, stuns and hiding.
    for (const Figure& f : pranksters_) {
        auto* d = static_cast<Ditcher*>(f.who.get());
        if (d == nullptr) continue;
        const Vector3 p = d->transform()->position();
        const bool isPlayer = d == player;
        const float scale = d->IsHiding() ? 0.5f : 1.0f;
        paint.GroundDisc(Vector3(p.x, kGround, p.z), kShadowRadius * scale, kShadow, kClear);
        if (isPlayer) {
            const float pulse = 0.06f * std::sin(now * kTau * 1.2f);
            // Lifted slightly above the shadow so the two do not lie in the same plane. The pulse
            // moves both radii together, keeping the band 0.18 wide.
            paint.GroundRing(Vector3(p.x, kGround + 0.005f, p.z), 0.86f + pulse, 1.04f + pulse, WithAlpha(playerColor_, 0.95f));
        }
        const auto stun = stuns_.find(d);
        // A prankster with no event so far counts as Stunnable.
        const Ditcher::StunPhase phase = stun != stuns_.end() ? stun->second.phase : Ditcher::StunPhase::Stunnable;
        if (phase == Ditcher::StunPhase::Begin && !d->IsRoundOver()) {
            const float spin = now * 3.0f;
            for (int i = 0; i < 4; ++i) {
                // The stars sit a quarter turn apart and circle at 3 radians a second, about 2.1
                // seconds a turn. Doubling the angle in the height makes neighbours bob in
                // opposite directions. Each star is painted twice, the larger dark one first as an
                // outline.
                const float a = spin + kTau * static_cast<float>(i) / 4.0f;
                const Vector3 c = p + Vector3(std::cos(a) * 0.75f, kHeadHeight + 0.15f * std::sin(a * 2.0f), std::sin(a) * 0.75f);
                paint.Star(c, 0.34f, spin * 1.5f, Color(0.45f, 0.3f, 0.0f, 1.0f));
                paint.Star(c, 0.26f, spin * 1.5f, kStar);
            }
        }
        // The since time is read only when the phase is Free, which can only come from an entry
        // that was found, so the iterator is valid here. Counting from the start of the phase,
        // each 0.2 s begins with 0.1 s unchanged and ends with 0.1 s dimmed.
        const bool blinkOff = phase == Ditcher::StunPhase::Free && std::fmod(now - stun->second.since, kBlinkPeriod) >= kBlinkPeriod * 0.5f;
        for (const Ref<MeshRenderer>& part : f.parts) {
            MeshRenderer* r = part.get();
            if (r == nullptr || r == oldRing_.get()) continue;
            // The blink comes before hiding, so a figure in both states drops to 0.25 during the
            // off half and shows 0.5 otherwise.
            if (blinkOff) {
                instances.Fade(*r, 0.25f);
            } else if (d->IsHiding()) {
                instances.Fade(*r, 0.5f);
            }
        }
    }

    // Bushes with someone inside rustle.
    for (const Bush& b : bushes_) {
        HidingPlace* place = b.place.get();
        if (place == nullptr || place->HidingCount() == 0) continue;
        const Vector3 base = place->transform()->position();
        // Adding the position keeps bushes with different x from swaying in step.
        const float phase = now * kTau * 2.6f + base.x;
        const Quaternion shake = Quaternion::Euler(4.0f * std::sin(phase), 0.0f, 4.0f * std::cos(phase * 1.3f));
        // Read from right to left: move the bush to the origin, tilt it, move it back. Without the
        // two translations it would swing about the world's origin instead of its own base.
        const Matrix4x4 wobble = Matrix4x4::Translate(base) * Matrix4x4::TRS(Vector3::zero(), shake, Vector3::one()) *
                                 Matrix4x4::Translate(base * -1.0f);
        for (const Ref<MeshRenderer>& part : b.parts) {
            if (MeshRenderer* r = part.get()) instances.Move(*r, wobble * r->transform()->localToWorldMatrix());
        }
        // Leaves jumping off the top.
        for (int i = 0; i < 3; ++i) {
            // Each leaf repeats 1.4 times a second, a third of a cycle from the next. At now = 0
            // the leaves have t = 0, 0.33 and 0.67, so alpha 1, 0.67 and 0.33. A leaf is fully
            // transparent as it wraps, which hides the jump back to the start.
            const float t = std::fmod(now * 1.4f + static_cast<float>(i) / 3.0f, 1.0f);
            const float a = kTau * (static_cast<float>(i) / 3.0f) + base.z;
            const Vector3 c = base + Vector3(std::cos(a) * (0.6f + t), 1.8f + t * 0.8f, std::sin(a) * (0.6f + t));
            paint.Disc(c, 0.14f, Color(0.3f, 0.72f, 0.3f, 1.0f - t));
        }
    }

    instances.Apply();
    for (const Label& l : labels) paint.Text(l.text, l.at, l.height, l.color);
}

void StageView::AddToOverlay(OverlayView& overlay, RenderStats& /*stats*/) {
    if (!chased_ || !inStage_) return;
    const float w = static_cast<float>(overlay.width), h = static_cast<float>(overlay.height);
    // Taken from the shorter side so the band is equally wide all round: 450 by 800 gives 72.
    const float band = std::min(w, h) * 0.16f;
    // Swings between 0 and 1 1.6 times a second, taking the edge's alpha from 0.3 to 0.65.
    const float beat = 0.5f + 0.5f * std::sin(Time::unscaledTime() * kTau * 1.6f);
    const Color32 edge(Color(0.95f, 0.08f, 0.06f, 0.3f + 0.35f * beat));
    const Color32 inner(Color(0.95f, 0.08f, 0.06f, 0.0f));
    const Vector2 uv(0.5f, 0.5f);
    // Each side: outer edge, then the inner edge pulled in by the band.
    const Vector3 outer[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    const Vector3 in[4] = {{band, band, 0}, {w - band, band, 0}, {w - band, h - band, 0}, {band, h - band, 0}};
    overlay.quads.DrawFor(nullptr, false, Rect());
    std::vector<QuadVertex> verts;
    // Outer and inner corners alternate, so corner i has its outer vertex at 2 * i and its inner
    // one at 2 * i + 1.
    for (int i = 0; i < 4; ++i) {
        verts.push_back({outer[i], uv, edge});
        verts.push_back({in[i], uv, inner});
    }
    std::vector<int> tris;
    for (int i = 0; i < 4; ++i) {
        // The wrap joins the last side to the first corner: i = 3 gives j = 0 and the triangles 6,
        // 0, 1 and 6, 1, 7.
        const int j = (i + 1) % 4;
        tris.insert(tris.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1});
    }
    overlay.quads.AddTriangles(verts, tris);
}

}  // namespace ringaway_app
