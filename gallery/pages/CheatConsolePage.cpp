// The cheat console open on a phone-sized frame, with a row of every kind,
// beside what its cheats were called with and the status file it keeps.

#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "Nimbrel/Util/Cheat/Scripts/CheatManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "gallery/Page.h"
#include "gallery/PageBuilder.h"
#include "gallery/Theme.h"

// The gallery's tabs after "AppInfo".
enum class EGalleryCheatGroup { Player = 0, World = 1 };
ENGINE_ENUM(EGalleryCheatGroup, {0, "Player"}, {1, "World"});

namespace {

using namespace engine;
using gallery::Box;
using gallery::PageBuilder;
using Cheats = Velmora::Util::Cheat::CheatManager<EGalleryCheatGroup>;
using MetaData = Velmora::Util::Cheat::MetaData::CheatMetaData;

// The panel is laid out for a 720 x 1280 screen; the page shows it at this scale.
constexpr float PHONE_SCALE = 0.41f;
constexpr float REFRESH = 0.2f;
constexpr std::size_t CALLS_SHOWN = 9;

// Keeps the readouts up to date and lets the console go with the page.
class CheatConsoleReadout : public Behaviour {
    ENGINE_CLASS(CheatConsoleReadout, Behaviour)
public:
    Ref<TextLabel> calls;
    // The object of the console this page made (a later console's is another).
    Ref<GameObject> consoleHost;

    void Called(const std::string& what) {
        char at[16];
        std::snprintf(at, sizeof at, "%6.2f s  ", Time::time());
        calls_.push_back(at + what);
        while (calls_.size() > CALLS_SHOWN) calls_.pop_front();
        Refresh();
    }

    void Update() override {
        if (Time::time() < next_) return;
        next_ = Time::time() + REFRESH;
        Refresh();
    }

    // The console lives for the process; this page's goes with the page.
    void OnDestroy() override {
        if (consoleHost && Cheats::HasInstance() && Cheats::Instance().Host() == consoleHost.get()) Cheats::Release();
    }

    // One line per cheat: its lookup text, the hash the file keys it by and its status there.
    Ref<TextLabel> keys, hashes, statuses, index;

private:
    void Refresh() {
        if (calls) {
            std::string text;
            for (const std::string& line : calls_) text += line + "\n";
            calls->SetText(text.empty() ? std::string("(press a row's button)") : text);
        }
        if (!Cheats::HasInstance()) return;
        Cheats& cheats = Cheats::Instance();
        const auto& file = cheats.MetaDataFile();
        if (index) index->SetText("\"_lastSelectGroupIndex\": " + std::to_string(file.LastSelectGroupIndex()));
        std::string keyText, hashText, statusText;
        for (const std::string& group : cheats.GroupNames()) {
            for (int id : cheats.GroupIds(group)) {
                const auto* item = cheats.FindItem(id);
                if (item == nullptr) continue;
                const std::string key = group + "_" + item->CheatContext()->Name();
                const std::int32_t hash = MetaData::GroupCheatHash(key);
                std::string status = "(none yet)";
                for (const auto& entry : file.CheatStatusDatas()) {
                    if (entry.GroupCheatHash == hash) {
                        status = "\"" + entry.Status + "\"";
                        break;
                    }
                }
                keyText += key + "\n";
                hashText += std::to_string(hash) + "\n";
                statusText += status + "\n";
            }
        }
        if (keys) keys->SetText(keyText);
        if (hashes) hashes->SetText(hashText);
        if (statuses) statuses->SetText(statusText);
    }

