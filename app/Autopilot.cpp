#include "app/Autopilot.h"

#include <array>
#include <cmath>

#include "Scripts/BellBoard.h"
#include "Scripts/Ditcher.h"
#include "Scripts/Building.h"
#include "Scripts/HidingPlace.h"
#include "Scripts/PlayButton.h"
#include "Scripts/PlayableCharacter.h"
#include "Scripts/Resident/Resident.h"
#include "Scripts/Stage.h"
#include "Scripts/Tracker.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace ringaway_app {

namespace {

constexpr float TITLE_WAIT = 0.6f;       // seconds on the title before pressing play
constexpr float TAP_INTERVAL = 0.7f;     // between taps on the results screen
constexpr float DANGER_RADIUS = 7.0f;    // a resident this near (and awake) is run from
constexpr float HIDE_REACH = 9.0f;       // a bush this near is worth running to
constexpr float RETARGET_TIME = 0.5f;
constexpr float DECIDE_TIME = 0.2f;      // a finger does not change its mind every frame
constexpr float SIGHT_RADIUS = 9.0f;     // an awake resident notices a prankster about this near
constexpr float BUMP_REACH = 5.0f;       // a weaker bot this near is worth a bump
constexpr float RIVAL_MARGIN = 2.0f;     // a rival this much nearer a board gets there first

float FlatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

int StreetMask() { return NavMesh::AllAreas & ~Resident::BuildingAreaMask(); }

// Toward `to` along the navigation mesh (straight when there is no mesh or path).
Vector3 Toward(const Vector3& from, const Vector3& to) {
    NavMeshPath path;
    if (NavMesh::CalculatePath(from, to, StreetMask(), path)) {
        for (const Vector3& corner : path.corners()) {
            if (FlatDistance(corner, from) > 0.4f) return Flat(corner - from).normalized();
        }
    }
    return Flat(to - from).normalized();
}

bool Awake(const Resident& r) { return !r.IsSleeping() && !r.IsInBuilding(); }

}  // namespace

void Autopilot::Step(float dt) {
    const Scene scene = SceneManager::GetActiveScene();
    if (scene.handle() != sceneHandle_) {
        sceneHandle_ = scene.handle();
        sceneTime_ = 0.0f;
        tapTimer_ = 0.0f;
        titlePressed_ = false;
        target_.Reset();
        hideIn_.Reset();
        finger_.Release();
        decideTimer_ = 0.0f;
        direction_ = Vector3::zero();
        Survey();
    }
    sceneTime_ += dt;
    if (finger_.LiftTap()) return;
    if (playButton_) {
        OnTitle();
    } else if (Stage* stage = stage_.get()) {
        OnStage(*stage, dt);
    }
}

void Autopilot::Survey() {
    playButton_ = Ref<PlayButton>(Object::FindObjectOfType<PlayButton>());
    stage_ = Ref<Stage>(Object::FindObjectOfType<Stage>());
    player_ = Ref<PlayableCharacter>(Object::FindObjectOfType<PlayableCharacter>());
    buildings_.clear();
    residents_.clear();
    bushes_.clear();
    for (Building* b : Object::FindObjectsOfType<Building>()) buildings_.emplace_back(b);
    for (Resident* r : Object::FindObjectsOfType<Resident>()) residents_.emplace_back(r);
    for (HidingPlace* h : Object::FindObjectsOfType<HidingPlace>()) bushes_.emplace_back(h);
    rivals_.clear();
    for (Ditcher* d : Object::FindObjectsOfType<Ditcher>()) {
        if (d != static_cast<Ditcher*>(player_.get())) rivals_.emplace_back(d);
    }
}

void Autopilot::OnTitle() {
    if (titlePressed_ || sceneTime_ < TITLE_WAIT) return;
    PlayButton* button = playButton_.get();
    auto* rect = button != nullptr ? button->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) return;
    // Overlay canvases lay out in screen pixels: the rectangle's centre is where to press.
    std::array<Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    finger_.Tap(Vector2(centre.x, centre.y));
    titlePressed_ = true;
}

void Autopilot::OnStage(Stage& stage, float dt) {
    PlayableCharacter* player = player_.get();
    if (!stage.IsStarted()) {
        finger_.Release();
        // After the round: tap until the results screen lets go.
        if (player != nullptr && stage.RoundTimer() < 0.0f) {
            tapTimer_ += dt;
            if (tapTimer_ >= TAP_INTERVAL) {
                tapTimer_ = 0.0f;
                finger_.Tap(Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.3f));
            }
        }
        return;
    }
    if (player == nullptr) return;
    retargetTimer_ -= dt;
    decideTimer_ -= dt;
    if (decideTimer_ <= 0.0f) {
        decideTimer_ = DECIDE_TIME;
        direction_ = Steer(*player);
    }
    const Vector3 direction = direction_;
    if (direction.sqrMagnitude() < 1e-6f) {
        finger_.Release();
        return;
    }
    Drag(direction);
}

