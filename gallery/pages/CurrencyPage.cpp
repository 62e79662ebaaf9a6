// Coins flying from a tap into counters that count up as they land: one HUD
// per amount type (int, long, big integer), the big one in unit text, and a
// table of the unit text both ways.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <gmpxx.h>

#include "Nimbrel/UI/CurrencyEffector.h"
#include "Nimbrel/UI/CurrencyHUDBase.h"
#include "Nimbrel/UI/CurrencyHUDBase_BigInt.h"
#include "Nimbrel/UI/CurrencyHUDBase_Long.h"
#include "Nimbrel/UI/CurrencyParticle.h"
#include "Nimbrel/Util/BigIntegerUtil.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontStyle.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/SceneFields.h"
#include "gallery/Theme.h"

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Velmora::UI::CurrencyEffector;
using Velmora::UI::CurrencyParticle;
using Velmora::Util::BigIntegerUtil;

// Where a currency of the page is kept, with its change notification.
template <class A>
struct Wallet {
    A stored{};
    Event<A> changed;
    // The total is stored before the event goes out, so a listener that reads the wallet from
    // inside its callback finds the same new total it was handed.
    void Add(const A& gain) {
        stored = stored + gain;
        changed.Invoke(stored);
    }
};

// A HUD of one base that keeps its amount in a wallet of the page.
template <class B>
class PageHUD : public B {
    ENGINE_CLASS(PageHUD, B)
public:
    using Amount = typename B::Amount;
    // Not owned. The event and value overrides below use it without a null test, so it must be set
    // before the base can call them; MakeCounter does so while the HUD's object is still inactive.
    Wallet<Amount>* wallet = nullptr;

    // Fills fields inherited from the base. The this-> is needed because B is a template
    // parameter: without it the compiler would not look these names up in the base.
    void Wire(CurrencyEffector* fx, Image* icon, TextLabel* label) {
        this->_fx = fx;
        this->_icon = icon;
        this->_valueTMP = label;
    }
    void VisitOwnFields(FieldVisitor&) {}

protected:
    // The hooks are left empty, so a HUD of this page adds no effects of its own to what the base
    // does.
    void _OnDestroy() override {}
    void _Start() override {}
    void _OnAbsorbParticle() override {}
    void PlayHaptic() override {}
    // The returned token is the wallet event's own. UnregistEvent must get the same one back,
    // since Remove finds the callback by it.
    typename B::EventToken RegistEvent(typename B::ValueCallback callback) override {
        return wallet->changed.Add(std::move(callback));
    }
    void UnregistEvent(typename B::EventToken token) override { wallet->changed.Remove(token); }
    void _ApplyValue_ForUI(const Amount&) override {}
    // Returned by value, so a later gain does not alter an amount the caller already holds.
    Amount GetCurrencyValue_FromUserData() override { return wallet->stored; }
};

using CoinHUD = PageHUD<Velmora::UI::CurrencyHUDBase>;
using GemHUD = PageHUD<Velmora::UI::CurrencyHUDBase_Long>;

// The big counter shows its amount in unit text.
class GoldHUD : public PageHUD<Velmora::UI::CurrencyHUDBase_BigInt> {
    ENGINE_CLASS(GoldHUD, PageHUD<Velmora::UI::CurrencyHUDBase_BigInt>)
public:
    void VisitOwnFields(FieldVisitor&) {}

protected:
    std::string ValueToString(const mpz_class& value) override { return BigIntegerUtil::ToUnitString(value); }
};

// The page's currencies; they outlive its HUDs, which unsubscribe when they go.
Wallet<std::int32_t> coinWallet;
// Needs 64 bits: the 9,000,000,000 gems it starts with are already past the 32-bit limit of
// 2,147,483,647.
Wallet<std::int64_t> gemWallet;
Wallet<mpz_class> goldWallet;

