#pragma once

#include "Scripts/Ditcher.h"
#include "engine/fx/AudioSource.h"

// The human player's prankster: steered by the finger, rings with a sound,
// and holds its floating label above itself on screen.
class PlayableCharacter : public Ditcher {
    ENGINE_CLASS(PlayableCharacter, Ditcher)
public:
    static constexpr float LABEL_OFFSET_Y = 75.0f;

    std::string DisplayName() const override { return PLAYER_NAME; }
    void VisitOwnFields(engine::FieldVisitor& v);

protected:
    std::unique_ptr<CharacterMover> _GetMover() override;
    void OnBell() override;
    void OnInitDitcher() override {}
    void OnReleaseDitcher() override {}
    void OnUpdate() override;

private:
    engine::Ref<engine::AudioSource> _audio;
};
