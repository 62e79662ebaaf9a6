/*
 * Records the trigger messages that behaviours receive, so a test can compare them as text and
 * check that enters and exits match. A Probe hands each message to its ContactLog first and then
 * runs the test's hook, which may change the world. Probes can share one log, so its order is the
 * order of delivery across them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace physics_test {

// What the probes heard, as "<frame> <enter|exit|stay> <receiver object> <other collider's object>".
struct ContactLog {
    struct Event {
        int frame;
        std::string kind;
        // The id of the behaviour, not of its object, so two probes on one object are tracked
        // apart.
        engine::InstanceId receiver;
        engine::InstanceId other;
        std::string line;
    };

    std::vector<Event> events;
    // Filters Lines() only; stays are stored and checked either way.
    bool recordStays = false;

    void Add(const char* kind, const engine::Behaviour& receiver, const engine::Collider& other) {
        std::string line = std::to_string(engine::Time::frameCount()) + " " + kind + " " + receiver.gameObject()->name() +
                           " " + other.gameObject()->name();
        // The text is built now because either object may be destroyed before the log is read.
        events.push_back({engine::Time::frameCount(), kind, receiver.GetInstanceID(), other.GetInstanceID(), line});
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.kind != "stay" || recordStays) out.push_back(e.line);
        }
        return out;
    }

    // Every (receiver, other) sequence alternates enter, exit, starting with an
    // enter; stays only between them. Returns the pairs still inside.
    std::vector<std::string> CheckAlternation() const {
        // Maps each pair now inside to the line of its enter, which is reported if no exit
        // follows.
        std::map<std::pair<engine::InstanceId, engine::InstanceId>, std::string> inside;
        for (const auto& e : events) {
            auto key = std::make_pair(e.receiver, e.other);
            bool in = inside.count(key) > 0;
            if (e.kind == "enter") {
                EXPECT_FALSE(in) << "duplicate enter: " << e.line;
                inside[key] = e.line;
            } else if (e.kind == "exit") {
                EXPECT_TRUE(in) << "exit without enter: " << e.line;
                inside.erase(key);
            } else {
                EXPECT_TRUE(in) << "stay outside a contact: " << e.line;
            }
        }
        std::vector<std::string> open;
        // Listed in the order of the ids, not of time.
        for (const auto& [key, line] : inside) open.push_back(line);
        return open;
    }
};

// Records every trigger message; optional hooks act on them.
class Probe : public engine::Behaviour {
public:
    // May be null: the probe then records nothing but still runs its hooks.
    std::shared_ptr<ContactLog> log;
    std::function<void(Probe&, engine::Collider&)> onEnter;
    std::function<void(Probe&, engine::Collider&)> onExit;
    std::function<void(Probe&, engine::Collider&)> onStay;

    void OnTriggerEnter(engine::Collider& other) override {
        // Logged before the hook, so messages the hook sets off come later in the log, and a hook
        // that throws still leaves its line.
        if (log) log->Add("enter", *this, other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        if (log) log->Add("exit", *this, other);
        if (onExit) onExit(*this, other);
    }
    void OnTriggerStay(engine::Collider& other) override {
        if (log) log->Add("stay", *this, other);
        if (onStay) onStay(*this, other);
    }
};

}  // namespace physics_test
