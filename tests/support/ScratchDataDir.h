#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/DataPath.h"
#include "engine/core/PlayerPrefs.h"

namespace testing_support {

// An empty data folder of the running test for its lifetime: the preferences
// read and write there, and the default data path comes back afterwards.
class ScratchDataDir {
public:
    explicit ScratchDataDir(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() /
               ("ringaway-" + tag + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataPath::Set(dir_);
        engine::PlayerPrefs::Reload();
    }
    ~ScratchDataDir() {
        engine::DataPath::Reset();
        engine::PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