    std::deque<std::string> calls_;
    float next_ = 0.0f;
};

void Register(Cheats& cheats, CheatConsoleReadout* readout) {
    Ref<CheatConsoleReadout> out(readout);
    auto say = [out](const std::string& what) {
        if (out) out->Called(what);
    };
    // One row of each kind on the first tab, after the two built-in labels.
    cheats.RegisterButton_AppInfo("Say hello", "Adds a line to the calls.", [say] { say("Say hello()"); });
    cheats.RegisterCheckBox_AppInfo(
        "God mode", "Kept; given back at the next start.",
        [say](bool on) { say(std::string("God mode(") + (on ? "true" : "false") + ")"); }, true);
    cheats.RegisterInputField_AppInfo("Nickname", "The text is kept as the placeholder.",
                                      [say](const std::string& text) { say("Nickname(\"" + text + "\")"); });
    cheats.RegisterSlider_AppInfo(
        "Volume", "0 to 10; sent when Set is pressed.",
        [say](float v) {
            char line[32];
            std::snprintf(line, sizeof line, "Volume(%g)", static_cast<double>(v));
            say(line);
        },
        true);
    cheats.RegisterLabel_AppInfo("Frame", "Asked five times a second.", []() -> std::optional<std::string> {
        return std::to_string(Time::frameCount());
    });

    cheats.RegisterButton(EGalleryCheatGroup::Player, "Respawn", "", [say] { say("Respawn()"); });
    cheats.RegisterSlider(
        EGalleryCheatGroup::Player, "Speed", "",
        [say](float v) {
            char line[32];
            std::snprintf(line, sizeof line, "Speed(%g)", static_cast<double>(v));
            say(line);
        },
        false);
    cheats.RegisterCheckBox(EGalleryCheatGroup::World, "Night", "", [say](bool on) { say(on ? "Night(true)" : "Night(false)"); },
                            false);
    cheats.RegisterLabel(EGalleryCheatGroup::World, "Weather", "", nullptr);  // gives none: "None"
}

void Build(PageBuilder& b) {
    b.MakeCamera({0, 0, -10}, {0, 0, 0}, 50, gallery::Theme::BACKGROUND);
    RectTransform* content = b.Content();

    auto* readout = b.Host()->gameObject()->AddComponent<CheatConsoleReadout>();
    // A console of the page's own, whatever an earlier visit left.
    Cheats::Release();
    Cheats& cheats = Cheats::Instance();
    readout->consoleHost = cheats.Host();
    Register(cheats, readout);

    // The phone: the panel of the console (it makes its own overlay canvas)
    // moved into the page and shown at a reduced size.
    const float phoneWidth = 720 * PHONE_SCALE, phoneHeight = 1280 * PHONE_SCALE;
    Image* phone = PageBuilder::MakePanel("Phone", content, Box{{0, 0.5f}, {0, 0.5f}, {12, -phoneHeight / 2 - 4},
                                                                {20 + phoneWidth, phoneHeight / 2 + 4}},
                                          gallery::Theme::PANEL_LINE);
    if (Velmora::Util::Cheat::CheatView* view = cheats.View()) {
        auto* rt = view->GetComponent<RectTransform>();
        rt->SetParent(phone->rectTransform(), false);
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({720, 1280});
        rt->SetAnchoredPosition({0, 0});
        rt->SetLocalScale(Vector3(PHONE_SCALE, PHONE_SCALE, 1));
        cheats.Show();
        // The description of the check box row, as its info button shows it.
        for (Transform* row : view->CheatItemViewParent()->children()) {
            if (row->gameObject()->name().rfind("CheatItemCheckBox", 0) != 0) continue;
            for (Transform* tf : row->GetComponentsInChildren<Transform>(true)) {
                if (tf->gameObject()->name() == "Info") tf->GetComponent<Button>()->onClick().Invoke();
            }
            break;
        }
    }

    // The readouts.
    const float left = 36 + phoneWidth;
    Image* side = PageBuilder::MakePanel("Readout", content, Box{{0, 0}, {1, 1}, {left, 12}, {-12, -12}},
                                         Color(0.106f, 0.118f, 0.149f, 0.88f));
    RectTransform* rect = side->rectTransform();
    PageBuilder::MakeLabel(rect, Box{{0, 1}, {1, 1}, {14, -34}, {-14, -8}}, "Calls", 15, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    readout->calls = PageBuilder::MakeLabel(rect, Box{{0, 0.62f}, {1, 1}, {14, 0}, {-14, -36}}, "", 12,
                                            gallery::Theme::TEXT, TextAnchor::UpperLeft);
    PageBuilder::MakeLabel(rect, Box{{0, 0.62f}, {1, 0.62f}, {14, -30}, {-14, -4}},
                           std::string("Statuses in ") + MetaData::FILE_NAME, 15, gallery::Theme::ACCENT)
        ->SetFontStyle(FontStyle::Bold);
    readout->index = PageBuilder::MakeLabel(rect, Box{{0, 0.62f}, {1, 0.62f}, {14, -52}, {-14, -32}}, "", 12,
                                            gallery::Theme::TEXT);
    const struct {
        const char* title;
        float from, to;
        Ref<TextLabel> CheatConsoleReadout::*label;
    } columns[] = {{"group_name", 0.0f, 0.44f, &CheatConsoleReadout::keys},
                   {"GroupCheatHash", 0.44f, 0.78f, &CheatConsoleReadout::hashes},
                   {"Status", 0.78f, 1.0f, &CheatConsoleReadout::statuses}};
    for (const auto& column : columns) {
        PageBuilder::MakeLabel(rect, Box{{column.from, 0.62f}, {column.to, 0.62f}, {14, -74}, {0, -56}}, column.title,
                               12, gallery::Theme::TEXT_DIM)
            ->SetFontStyle(FontStyle::Bold);
        readout->*column.label = PageBuilder::MakeLabel(rect, Box{{column.from, 0}, {column.to, 0.62f}, {14, 8}, {0, -78}},
                                                        "", 12, gallery::Theme::TEXT, TextAnchor::UpperLeft);
    }
}

}  // namespace

GALLERY_PAGE("cheat-console", "Cheat console",
             "CheatManager's panel with a row of every kind: button, check box, text field, slider and label.", Build)
