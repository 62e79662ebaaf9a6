/*
 * Checks that with an empty sink set, log lines reach stderr whole, an embedded NUL included.
 */
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Debug;

TEST(DebugTest, TheDefaultSinkWritesEveryByteOfALine) {
    const Debug::Sink previous = Debug::SetSink({});
    ::testing::internal::CaptureStderr();
    Debug::LogError(std::string("scene \"to\0wn\" is missing", 24));
    Debug::LogWarning("second");
    const std::string written = ::testing::internal::GetCapturedStderr();
    Debug::SetSink(previous);
    // The lines take 8 + 24 + 1 and 10 + 6 + 1 bytes: 50.
    EXPECT_EQ(written, std::string("[error] scene \"to\0wn\" is missing\n[warning] second\n", 50));
}

}  // namespace