Vector3 Autopilot::Steer(PlayableCharacter& player) {
    const Vector3 at = player.transform()->position();
    if (player.IsCaught()) return Vector3::zero();

    // Residents after the player: run, or hide when a bush is closer than they are.
    Vector3 away;
    float nearest = DANGER_RADIUS;
    for (const Ref<Resident>& ref : residents_) {
        Resident* r = ref.get();
        if (r == nullptr) continue;
        const float d = FlatDistance(r->transform()->position(), at);
        // Run from those after the player, and step round any other close by.
        const bool onMe = r->Target() == &player && (r->IsChasing() || r->IsCatching());
        // One busy with another prankster is only in the way; one looking round will notice.
        const bool busy = r->Target() != nullptr && r->Target() != &player && (r->IsChasing() || r->IsCatching());
        const float reach = onMe ? DANGER_RADIUS * 1.6f : busy ? DANGER_RADIUS * 0.5f : SIGHT_RADIUS;
        if (!player.CanStun() && !onMe) continue;
        // Awake last: it samples the navigation mesh.
        if (d > reach || !Awake(*r)) continue;
        away += Flat(at - r->transform()->position()).normalized() * (1.0f / std::fmax(d, 0.5f));
        nearest = std::fmin(nearest, d);
    }
    const bool danger = away.sqrMagnitude() > 1e-8f;
    if (HidingPlace* hiding = hideIn_.get()) {
        if (!danger && player.IsHiding()) {
            hideIn_.Reset();
        } else {
            if (player.IsHiding() && FlatDistance(hiding->transform()->position(), at) < 0.6f) return Vector3::zero();
            return Toward(at, hiding->transform()->position());
        }
    }
    if (danger) {
        if (HidingPlace* bush = NearestBush(at, HIDE_REACH); bush != nullptr && nearest > 2.5f) {
            hideIn_ = Ref<HidingPlace>(bush);
            return Toward(at, bush->transform()->position());
        }
        // Run from them, bending toward the current target when it is not behind them.
        Vector3 run = away.normalized();
        if (Building* b = target_.get()) {
            const Vector3 to = Toward(at, b->BellBoardTf()->position());
            if (Vector3::Dot(to, run) > -0.2f) run = (run * 2.0f + to).normalized();
        }
        // Keep off walls: a run straight into a fence is no run.
        NavMeshHit hit;
        if (NavMesh::Raycast(at, at + run * 3.0f, hit, StreetMask())) {
            const Vector3 side(run.z, 0.0f, -run.x);
            run = (Vector3::Dot(side, Flat(hit.normal)) >= 0.0f ? side : side * -1.0f);
        }
        return run;
    }

    // A weaker bot close by: bump it (it is stunned, not the player).
    if (Ditcher* bot = BumpTarget(at, player)) return Toward(at, bot->transform()->position());

    Building* target = target_.get();
    if (target == nullptr || !target->IsClosed() || retargetTimer_ <= 0.0f) {
        target = PickTarget(at);
        target_ = Ref<Building>(target);
        retargetTimer_ = RETARGET_TIME;
    }
    if (target == nullptr || target->BellBoardTf() == nullptr) return Vector3::zero();
    Vector3 way = Toward(at, target->BellBoardTf()->position());
    // Step round bots that would stun the player on contact.
    if (player.CanStun()) {
        for (const Ref<Ditcher>& ref : rivals_) {
            Ditcher* bot = ref.get();
            if (bot == nullptr || bot->Score() < player.Score() || bot->IsHiding()) continue;
            const Vector3 off = Flat(at - bot->transform()->position());
            const float d = std::sqrt(off.sqrMagnitude());
            if (d < 2.5f && d > 1e-3f && Vector3::Dot(way, off) < 0.0f) way = (way + off * (1.5f / d)).normalized();
        }
    }
    return way;
}

Ditcher* Autopilot::BumpTarget(const Vector3& from, const Ditcher& me) {
    if (me.IsCaught()) return nullptr;
    Ditcher* best = nullptr;
    float bestDistance = BUMP_REACH;
    for (const Ref<Ditcher>& ref : rivals_) {
        Ditcher* bot = ref.get();
        if (bot == nullptr || !bot->CanStun() || bot->IsHiding() || bot->Score() >= me.Score()) continue;
        const float d = FlatDistance(bot->transform()->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = bot;
        }
    }
    return best;
}

Building* Autopilot::PickTarget(const Vector3& from) {
    Building* best = nullptr;
    float bestValue = 0.0f;
    for (const Ref<Building>& ref : buildings_) {
        Building* b = ref.get();
        Transform* board = b != nullptr ? b->BellBoardTf() : nullptr;
        if (board == nullptr || !b->IsClosed()) continue;
        const Vector3 at = board->position();
        const float distance = FlatDistance(at, from);
        // Awake residents near the board see whoever comes to ring.
        float risk = 0.0f;
        for (const Ref<Resident>& ref2 : residents_) {
            Resident* r = ref2.get();
            if (r != nullptr && FlatDistance(r->transform()->position(), at) < SIGHT_RADIUS + 2.0f && Awake(*r)) {
                risk += 1.5f;
            }
        }
        // A rival that gets there first takes the ring.
        for (const Ref<Ditcher>& ref2 : rivals_) {
            Ditcher* bot = ref2.get();
            if (bot == nullptr || bot->IsCaught() || !bot->IsMovable()) continue;
            if (FlatDistance(bot->transform()->position(), at) + RIVAL_MARGIN < distance) risk += 1.0f;
        }
        const float value = static_cast<float>(b->Score()) / (distance + 8.0f) / (1.0f + risk);
        if (value > bestValue) {
            bestValue = value;
            best = b;
        }
    }
    return best;
}

HidingPlace* Autopilot::NearestBush(const Vector3& from, float within) {
    HidingPlace* best = nullptr;
    float bestDistance = within;
    for (const Ref<HidingPlace>& ref : bushes_) {
        HidingPlace* p = ref.get();
        if (p == nullptr) continue;
        const float d = FlatDistance(p->transform()->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void Autopilot::Drag(const Vector3& direction) {
    // The player runs along the drag turned by the camera's azimuth: turn the
    // wanted direction back into screen space.
    const Vector3 screen = Quaternion::Euler(0.0f, Tracker::CamAzimuth(), 0.0f) * direction;
    finger_.Drag(Vector2(screen.x, screen.z));
}

}  // namespace ringaway_app
