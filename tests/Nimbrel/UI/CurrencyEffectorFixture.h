/*
 * Builds a small currency scene for tests: a canvas, a coin template, an effector and its two
 * centre points, wired through serialised fields as a loaded scene would be. BuildEffector() has
 * to run before a test uses the effector, and it leaves the call to Init() to the test. Landings
 * are counted through the effector's own event, and UsedCount() reads the pool directly.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Nimbrel/UI/CurrencyEffector.h"
#include "Nimbrel/UI/CurrencyParticle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneDoc.h"
#include "support/TestWorld.h"

namespace currency_test {

// An effector with a coin template, a spread point at the origin and an
// absorb point 400 units up, as a scene would hold them.
class EffectorWorld : public testing_support::TestWorld {
protected:
    engine::GameObject* root = nullptr;
    Velmora::UI::CurrencyParticle* coin = nullptr;
    Velmora::UI::CurrencyEffector* fx = nullptr;
    engine::RectTransform* spread = nullptr;
    engine::RectTransform* absorb = nullptr;
    // Landings since the fixture was made; neither a new play nor another BuildEffector() resets
    // it, so tests with several plays compare differences.
    int arrivals = 0;

    // A particle object with its rectangle, image and canvas group wired up.
    Velmora::UI::CurrencyParticle* MakeParticle(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = Make(name);
        auto* rtf = go->AddComponent<engine::RectTransform>();
        rtf->SetParent(parent, false);
        auto* image = go->AddComponent<engine::Image>();
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* particle = go->AddComponent<Velmora::UI::CurrencyParticle>();
        doc.Apply(particle, {{"_rectTransform", doc.Ref(rtf)}, {"_icon", doc.Ref(image)}, {"_group", doc.Ref(group)}});
        return particle;
    }

    // Builds the effector with `fields` over the defaults; withTemplate false leaves _particleOrigin unset.
    void BuildEffector(nlohmann::json fields = nlohmann::json::object(), bool withTemplate = true) {
        // A fixed seed makes the random scatter the same on each run.
        engine::Random::InitState(7);
        root = Make("Canvas");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(720.0f, 1280.0f));
        coin = MakeParticle("Coin", root->transform());

        engine::GameObject* go = Make("Effector");
        go->AddComponent<engine::RectTransform>()->SetParent(root->transform(), false);
        spread = MakePoint("Spread", go->transform(), engine::Vector2(0.0f, 0.0f));
        absorb = MakePoint("Absorb", go->transform(), engine::Vector2(0.0f, 400.0f));
        fx = go->AddComponent<Velmora::UI::CurrencyEffector>();
        // Tests for the key and not for a value: a caller passing null keeps it null, which is how
        // a missing centre point is set up.
        if (!fields.contains("_spread_CenterPoint")) fields["_spread_CenterPoint"] = doc.Ref(spread);
        if (!fields.contains("_absorb_CenterPoint")) fields["_absorb_CenterPoint"] = doc.Ref(absorb);
        if (withTemplate) fields["_particleOrigin"] = doc.Ref(coin);
        doc.Apply(fx, fields);
        fx->OnAbsorbParticle().Add([this] { ++arrivals; });
    }

    // Parents first without keeping the world position, then sets the position, so `at` is
    // relative to the new parent.
    engine::RectTransform* MakePoint(const std::string& name, engine::Transform* parent, engine::Vector2 at) {
        auto* rtf = Make(name)->AddComponent<engine::RectTransform>();
        rtf->SetParent(parent, false);
        rtf->SetSizeDelta(engine::Vector2(50.0f, 50.0f));
        rtf->SetAnchoredPosition(at);
        return rtf;
    }

    int UsedCount() const {
        int n = 0;
        // Entries whose particle was destroyed test as false and are skipped.
        for (const auto& p : fx->ParticleList()) n += p && p->IsUsed() ? 1 : 0;
        return n;
    }

    testing_support::SceneDoc doc;
};

}  // namespace currency_test