// Taps at a few places of the field in turn, each a gain of the next currency.
class CurrencyDemo : public Behaviour {
    ENGINE_CLASS(CurrencyDemo, Behaviour)
public:
    // References to the wallets above, so the totals are not part of this component, and Build can
    // reach them through it to hand them to MakeCounter.
    Wallet<std::int32_t>& coins = coinWallet;
    Wallet<std::int64_t>& gems = gemWallet;
    Wallet<mpz_class>& gold = goldWallet;
    Ref<RectTransform> tap;
    Ref<Image> ring;
    Ref<TextLabel> caption;
    Ref<CoinHUD> coinHud;
    Ref<GemHUD> gemHud;
    Ref<GoldHUD> goldHud;

    // A tap at a point of the field (relative to its centre); the automatic
    // taps wait a moment after it.
    void TapAt(const Vector2& spot) {
        Tap(spot);
        // Restarts the wait from now instead of adding to the old due time: a click at 2.0 s puts
        // the next automatic tap at 2.75 s, wherever the schedule stood before.
        next_ = clock_ + INTERVAL;
    }

    void Update() override {
        clock_ += Time::deltaTime();
        // At most one automatic tap a frame. The due time moves on by INTERVAL from the last due
        // time, not from the clock, so taps fall at 0.2, 0.95 and 1.7 s and small frame delays do
        // not add up.
        if (clock_ >= next_) {
            static const Vector2 SPOTS[] = {{-250, -40}, {40, -110}, {260, 10}, {-60, 40}, {170, -150}};
            // Clicks raise taps_ as well, so a click also moves the automatic taps on to the next
            // place. With five places and three currencies, the same pair comes round after 15
            // taps.
            Tap(SPOTS[taps_ % 5]);
            next_ += INTERVAL;
        }
        if (Image* r = ring.get()) {
            // Runs after the tap above, so in the frame of an automatic tap the time since it is 0
            // and the ring starts at its smallest and brightest.
            const float since = clock_ - lastTap_;
            // Goes from 0 to 1 in 0.35 s and stays there. Halfway, at 0.175 s, k is 0.5, which
            // gives scale 0.85 and alpha 0.45; at 1 the alpha is 0 and the ring is invisible until
            // the next tap.
            const float k = std::min(since / 0.35f, 1.0f);
            r->rectTransform()->SetLocalScale(Vector3::one() * (0.4f + 0.9f * k));
            r->SetColor(Color(1.0f, 0.85f, 0.35f, 0.9f * (1.0f - k)));
        }
    }

private:
    static constexpr float INTERVAL = 0.75f;
    static constexpr float FIRST = 0.2f;

    void Tap(const Vector2& spot) {
        lastTap_ = clock_;
        // The marker must move first: its world position, read on the next line, is where the
        // particles are to start from.
        if (RectTransform* t = tap.get()) t->SetAnchoredPosition(spot);
        const Vector3 at = tap ? tap->position() : Vector3::zero();
        std::string what;
        switch (taps_ % 3) {
            case 0: {
                // The coin turns come at taps_ 0, 3, 6 and 9, whose remainders by 4 are 0, 3, 2
                // and 1, so the gains run 15, 45, 35, 25 and then repeat.
                const int gain = 15 + 10 * (taps_ % 4);
                // The spread point is set before Add in each case, because Add raises the change
                // event at once and the HUD listens to it; the other way round, the HUD would hear
                // of the gain with the previous tap's point still set.
                if (coinHud) coinHud->SetSpreadPoint_FromUI(at);
                coins.Add(gain);
                what = "+" + std::to_string(gain) + " coins (int)";
                break;
            }
            case 1: {
                // Larger than a 32-bit int can hold, so a single gain already shows that the long
                // HUD keeps the full value.
                const std::int64_t gain = 2'345'678'901LL;
                if (gemHud) gemHud->SetSpreadPoint_FromUI(at);
                gems.Add(gain);
                what = "+" + std::to_string(gain) + " gems (long)";
                break;
            }
            default: {
                // Six times the total is added, so the total grows sevenfold: 10^20 becomes 7 *
                // 10^20. Naming the type mpz_class matters: with auto, GMP would keep an
                // unevaluated expression that refers to stored, and the text made after Add would
                // be worked out from the new total.
                const mpz_class gain = gold.stored * 6;
                if (goldHud) goldHud->SetSpreadPoint_FromUI(at);
                gold.Add(gain);
                what = "+" + BigIntegerUtil::ToUnitString(gain) + " gold (big integer)";
                break;
            }
        }
        // taps_ still counts the taps before this one, hence the + 1: the first tap is shown as
        // "tap 1".
        if (TextLabel* c = caption.get()) c->SetText("tap " + std::to_string(taps_ + 1) + ":  " + what);
        // Raised last, since the currency, the coin gain and the caption above all depend on the
        // old count.
        ++taps_;
    }

