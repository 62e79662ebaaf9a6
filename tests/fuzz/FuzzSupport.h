#pragma once

// Helpers shared by the libFuzzer targets.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"

namespace fuzz_support {

// The engine log stays silent: a fuzzer runs millions of inputs, most of them
// rejected with a message. RINGAWAY_FUZZ_LOG=1 keeps it (to replay one input).
inline void QuietLog() {
    if (std::getenv("RINGAWAY_FUZZ_LOG") != nullptr) return;
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
}

// A folder of this process under the temporary folder, made empty on first use.
inline const std::filesystem::path& ScratchFolder(std::string_view name) {
    static const std::filesystem::path folder = [name] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("ringaway-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline void RemoveScratchFolderAtExit(std::string_view name) {
    static std::string kept(name);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchFolder(kept), ec);
    });
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Stops the fuzzer with a message when a property of the code under test does not hold.
#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);    \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)

}  // namespace fuzz_support
