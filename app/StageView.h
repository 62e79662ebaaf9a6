#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Scripts/Ditcher.h"
#include "app/SceneryFade.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/DrawContributor.h"

class Building;
class HidingPlace;
class Resident;

namespace engine {
class MeshRenderer;
class Renderer;
}  // namespace engine

namespace ringaway_app {

// What a round shows besides the scene's own objects, so that every state
// reads at a glance on a phone's screen: a soft shadow under each figure and
// a ring in the player's colour under the player; stars over a stunned
// prankster's head while it is frozen and a blink during the grace after;
// a hiding figure dimmed in a rustling bush; a "!" over a resident on a chase
// and a red pulse at the screen's edge while the player is its target; light
// in an open doorway and in the windows of a house whose residents are awake; over each bell board a coin badge with what a ring pays
// now. Scenery between the camera and the player fades while it covers the
// player. It only reads the game and edits the frame's draw lists, never the
// objects, so the play is the same with it as without it (and headless runs,
// which draw nothing, never see it).
class StageView : public engine::DrawContributor {
public:
    StageView();
    ~StageView() override;

    void AddToView(const engine::Camera& camera, engine::RenderView& view, engine::RenderStats& stats) override;
    void AddToOverlay(engine::OverlayView& overlay, engine::RenderStats& stats) override;

    // The colour of a badge for a ring worth `worth`: grey for 1, warmer for more.
    static engine::Color BadgeColor(int worth);

private:
    struct Figure {
        engine::Ref<CharacterBase> who;
        std::vector<engine::Ref<engine::MeshRenderer>> parts;
    };
    struct Stun {
        Ditcher::StunPhase phase = Ditcher::StunPhase::Stunnable;
        float since = 0.0f;
    };
    struct House {
        engine::Ref<Building> building;
        engine::Ref<engine::MeshRenderer> doorway;
        std::vector<engine::Ref<engine::MeshRenderer>> windows;
    };
    struct Bush {
        engine::Ref<HidingPlace> place;
        std::vector<engine::Ref<engine::MeshRenderer>> parts;
    };

    void Survey();

    int sceneHandle_ = -1;
    bool inStage_ = false;
    engine::Ref<Ditcher> player_;
    engine::Color playerColor_;
    engine::Ref<engine::MeshRenderer> oldRing_;
    std::vector<Figure> pranksters_;
    std::vector<Figure> residents_;
    std::vector<House> houses_;
    std::vector<Bush> bushes_;
    std::unordered_set<const engine::Renderer*> figureParts_;
    std::unordered_map<const Ditcher*, Stun> stuns_;
    SceneryFade fade_;
    bool chased_ = false;  // a resident is after the player (the edge pulse)
    engine::Event<const Ditcher&, Ditcher::StunPhase, Ditcher::StunCause, const Ditcher*>::Token stunToken_ = 0;
};

}  // namespace ringaway_app
