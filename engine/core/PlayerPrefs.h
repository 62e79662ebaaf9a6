#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Persistent key/value store in one JSON file, prefs.json, in DataPath::Get().
// Read on first use; every change is written through atomically (temporary
// file, fsync, rename, fsync of the folder), so the file always holds either
// the old or the new contents. A key holds one type at a time: setting it with
// another type replaces the old value, and a getter for another type returns
// its default. Keys and strings are UTF-8, kept byte for byte. Main thread only.
//
// A file that cannot be read as a whole is reported, read as empty and moved
// aside to prefs.json.damaged. A single value read from the file that cannot
// be used (a getter of another type, or one refused by RejectValue) is
// reported with the file and the key, once per load, and the file as it was
// is kept as prefs.json.damaged before anything is written over it.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // Sets several ints in one write, so the file never holds only some of them.
    static void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);

    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Non-finite values cannot be stored: they are refused with an error.
    static void SetFloat(std::string_view key, float value);

    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    // Reports that the stored value of `key` cannot be used (`why` follows the
    // value: "is below 1"), drops it, so getters return their defaults, and
    // keeps the file as it was (see above). For checks only the caller knows.
    static void RejectValue(std::string_view key, std::string_view why);
    // The keys stored, in byte order.
    static std::vector<std::string> Keys();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes values that an earlier failed write left only in memory.
    // True when the file holds everything.
    static bool Save();

    // Drops the in-memory copy; the next call reads the file again (from the
    // data folder as it is then).
    static void Reload();

    // Whether the file loaded last was damaged: unreadable as a whole, or
    // holding a value that was reported unusable (as far as read so far). A
    // missing file is not damage.
    static bool LoadFoundDamage();

    // The file in use: the one loaded from, or the one the next load will read.
    static std::filesystem::path FilePath();
};

}  // namespace engine
