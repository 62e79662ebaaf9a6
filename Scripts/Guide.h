#pragma once

#include "Scripts/BehaviourBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The idle hint of the scene: shown after the player stands still a while.
class Guide : public BehaviourBase {
    ENGINE_CLASS(Guide, BehaviourBase)
public:
    static constexpr float GUIDE_APPEAR_CONDITION_TIME = 7.5f;

    // Both do nothing when the scene has no guide.
    static void Show();
    static void Hide();

    void VisitOwnFields(engine::FieldVisitor& v);
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> _guideGO;

    static engine::Ref<Guide> _instance;
};
