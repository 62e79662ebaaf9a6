#pragma once

#include <string>
#include <vector>

#include "Nimbrel/UI/CurrencyHUDBase.h"
#include "Nimbrel/UI/CurrencyHUDBase_BigInt.h"
#include "Nimbrel/UI/CurrencyHUDBase_Long.h"
#include "engine/core/Event.h"
#include "engine/ui/TextLabel.h"
#include "tests/Nimbrel/UI/CurrencyEffectorFixture.h"

namespace currency_test {

// Where a test currency is stored, with its change notification.
template <class A>
struct Wallet {
    A stored{};
    engine::Event<A> changed;
    void Set(A value) {
        stored = value;
        changed.Invoke(value);
    }
};

// A concrete HUD of one base that records what it is told.
template <class B>
class TestHUD : public B {
    ENGINE_CLASS(TestHUD, B)
public:
    using Amount = typename B::Amount;
    using typename B::EventToken;
    using typename B::ValueCallback;

    static inline Wallet<Amount>* wallet = nullptr;

    std::vector<Amount> shown;
    int absorbs = 0;
    int haptics = 0;
    // A careless HUD that leaves its handler subscribed.
    bool keepSubscription = false;

    using B::Calc_FxCount;
    void SetCounts(int min, int max, float countPerValue) {
        this->_minFxMaxCountPerObtain = min;
        this->_maxFxMaxCountPerObtain = max;
        this->_fxCountPerValue = countPerValue;
    }

    // No fields of its own (declared for the field walk of a class template).
    void VisitOwnFields(engine::FieldVisitor&) {}

protected:
    void _OnDestroy() override {}
    void _Start() override {}
    void _OnAbsorbParticle() override { ++absorbs; }
    void PlayHaptic() override { ++haptics; }
    EventToken RegistEvent(ValueCallback callback) override { return wallet->changed.Add(std::move(callback)); }
    void UnregistEvent(EventToken token) override {
        if (!keepSubscription) wallet->changed.Remove(token);
    }
    void _ApplyValue_ForUI(const Amount& value) override { shown.push_back(value); }
    Amount GetCurrencyValue_FromUserData() override { return wallet->stored; }
};

// Another currency of the same base, for groups of different types.
template <class B>
class OtherHUD : public TestHUD<B> {
    ENGINE_CLASS(OtherHUD, TestHUD<B>)
public:
    void VisitOwnFields(engine::FieldVisitor&) {}
};

template <class B>
class HUDWorld : public EffectorWorld {
protected:
    using HUD = TestHUD<B>;
    using Amount = typename HUD::Amount;

    // Outlives the engine, whose HUDs unsubscribe when it goes.
    static inline Wallet<Amount> sharedWallet;
    Wallet<Amount>& wallet = sharedWallet;

    void SetUp() override {
        wallet.stored = Amount{};
        wallet.changed.Clear();
        HUD::wallet = &wallet;
    }

    // A HUD whose fields are set before it wakes; withFx links the effector (built first).
    template <class H = HUD>
    H* MakeHUD(nlohmann::json fields = nlohmann::json::object(), bool withFx = true, const std::string& name = "HUD") {
        engine::GameObject* go = Make(name);
        go->SetActive(false);
        auto* label = go->AddComponent<engine::TextLabel>();
        H* hud = go->AddComponent<H>();
        if (withFx && fx != nullptr) fields["_fx"] = doc.Ref(fx);
        fields["_valueTMP"] = doc.Ref(label);
        doc.Apply(hud, fields);
        go->SetActive(true);
        return hud;
    }

    std::string Text(engine::Component* hud) const { return hud->GetComponent<engine::TextLabel>()->text(); }
};

}  // namespace currency_test