    float clock_ = 0.0f;
    float next_ = FIRST;
    // One second before the clock's start, so the ring counts as long faded and does not show
    // before the first tap.
    float lastTap_ = -1.0f;
    int taps_ = 0;
};

// Clicks on the field tap where they land.
class TapField : public Behaviour, public IPointerClickHandler {
    ENGINE_CLASS(TapField, Behaviour)
public:
    Ref<CurrencyDemo> demo;

    void OnPointerClick(PointerEventData& eventData) override {
        auto* rect = dynamic_cast<RectTransform*>(transform());
        Vector2 local;
        // The order of the tests matters: rect is checked before it is passed on, and local is
        // read only after the conversion has succeeded. A click that fails a test is dropped.
        if (rect == nullptr || !demo || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position(), local)) {
            return;
        }
        // The local point is measured from the pivot, while TapAt wants an offset from the centre.
        // If the rectangle ran from 0 to 760 across, its centre would be 380 and a click at 400
        // would become 20.
        demo->TapAt(local - rect->rect().center());
    }
};

constexpr float W = 780.0f;  // the content area

// A particle template: an icon with its rectangle and canvas group, parked.
CurrencyParticle* MakeCoinTemplate(RectTransform* parent, const std::shared_ptr<Sprite>& sprite, const Color& tint,
                                   gallery::SceneFields& fields) {
    // Anchored to the parent's centre with offsets of 15 either way, which makes the icon 30 by
    // 30.
    RectTransform* rect = PageBuilder::MakeRect("CoinTemplate", parent, Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-15, -15}, {15, 15}});
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(tint);
    // Particles fly across the field, and as raycast targets they would catch clicks meant for it.
    image->SetRaycastTarget(false);
    auto* group = rect->gameObject()->AddComponent<CanvasGroup>();
    auto* particle = rect->gameObject()->AddComponent<CurrencyParticle>();
    // The references are set by field name and before Init, so that Init finds them in place. A
    // renamed field in CurrencyParticle has to be renamed here too.
    fields.Apply(particle, {{"_rectTransform", fields.Ref(rect)}, {"_icon", fields.Ref(image)}, {"_group", fields.Ref(group)}});
    particle->Init();
    return particle;
}

