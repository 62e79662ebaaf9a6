/*
 * Checks how the application opens web addresses, reports facts about itself and records a request
 * to quit. The fixture swaps the process spawner for one that stores its arguments, so OpenURL
 * runs to its end without starting a program and a test can look at the command it would have run.
 * The spawner and the quit state are static, so they have to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        previous_ = Application::SetSpawner([this](const std::vector<std::string>& argv) {
            calls_.push_back(argv);
            return true;
        });
    }
    // The recorder captures this, so it must be taken out before the fixture is gone.
    ~ApplicationTest() override { Application::SetSpawner(previous_); }

    std::vector<std::vector<std::string>> calls_;
    Application::Spawner previous_;
};

// Just http and https with a host may open, in either letter case, and the address goes to
// xdg-open unchanged. Blanks, control characters, a missing host and other schemes are refused
// with one logged error and no spawn.
TEST_F(ApplicationTest, OpenURLStartsTheBrowserForWebAddressesOnly) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/ringaway?x=1#top", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://x y", false},
        {"http://x\ny", false},
        {"https://x\ty", false},
        {"-x", false},
        {"", false},
        {"http:example.org", false},
        {"https://", false},
        {"http:///path", false},
        {"mailto:a@b.c", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        calls_.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
        if (c.opened) {
            ASSERT_EQ(calls_.size(), 1u);
            EXPECT_EQ(calls_[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(log.Count(LogType::Error), 0u);
        } else {
            EXPECT_TRUE(calls_.empty());
            EXPECT_EQ(log.Count(LogType::Error), 1u);
            EXPECT_TRUE(log.Contains("Application.OpenURL: refused"));
        }
    }
}

TEST_F(ApplicationTest, AFailedStartIsReported) {
    Application::SetSpawner([](const std::vector<std::string>&) { return false; });
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains("could not start xdg-open"));
}

TEST_F(ApplicationTest, ProgramFacts) {
    EXPECT_EQ(Application::productName(), "Ringaway");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_NE(Application::version(), "0.0.0");
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::Quit(3);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(Application::exitCode(), 3);
    Application::ResetQuit();
    EXPECT_FALSE(Application::isQuitting());
}

}  // namespace
