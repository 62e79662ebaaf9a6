/*
 * Drives the cheat console through its singleton: cheats are registered, the panel lists them as
 * rows, presses go through the click events, and statuses are read back from a JSON file. The
 * fixture keeps that file in a scratch directory and releases the singleton after the test. Saved
 * state must be written before the first Instance() call that is to see it. Objects are destroyed
 * at the end of a frame, so tests tick after switching lists or releasing the console.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Nimbrel/Util/Cheat/Scripts/CheatItemCheckBox.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatItemLabel.h"
#include "Nimbrel/Util/Cheat/Scripts/CheatManager.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatButtonContext.h"
#include "Nimbrel/Util/Cheat/Scripts/Context/CheatLabelContext.h"
#include "Nimbrel/Util/ObjectUtil.h"
#include "engine/platform/Application.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "support/FileTests.h"
#include "support/ScratchDataDir.h"
#include "support/TempAssets.h"
#include "support/TestWorld.h"

// The values have gaps, a negative one and an order of declaration that isn't sorted. The tabs
// come out as 0, 3, 5, -1, the order of the values taken as unsigned.
enum class ETestCheatGroup : int { Game = 0, Debug = 5, Last = -1, Big = 3 };
// These names are what GroupNames() returns, and the keys of saved statuses start with them, as in
// Game_God.
ENGINE_ENUM(ETestCheatGroup, {0, "Game"}, {5, "Debug"}, {-1, "Last"}, {3, "Big"});

namespace {

using engine::Button;
using engine::GameObject;
using engine::TextLabel;
using Velmora::Util::Cheat::CheatItemBase;
using Velmora::Util::Cheat::CheatManager;
using Velmora::Util::Cheat::MetaData::CheatMetaData;
using Manager = CheatManager<ETestCheatGroup>;

class CheatConsole : public testing_support::TestWorld {
protected:
    // The singleton would otherwise carry its cheats over to the next test. This body runs before
    // the members are destroyed, so the scratch directory still exists during the release.
    ~CheatConsole() override { Manager::Release(); }

    // Call it before Instance(): a console that is already running has its statuses loaded.
    void WriteStatusFile(const std::string& text) { testing_support::WriteAll(file_, text); }
    // The file identifies a cheat by a hash of "Group_Name", not by the text. Entries are built
    // with the same hash function, so the test doesn't depend on its results.
    std::string StatusEntry(const std::string& key, const std::string& status) {
        return "{\"GroupCheatHash\": " + std::to_string(CheatMetaData::GroupCheatHash(key)) + ", \"Status\": \"" +
               status + "\"}";
    }

    // The rows listed now (rows of earlier listings are going at the end of the frame).
    std::vector<GameObject*> Rows() {
        std::vector<GameObject*> rows;
        // Needs a panel: View() is null when its template can't be loaded.
        for (engine::Transform* child : Manager::Instance().View()->CheatItemViewParent()->children()) {
            if (!child->gameObject()->IsDestroyPending()) rows.push_back(child->gameObject());
        }
        return rows;
    }
    // Gives the first object with the name, or null. Inactive objects are searched too, which is
    // how a description is found while it is hidden.
    static GameObject* Child(GameObject* root, const std::string& name) {
        for (auto* tf : root->GetComponentsInChildren<engine::Transform>(true)) {
            if (tf->gameObject()->name() == name) return tf->gameObject();
        }
        return nullptr;
    }
    static std::string Text(GameObject* root, const std::string& name) {
        GameObject* go = Child(root, name);
        return go && go->GetComponent<TextLabel>() ? go->GetComponent<TextLabel>()->text() : "<none>";
    }
    // The assertions end this helper, not the calling test, which goes on after a failed press.
    static void Press(GameObject* root, const std::string& name) {
        GameObject* go = Child(root, name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << name;
        go->GetComponent<Button>()->onClick().Invoke();
    }
    std::vector<bool> TabsSelected() {
        std::vector<bool> selected;
        for (const auto& tab : Manager::Instance().View()->GroupButtons()) {
            auto* bg = tab->GetComponent<engine::Image>();
            // The selected state is read from the background colour, so this checks what the user
            // sees and not an index.
            selected.push_back(bg->color() == Velmora::Util::Cheat::CheatGroupButton::COLOR_SELECTED);
        }
        return selected;
    }

    testing_support::ScratchDataDir data_{"cheatconsole"};
    // Declared after data_ because it is initialised from data_.path(), and members are set up in
    // order of declaration.
    std::filesystem::path file_ = data_.path() / "cheat_metafile.json";
};

TEST_F(CheatConsole, FreshInstallOpensOnAppInfoWithTheBuiltInLabels) {
    Manager& cheats = Manager::Instance();
    // AppInfo is no value of the enum. The console puts it in front, so the enum's groups start at
    // tab 1.
    EXPECT_EQ(cheats.GroupNames(), (std::vector<std::string>{"AppInfo", "Game", "Big", "Debug", "Last"}));
    ASSERT_NE(cheats.View(), nullptr);
    EXPECT_FALSE(cheats.View()->IsShown());
    EXPECT_EQ(TabsSelected(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(cheats.Host()->name(), "[CheatManager]");

    cheats.Show();
    EXPECT_TRUE(cheats.View()->IsShown());
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0], "Name"), "Product Id");
    EXPECT_EQ(Text(rows[0], "Value"), engine::Application::productName());
    EXPECT_EQ(Text(rows[1], "Name"), "BuildVersion");
    EXPECT_EQ(Text(rows[1], "Value"), engine::Application::version());
    // Opening the panel writes nothing. The file appears once there is a tab choice or a status to
    // store.
    EXPECT_FALSE(std::filesystem::exists(file_));

    // The second Init only logs.
    cheats.Init();
    EXPECT_TRUE(log().Contains("CheatManager 싱글턴은 이미 Initialize 되었습니다."));
    EXPECT_EQ(cheats.GroupNames().size(), 5u);

    cheats.Hide();
    EXPECT_FALSE(cheats.View()->IsShown());
    // Hiding gives up the rows, and after the frame none may be left.
    Tick();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(CheatConsole, RegistrationCases) {
    // One entry per kind of saved state: a check box, sliders, a value that can't be used and one
    // padded with blanks. Game_Speed and Big_Speed share the cheat name, so only the group keeps
    // them apart.
    WriteStatusFile("{\"_lastSelectGroupIndex\": 0, \"_cheatStatusDatas\": [" + StatusEntry("Game_God", "True") + ", " +
                    StatusEntry("Game_Speed", "2.5") + ", " + StatusEntry("Big_Speed", "2.5") + ", " + StatusEntry("Game_Broken", "NaN") + ", " +
                    StatusEntry("Game_Off", " false ") + "]}");
    Manager& cheats = Manager::Instance();
    std::vector<std::string> calls;
    // Makes a callback for any numeric value. std::to_string turns true into "1" and 2.5f into
    // "2.500000", which is the form expected in the table.
    auto record = [&calls](std::string what) { return [&calls, what](auto v) { calls.push_back(what + ":" + std::to_string(v)); }; };
    // The cases run in order on one console and build on each other: "Win" has to be registered
    // before it can be refused.
    const struct {
        const char* name;
        // Wrapped in a function so that the registration runs inside the loop, after the records
        // and the log have been cleared.
        std::function<int()> registration;
        bool accepted;
        std::vector<std::string> calls;  // during registration
        const char* error;
    } cases[] = {
        {"a button", [&] { return cheats.RegisterButton(ETestCheatGroup::Game, "Win", "Ends the round", [] {}); }, true,
         {}, nullptr},
        {"the same name in the same group",
         [&] { return cheats.RegisterButton(ETestCheatGroup::Game, "Win", "again", [] {}); }, false, {},
         "해당 그룹에 동일한 이름의 치트가 존재합니다.groupType(Game)Name(Win)"},
        {"the same name in another group",
         [&] { return cheats.RegisterButton(ETestCheatGroup::Debug, "Win", "", nullptr); }, true, {}, nullptr},
        {"the same name as another kind in the same group",
         [&] { return cheats.RegisterLabel(ETestCheatGroup::Game, "Win", "", nullptr); }, false, {},
         "해당 그룹에 동일한 이름의 치트가 존재합니다.groupType(Game)Name(Win)"},
        {"names are case-sensitive",
         [&] { return cheats.RegisterButton(ETestCheatGroup::Game, "win", "", nullptr); }, true, {}, nullptr},
        {"an undeclared group value",
         [&] { return cheats.RegisterButton(static_cast<ETestCheatGroup>(7), "X", "", nullptr); }, false, {},
         "해당 그룹이 초기화되지 않았습니다.groupType(7)Name(X)"},
        {"a check box with isFirstCall gets its saved state",
         [&] { return cheats.RegisterCheckBox(ETestCheatGroup::Game, "God", "", record("god"), true); }, true,
         {"god:1"}, nullptr},
        {"a blank-padded saved state still reads",
         [&] { return cheats.RegisterCheckBox(ETestCheatGroup::Game, "Off", "", record("off"), true); }, true,
         {"off:0"}, nullptr},
        {"without isFirstCall nothing is called",
         [&] { return cheats.RegisterSlider(ETestCheatGroup::Game, "Speed", "", record("speed"), false); }, true, {},
         nullptr},
        {"a slider with isFirstCall gets its saved value",
         [&] { return cheats.RegisterSlider(ETestCheatGroup::Big, "Speed", "", record("big"), true); }, true,
         {"big:2.500000"}, nullptr},
        {"an unreadable saved value is not passed on",
         [&] { return cheats.RegisterSlider(ETestCheatGroup::Game, "Broken", "", record("broken"), true); }, true, {},
         nullptr},
        {"an app-info cheat",
         [&] { return cheats.RegisterButton_AppInfo("Reset", "", nullptr); }, true, {}, nullptr},
        {"the built-in label's name is taken in AppInfo",
         [&] { return cheats.RegisterLabel_AppInfo("Product Id", "", nullptr); }, false, {},
         "해당 그룹에 동일한 이름의 치트가 존재합니다.groupType(AppInfo)Name(Product Id)"},
    };
    int lastId = 2;  // the two built-in labels
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        log().Clear();
        const int id = c.registration();
        if (c.accepted) {
            // A refused registration uses up no id, so the next accepted one follows directly on
            // the last accepted one.
            EXPECT_EQ(id, lastId + 1);
            lastId = id;
            EXPECT_TRUE(log().lines().empty());
        } else {
            EXPECT_EQ(id, -1);
            ASSERT_EQ(log().lines().size(), 1u);
            EXPECT_EQ(log().lines()[0].type, engine::LogType::Error);
            EXPECT_EQ(log().lines()[0].text, c.error);
        }
        EXPECT_EQ(calls, c.calls);
    }
    // Win, win, God, Off, Speed and Broken. The unreadable saved value doesn't keep Broken from
    // being registered.
    EXPECT_EQ(cheats.GroupIds("Game").size(), 6u);

    // Unregistered ids are never reused; cleared names may be registered again.
    cheats.UnRegisterAll();
    EXPECT_TRUE(cheats.GroupIds("Game").empty());
    // The AppInfo group is spared: its two built-in labels and Reset remain.
    EXPECT_EQ(cheats.GroupIds("AppInfo").size(), 3u);
    EXPECT_EQ(cheats.RegisterButton(ETestCheatGroup::Game, "Win", "", nullptr), lastId + 1);
}

TEST_F(CheatConsole, EveryRowKindWorksAndStoresWhatItShould) {
    Manager& cheats = Manager::Instance();
    std::vector<std::string> calls;
    cheats.RegisterButton(ETestCheatGroup::Game, "Win", "Ends the round", [&] { calls.push_back("win"); });
    cheats.RegisterCheckBox(ETestCheatGroup::Game, "God", "No stuns", [&](bool v) { calls.push_back(v ? "god on" : "god off"); },
                            false);
    cheats.RegisterInputField(ETestCheatGroup::Game, "Name", "Player name",
                              [&](const std::string& t) { calls.push_back("name " + t); });
    cheats.RegisterInputField(ETestCheatGroup::Game, "Stage", "Stored stage",
                              [&](const std::string& t) { calls.push_back("stage " + t); }, [] { return std::string("4"); });
    cheats.RegisterSlider(ETestCheatGroup::Game, "Speed", "", [&](float v) { calls.push_back("speed " + std::to_string(v)); },
                          false);
    cheats.RegisterLabel(ETestCheatGroup::Game, "Nothing", "", [] { return std::optional<std::string>(); });
    cheats.RegisterLabel(ETestCheatGroup::Game, "Missing", "", nullptr);

    cheats.Show();
    ASSERT_TRUE(cheats.View()->IsShown());
    // Tab 1 is Game, since AppInfo holds tab 0.
    Press(cheats.View()->GroupButtons()[1]->gameObject(), "CheatGroupButton(Clone)");
    EXPECT_EQ(TabsSelected(), (std::vector<bool>{false, true, false, false, false}));
    // Lets the AppInfo rows from the first listing go before the new ones are used.
    Tick();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 7u);

    // Button.
    Press(rows[0], "Execute");
    // Check box: starts unticked (no status yet), a press ticks it and reports true.
    auto* box = rows[1]->GetComponent<Velmora::Util::Cheat::CheatItemCheckBox>();
    EXPECT_FALSE(box->IsChecked());
    Press(rows[1], "Execute");
    EXPECT_TRUE(box->IsChecked());
    // Text field without a provider: submitting "" reports "" and shows "" as the placeholder.
    Child(rows[2], "Placeholder")->GetComponent<TextLabel>()->SetText("old");
    // "old" was put there first, so an empty placeholder can only come from the submit.
    Press(rows[2], "Execute");
    EXPECT_EQ(Text(rows[2], "Placeholder"), "");
    Child(rows[2], "Input")->GetComponent<engine::InputField>()->SetText("Kim");
    Press(rows[2], "Execute");
    EXPECT_EQ(Text(rows[2], "Placeholder"), "Kim");
    // Submitting moves the text to the placeholder and empties the input.
    EXPECT_EQ(Child(rows[2], "Input")->GetComponent<engine::InputField>()->text(), "");
    // Text field with a provider: its placeholder comes from it and nothing is stored.
    Tick();
    EXPECT_EQ(Text(rows[3], "Placeholder"), "4");
    Child(rows[3], "Input")->GetComponent<engine::InputField>()->SetText("9");
    Press(rows[3], "Execute");
    // Slider: moving reports nothing, the press reports the value.
    Child(rows[4], "Slider")->GetComponent<engine::Slider>()->SetValue(2.5f);
    Press(rows[4], "Execute");
    // Labels giving none show "None".
    EXPECT_EQ(Text(rows[5], "Value"), "None");
    EXPECT_EQ(Text(rows[6], "Value"), "None");

    // Setting the slider added no entry of its own, so there is a single "speed" and it comes from
    // the press.
    EXPECT_EQ(calls, (std::vector<std::string>{"win", "god on", "name ", "name Kim", "stage 9", "speed 2.500000"}));
    // A second reader of the file, which shows that the statuses were saved at each press and not
    // just kept in memory.
    auto reread = CheatMetaData::CreateMetaData();
    EXPECT_EQ(reread->LastSelectGroupIndex(), 1);
    EXPECT_EQ(reread->GetStatus("Game", "God"), "True");
    EXPECT_EQ(reread->GetStatus("Game", "Name"), "Kim");
    // Empty because this field has a provider, although "9" was submitted. The provider stays the
    // one source of its text.
    EXPECT_EQ(reread->GetStatus("Game", "Stage"), "");
    EXPECT_EQ(reread->GetStatus("Game", "Speed"), "2.5");
    EXPECT_EQ(reread->GetStatus("Game", "Win"), "");

    // Listed again, the rows start from the stored statuses.
    cheats.Hide();
    cheats.Show();
    Tick();
    rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[1]->GetComponent<Velmora::Util::Cheat::CheatItemCheckBox>()->IsChecked());
    EXPECT_EQ(Text(rows[2], "Placeholder"), "Kim");
    EXPECT_FLOAT_EQ(Child(rows[4], "Slider")->GetComponent<engine::Slider>()->value(), 2.5f);

    // The info button shows the description, a second press hides it.
    GameObject* description = Child(rows[0], "Description");
    EXPECT_FALSE(description->activeSelf());
    EXPECT_EQ(Text(description, "Text"), "Ends the round");
    Press(rows[0], "Info");
    EXPECT_TRUE(description->activeSelf());
    Press(rows[0], "Info");
    EXPECT_FALSE(description->activeSelf());
    // Pressing the name works like the info button and toggles the same description.
    Press(rows[0], "NameButton");
    EXPECT_TRUE(description->activeSelf());
}

TEST_F(CheatConsole, TheLastSelectedTabIsRestoredAndAnIndexPastTheEndHighlightsNone) {
    {
        Manager& cheats = Manager::Instance();
        cheats.RegisterButton(ETestCheatGroup::Big, "B", "", nullptr);
        cheats.Show();
        // Tab 2 is Big. The press stores the index that the second console has to pick up.
        Press(cheats.View()->GroupButtons()[2]->gameObject(), "CheatGroupButton(Clone)");
    }
    Manager::Release();
    // The old panel goes at the end of the frame, so it is gone before the next console is built.
    Tick();
    {
        Manager& cheats = Manager::Instance();
        cheats.RegisterButton(ETestCheatGroup::Big, "B", "", nullptr);
        // The tab is highlighted before Show, so the choice is restored when the console is
        // created.
        EXPECT_EQ(TabsSelected(), (std::vector<bool>{false, false, true, false, false}));
        cheats.Show();
        auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(Text(rows[0], "Name"), "B");
    }
    Manager::Release();
    Tick();
    WriteStatusFile("{\"_lastSelectGroupIndex\": 9, \"_cheatStatusDatas\": []}");
    Manager& cheats = Manager::Instance();
    cheats.RegisterLabel(ETestCheatGroup::Last, "Tail", "", [] { return std::optional<std::string>("end"); });
    // Index 9 with five tabs matches none, so no tab is highlighted.
    EXPECT_EQ(TabsSelected(), (std::vector<bool>(5, false)));
    cheats.Show();
    auto rows = Rows();
    // The listing does not stay empty in that case: it shows the cheat of the last group. AppInfo
    // would have given two rows.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "Value"), "end");
}

TEST_F(CheatConsole, RowsOutliveTheirCheatAndPollFiveTimesASecond) {
    Manager& cheats = Manager::Instance();
    int polls = 0;
    int presses = 0;
    const int label = cheats.RegisterLabel(ETestCheatGroup::Game, "Clock", "", [&polls] {
        ++polls;
        return std::optional<std::string>(std::to_string(polls));
    });
    const int button = cheats.RegisterButton(ETestCheatGroup::Game, "Go", "", [&presses] { ++presses; });
    cheats.Show();
    Press(cheats.View()->GroupButtons()[1]->gameObject(), "CheatGroupButton(Clone)");
    Tick();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Listing the row has already polled the provider, so the count starts anew for the measured
    // second.
    polls = 0;
    TickFor(1.0);
    // At a fifth of a second per poll there are five in a second, or six if one falls on the edge.
    EXPECT_GE(polls, 5);
    EXPECT_LE(polls, 6);

    // Unregistered while shown: the rows keep working on their own copies.
    cheats.UnRegister(label);
    cheats.UnRegister(button);
    // The manager has forgotten the cheat, while the row on the screen still exists.
    EXPECT_EQ(cheats.FindItem(label), nullptr);
    TickFor(0.5);
    Press(rows[1], "Execute");
    EXPECT_EQ(presses, 1);
    cheats.Hide();
    cheats.Show();
    Tick();
    // A new listing is built from the registered cheats, and none is left in this group.
    EXPECT_TRUE(Rows().empty());
}

TEST_F(CheatConsole, ARowGivenAnotherKindsContextShowsNothing) {
    Velmora::Util::Cheat::Context::CheatButtonContext context;
    context.SetName("Wrong");
    bool called = false;
    context.SetOnClick([&called] { called = true; });
    auto* row = Velmora::Util::ObjectUtil::LoadAndInstantiate<Velmora::Util::Cheat::CheatItemCheckBox>("CheatItemCheckBox");
    ASSERT_NE(row, nullptr);
    // The status "True" would tick a check box that accepts its context. The row must stay
    // unticked, which shows that the status is ignored together with the context.
    row->Init(context, "True");
    EXPECT_EQ(Text(row->gameObject(), "Name"), "Cheat");  // the template's own text, untouched
    EXPECT_FALSE(row->IsChecked());
    // The press must neither run the callback of the foreign context nor tick the box.
    Press(row->gameObject(), "Execute");
    EXPECT_FALSE(called);
    EXPECT_FALSE(row->IsChecked());
}

TEST_F(CheatConsole, WithoutThePanelTemplateRegistrationStillWorks) {
    // Has to be in place before Instance(), because the console loads its panel template when it
    // is created.
    testing_support::TempAssets empty("cheatnoview");
    Manager& cheats = Manager::Instance();
    EXPECT_TRUE(log().Contains("[CheatManager.Init] No \"CheatView\" template"));
    EXPECT_EQ(cheats.View(), nullptr);
    // The id is 3, so the two built-in labels were registered as usual without a panel.
    EXPECT_EQ(cheats.RegisterButton(ETestCheatGroup::Game, "Win", "", nullptr), 3);
    // Both calls must cope with the missing panel, and neither may store anything.
    cheats.Show();
    cheats.Hide();
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(CheatConsole, ReleaseTakesThePanelWhereverItWasMovedAndItsTabsNoLongerReachTheConsole) {
    Manager& cheats = Manager::Instance();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // Moved out of the console's own object, so destroying that object would not take the panel
    // along. Release has to deal with the panel itself.
    cheats.View()->transform()->SetParent(elsewhere->transform(), false);
    // A reference that becomes false when its object is destroyed. A plain pointer could not be
    // tested after the release.
    engine::Ref<Velmora::Util::Cheat::CheatView> view(cheats.View());
    GameObject* tab = view->GroupButtons()[1]->gameObject();
    Manager::Release();
    Press(tab, "CheatGroupButton(Clone)");  // still there until the end of the frame
    // A tab press normally stores the selected index. No file means the press after the release
    // had no effect on the console.
    EXPECT_FALSE(std::filesystem::exists(file_));
    Tick();
    EXPECT_FALSE(view);
    EXPECT_EQ(GameObject::Find("[CheatManager]"), nullptr);
}

}  // namespace
