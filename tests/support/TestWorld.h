/*
 * Provides a fixture that owns a live engine and steps it by a chosen frame time, while a log sink
 * collects what is logged meanwhile.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace testing_support {

// Captures the engine log for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        engine::LogType type;
        std::string text;
    };

    // The sink keeps a pointer to this object, so the capture must stay at one address until its
    // destructor restores the previous sink. Nested captures have to end in reverse order.
    LogCapture() {
        previous_ = engine::Debug::SetSink(
            [this](engine::LogType type, std::string_view text) { lines_.push_back({type, std::string(text)}); });
    }
    ~LogCapture() { engine::Debug::SetSink(previous_); }

    const std::vector<Line>& lines() const { return lines_; }
    std::size_t Count(engine::LogType type) const {
        std::size_t n = 0;
        for (const auto& l : lines_) n += l.type == type ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view fragment) const {
        for (const auto& l : lines_) {
            if (l.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    engine::Debug::Sink previous_;
};

// A running engine with a fixed frame time: build objects, tick, read results.
class TestWorld : public ::testing::Test {
protected:
    explicit TestWorld(double frameTime = 0.02) : frameTime_(frameTime) {}

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick(frameTime_);
    }
    void TickFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.05 s at 0.02 s a frame gives 3 frames.
        int frames = static_cast<int>(seconds / frameTime_ + 0.5);
        Tick(frames);
    }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }
    double frameTime() const { return frameTime_; }

    engine::GameObject* Make(std::string name = "Object") { return engine::GameObject::Create(std::move(name)); }

    engine::Engine& engine() { return *engine_; }
    LogCapture& log() { return log_; }

private:
    // Declared before the engine, so it is built first and destroyed last and also catches lines
    // logged during engine construction and destruction.
    LogCapture log_;
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    double frameTime_;
};

}  // namespace testing_support
