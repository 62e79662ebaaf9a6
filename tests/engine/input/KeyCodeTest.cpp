/*
 * Checks the key code table in both directions: codes are turned into names and back, selected
 * codes are pinned to fixed numbers, and names outside the table must be refused. The first test
 * scans a whole range of integers, so a known code without a name, or with a name already in use,
 * makes it fail.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(KeyCodeTest, EveryNameReadsBackAsItsKey) {
    std::set<std::string> names;
    // Starts below zero and runs well past 325, the highest code pinned in the next test, so gaps
    // and both ends are tried as unknown values.
    for (int value = -1; value <= 512; ++value) {
        const auto key = static_cast<KeyCode>(value);
        const std::string name = KeyCodeName(key);
        EXPECT_EQ(IsKnownKeyCode(key), !name.empty()) << value;
        if (name.empty()) continue;
        KeyCode parsed = KeyCode::Escape;
        ASSERT_TRUE(TryParseKeyCode(name, parsed)) << name;
        EXPECT_EQ(parsed, key) << name;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
    }
    // None, 5 control keys, 10 digits, 26 letters, 4 arrows, 12 function keys,
    // 6 modifiers, BackQuote, Delete, Home, End, PageUp, PageDown, 3 mouse buttons.
    EXPECT_EQ(names.size(), 73u);
}

TEST(KeyCodeTest, NamesAndNumbersMatchTheCommercialEngine) {
    struct Case {
        KeyCode key;
        const char* name;
        int number;
    };
    for (const Case& c : {Case{KeyCode::None, "None", 0}, Case{KeyCode::Backspace, "Backspace", 8},
                          Case{KeyCode::Return, "Return", 13}, Case{KeyCode::Escape, "Escape", 27},
                          Case{KeyCode::Space, "Space", 32}, Case{KeyCode::Alpha0, "Alpha0", 48},
                          Case{KeyCode::Alpha9, "Alpha9", 57}, Case{KeyCode::BackQuote, "BackQuote", 96},
                          Case{KeyCode::A, "A", 97}, Case{KeyCode::Z, "Z", 122},
                          Case{KeyCode::Delete, "Delete", 127}, Case{KeyCode::UpArrow, "UpArrow", 273},
                          Case{KeyCode::LeftArrow, "LeftArrow", 276}, Case{KeyCode::PageDown, "PageDown", 281},
                          Case{KeyCode::F1, "F1", 282}, Case{KeyCode::F12, "F12", 293},
                          Case{KeyCode::RightShift, "RightShift", 303}, Case{KeyCode::LeftAlt, "LeftAlt", 308},
                          Case{KeyCode::Mouse0, "Mouse0", 323}, Case{KeyCode::Mouse2, "Mouse2", 325}}) {
        EXPECT_STREQ(KeyCodeName(c.key), c.name);
        EXPECT_EQ(static_cast<int>(c.key), c.number) << c.name;
    }
}

TEST(KeyCodeTest, UnknownNamesLeaveTheKeyAlone) {
    // Matching is exact: case counts, surrounding spaces are not trimmed, and the empty string is
    // no name.
    for (const char* name : {"", "Enter", "return", "a", "F13", "Mouse3", " Space", "Space "}) {
        KeyCode key = KeyCode::Tab;
        EXPECT_FALSE(TryParseKeyCode(name, key)) << '"' << name << '"';
        EXPECT_EQ(key, KeyCode::Tab);
    }
}

}  // namespace
}  // namespace engine