// A counter card: icon, amount and the base's name; its HUD flies particles
// from the shared tap point into the icon.
template <class H>
H* MakeCounter(RectTransform* content, RectTransform* tap, float x, const char* name,
               const char* base, const std::shared_ptr<Sprite>& sprite, const Color& tint,
               typename H::Amount start, Wallet<typename H::Amount>& wallet, gallery::SceneFields& fields) {
    Image* card = PageBuilder::MakePanel(std::string(name) + "Card", content, Box::TopLeft(x, 10, 246, 70),
                                         gallery::Theme::PANEL);
    RectTransform* rect = card->rectTransform();
    Image* icon = PageBuilder::MakePanel("Icon", rect, Box::TopLeft(12, 13, 44, 44), tint);
    icon->SetSprite(sprite);
    TextLabel* value = PageBuilder::MakeLabel(rect, Box::TopLeft(66, 8, 178, 32), "", 21, gallery::Theme::TEXT);
    value->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(rect, Box::TopLeft(66, 42, 172, 20), base, 12, gallery::Theme::TEXT_DIM);

    // The effector spans the field; its particles fly over everything.
    RectTransform* fxRect = PageBuilder::MakeRect(std::string(name) + "Fx", content, Box::Fill());
    CurrencyParticle* coin = MakeCoinTemplate(fxRect, sprite, tint, fields);
    GameObject* fxGo = fxRect->gameObject();
    auto* fx = fxGo->AddComponent<CurrencyEffector>();
    // Particles spread 40 to 110 units around the shared tap marker, then head for this card's
    // icon. All three counters get the same marker, so moving it serves whichever currency is
    // next.
    fields.Apply(fx, {{"_particleCount", 30},
                      {"_particleOrigin", fields.Ref(coin)},
                      {"_spread_CenterPoint", fields.Ref(tap)},
                      {"_absorb_CenterPoint", fields.Ref(icon->rectTransform())},
                      {"_spread_MinDistance", 40.0f},
                      {"_spread_MaxDistance", 110.0f},
                      {"_spread_FinishWaitTime", 0.1f}});

    // The wallets live as long as the program, so a page built again would otherwise go on from
    // the old total. The field is set directly, not through Add, so no event is raised.
    wallet.stored = start;
    // Drops any callbacks left from an earlier build before the new HUD subscribes.
    wallet.changed.Clear();
    GameObject* hudGo = GameObject::Create(std::string(name) + "HUD");
    // Inactive while it is put together, so that the HUD does not start before it has its wallet,
    // effector, icon and label. Activating it earlier would let it reach for a null wallet.
    hudGo->SetActive(false);
    hudGo->AddComponent<RectTransform>()->SetParent(rect, false);
    H* hud = hudGo->AddComponent<H>();
    hud->wallet = &wallet;
    hud->Wire(fx, icon, value);
    hudGo->SetActive(true);
    return hud;
}

