#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"

namespace testing_support {

// An asset root of the test's own in a temp directory (unique per process and
// test), installed as the Resources root and removed afterwards.
class TempAssets {
public:
    explicit TempAssets(const std::string& prefix = "assets") {
        root_ = std::filesystem::temp_directory_path() /
                ("ringaway-" + prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "resources");
        std::filesystem::create_directories(root_ / "scenes");
        engine::Resources::SetRoot(root_);
    }
    ~TempAssets() {
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes a file under the root (e.g. "resources/Navigator/Unit.json"), making its folders.
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Writes a file under resources/.
    void Write(const std::string& relative, const std::string& bytes) const { WriteFile("resources/" + relative, bytes); }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
