#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Nimbrel/Util/Cheat/Scripts/MetaData/CheatStatusData.h"

namespace Velmora::Util { class LogClassPrinter; }

namespace Velmora::Util::Cheat::MetaData {

// The cheat console's saved state: the tab selected last and each cheat's
// last status, in "cheat_metafile.json" in the data folder. Read once when
// created; every status or tab change rewrites the whole file atomically.
//
// A damaged file is read member by member: what is missing, null, of the
// wrong type or out of range keeps its default and is logged, unknown members
// are ignored. Before the first rewrite the damaged file is kept beside it as
// "cheat_metafile.json.damaged".
class CheatMetaData {
public:
    static constexpr const char* FILE_NAME = "cheat_metafile.json";

    // The file in the data folder as it is now.
    static std::filesystem::path FILE_PATH();

    // Loads the file at FILE_PATH(), or starts empty; writes nothing.
    static std::unique_ptr<CheatMetaData> CreateMetaData();
    // Loads `file` (kept as the file to save to).
    static std::unique_ptr<CheatMetaData> Load(const std::filesystem::path& file);

    // The hash of a text over its UTF-16 units (surrogate pairs included).
    static std::int32_t GroupCheatHash(std::string_view text);

    // Asking creates the entry (in memory) with status "".
    const std::string& GetStatus(std::string_view groupName, std::string_view cheatName);
    void SetStatus(std::string_view groupName, std::string_view cheatName, std::string status);

    int LastSelectGroupIndex() const { return _lastSelectGroupIndex; }
    void SetLastSelectGroupIndex(int value);

    const std::vector<CheatStatusData>& CheatStatusDatas() const { return _cheatStatusDatas; }
    const std::filesystem::path& FilePath() const { return _filePath; }

    // The file's text: the members in their order, pretty-printed.
    std::string ToJson() const;

    // The status texts of floats: invariant, shortest that reads back alike.
    static std::string FloatText(float value);
    // Finite numbers only ("NaN", "Infinity" and the like are unreadable); blanks around are ignored.
    static bool TryParseFloat(std::string_view text, float& value);
    // "True"/"False" in any case; blanks around are ignored.
    static bool TryParseBool(std::string_view text, bool& value);

private:
    explicit CheatMetaData(std::filesystem::path file) : _filePath(std::move(file)) {}

    CheatStatusData& Find(std::string_view groupName, std::string_view cheatName);
    void Read(const std::string& text);
    void SaveMetaData();
    bool KeepDamagedFile(std::string& problem);
    static LogClassPrinter& LogPrinter();

    int _lastSelectGroupIndex = 0;
    std::vector<CheatStatusData> _cheatStatusDatas;
    std::filesystem::path _filePath;
    // The damaged file's bytes, until they are kept beside it.
    std::optional<std::string> _damagedText;
    bool _damaged = false;
};

}  // namespace Velmora::Util::Cheat::MetaData