// The unit text of a few amounts, and what reading texts back gives.
void MakeUnitTable(RectTransform* content) {
    Image* panel = PageBuilder::MakePanel("UnitText", content, Box::TopLeft(10, 420, W - 20, 106), gallery::Theme::PANEL);
    RectTransform* rect = panel->rectTransform();
    PageBuilder::MakeLabel(rect, Box::TopLeft(12, 6, 360, 18), "BigIntegerUtil.ToUnitString", 12, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    PageBuilder::MakeLabel(rect, Box::TopLeft(400, 6, 360, 18), "BigIntegerUtil.ParseFromUnitString", 12,
                           gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    mpz_class big;
    // 10^81 has 82 digits, far past any built-in integer, so it is computed by GMP instead of
    // being written as a literal.
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 81);
    const std::pair<mpz_class, const char*> values[] = {
        {999, "999"}, {1234, "1234"}, {12345, "12345"}, {123456, "123456"}, {1234567, "1234567"}, {big, "10^81"}};
    // Paired by index with values above; both arrays need the six entries the loop below runs
    // over.
    const char* texts[] = {"1.23A", "12.3A", "123A", "1.00AA", "-4.56B", "1A1"};
    for (int i = 0; i < 6; ++i) {
        // Two columns, filled row by row, with i / 2 as integer division: i = 3 gives column 180
        // and row 28 + 24 = 52.
        const float col = static_cast<float>(i % 2) * 180.0f;
        const float row = 28.0f + static_cast<float>(i / 2) * 24.0f;
        const auto& [value, shown] = values[i];
        PageBuilder::MakeLabel(rect, Box::TopLeft(12 + col, row, 180, 22),
                               std::string(shown) + "  \xE2\x86\x92  " + BigIntegerUtil::ToUnitString(value), 14,
                               gallery::Theme::TEXT);
        const mpz_class read = BigIntegerUtil::ParseFromUnitString(texts[i]);
        // Anything over 12 characters is shortened to a power of ten to fit its cell: 1 followed
        // by 12 zeros has 13 characters and shows as 10^12. The short form is exact for powers of
        // ten alone, and a minus sign counts as a character.
        const std::string readText = read.get_str().size() > 12 ? "10^" + std::to_string(read.get_str().size() - 1)
                                                                 : read.get_str();
        // The "(rejected)" mark and the dim colour go by the index of the last text, not by the
        // parse result, so they must move along if the texts are reordered.
        PageBuilder::MakeLabel(rect, Box::TopLeft(400 + col, row, 180, 22),
                               std::string(texts[i]) + "  \xE2\x86\x92  " + readText + (i == 5 ? "  (rejected)" : ""), 14,
                               i == 5 ? gallery::Theme::TEXT_DIM : gallery::Theme::TEXT);
    }
}

void Build(PageBuilder& page) {
    page.MakeCamera(Vector3(0, 0, -10), Vector3::zero(), 50.0f, gallery::Theme::BACKGROUND);
    RectTransform* content = page.Content();
    gallery::SceneFields fields;
    const std::shared_ptr<Sprite> coin = Resources::Load<Sprite>("UI/Coin");
    const std::shared_ptr<Sprite> gem = Resources::Load<Sprite>("UI/Gem");

    // The field taps land in, with the ring that marks a tap.
    Image* field = PageBuilder::MakePanel("TapField", content, Box::TopLeft(10, 92, W - 20, 318),
                                          Color(0.129f, 0.145f, 0.180f, 1.0f));
    // Anchored to the field's centre, so its anchored position is an offset from there, the same
    // measure that TapAt and SPOTS use.
    RectTransform* tap = PageBuilder::MakeRect("Tap", field->rectTransform(), Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-5, -5}, {5, 5}});
    // A child of the marker, so it follows each tap; it starts with alpha 0 and
    // CurrencyDemo::Update fades it from then on.
    Image* ring = PageBuilder::MakePanel("Ring", tap, Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {-30, -30}, {30, 30}},
                                         Color(1.0f, 0.85f, 0.35f, 0.0f));
    ring->SetSprite(Resources::Load<Sprite>("UI/Halo"));
    TextLabel* caption = PageBuilder::MakeLabel(field->rectTransform(), Box::TopLeft(14, 8, 540, 20), "", 13,
                                                gallery::Theme::TEXT_DIM);
    PageBuilder::MakeLabel(field->rectTransform(), Box::TopLeft(W - 220, 8, 186, 20), "click here to tap", 12,
                           gallery::Theme::TEXT_DIM, TextAnchor::MiddleRight);

    auto* demo = page.Host()->gameObject()->AddComponent<CurrencyDemo>();
    // The field has to be a raycast target for pointer clicks to reach the TapField on it.
    field->SetRaycastTarget(true);
    field->gameObject()->AddComponent<TapField>()->demo = demo;
    demo->tap = tap;
    demo->ring = ring;
    demo->caption = caption;
    mpz_class goldStart;
    // 10^20 is beyond the 64-bit limit of about 9.2 * 10^18, so this counter needs the big integer
    // from its first value.
    mpz_ui_pow_ui(goldStart.get_mpz_t(), 10, 20);
    demo->coinHud = MakeCounter<CoinHUD>(content, tap, 10, "Coins", "CurrencyHUDBase (int)",
                                         coin, Color(1, 1, 1, 1), 120, demo->coins, fields);
    demo->gemHud = MakeCounter<GemHUD>(content, tap, 267, "Gems", "CurrencyHUDBase_Long",
                                       gem, Color(1, 1, 1, 1), 9'000'000'000LL, demo->gems, fields);
    demo->goldHud = MakeCounter<GoldHUD>(content, tap, 524, "Gold", "CurrencyHUDBase_BigInt",
                                         coin, Color(1.0f, 0.6f, 0.45f, 1.0f), goldStart, demo->gold, fields);
    MakeUnitTable(content);
}

}  // namespace

GALLERY_PAGE("currency", "Currency HUD",
             "Coins fly from a tap into the counter, which counts up as they land: int, long and big-integer HUDs.",
             Build)
