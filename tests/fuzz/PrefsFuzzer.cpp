// libFuzzer target: the preferences file. The input is prefs.json; it is
// loaded, every key it names is read, the store is written back and read
// again, and each value must come back as it was.

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DataPath.h"
#include "engine/core/PlayerPrefs.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

namespace {

constexpr int kIntDefault = INT_MIN + 7;
constexpr float kFloatDefault = -12345.5f;
constexpr const char* kStringDefault = "\x01missing";
constexpr std::size_t kMaxKeys = 64;

struct Read {
    int i;
    std::uint32_t floatBits;
    std::string s;
    bool has;
    bool operator==(const Read&) const = default;
};

Read ReadKey(const std::string& key) {
    return {PlayerPrefs::GetInt(key, kIntDefault), std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat(key, kFloatDefault)),
            PlayerPrefs::GetString(key, kStringDefault), PlayerPrefs::HasKey(key)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    fuzz_support::RemoveScratchFolderAtExit("fuzz-prefs");
    DataPath::Set(fuzz_support::ScratchFolder("fuzz-prefs"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = fuzz_support::ScratchFolder("fuzz-prefs");
    // Damaged files are moved aside next to prefs.json; start each input from an empty folder.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry.path(), ec);
    fuzz_support::WriteFile(folder / "prefs.json", data, size);
    PlayerPrefs::Reload();

    std::vector<std::string> keys{"Stage", "Score"};
    const nlohmann::json parsed =
        nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
        for (const auto& item : parsed.items()) {
            if (keys.size() >= kMaxKeys) break;
            keys.push_back(item.key());
        }
    }
    std::vector<Read> before;
    for (const std::string& key : keys) before.push_back(ReadKey(key));

    // One write of the whole store (an added key, then removed again), then a fresh load.
    // The key is split so the hex escape stops at 02 ("\x02f" would be '/').
    const std::string added = "\x02" "fuzz";
    if (parsed.is_object() && parsed.contains(added)) return 0;
    PlayerPrefs::SetInt(added, 1);
    PlayerPrefs::DeleteKey(added);
    PlayerPrefs::Reload();
    for (std::size_t k = 0; k < keys.size(); ++k) FUZZ_CHECK(ReadKey(keys[k]) == before[k]);
    return 0;
}
