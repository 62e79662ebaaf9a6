#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Engine;

// Delayed calls of behaviours' methods by name (Invoke / InvokeRepeating).
// Due calls run in the order they were scheduled.
class InvokeScheduler {
public:
    explicit InvokeScheduler(Engine& engine) : engine_(engine) {}

    void Schedule(Behaviour& owner, std::string_view name, float delay, float repeatRate);
    void Cancel(const Behaviour& owner);
    void Cancel(const Behaviour& owner, std::string_view name);
    bool IsPending(const Behaviour& owner) const;
    bool IsPending(const Behaviour& owner, std::string_view name) const;

    // Runs the calls that are due.
    void Run();

private:
    struct Call {
        Behaviour* owner;
        std::string name;
        std::int64_t dueNs;
        std::int64_t repeatNs;  // 0: once
        int frame;              // frame it was scheduled in
        bool cancelled;
    };

    void Compact();

    Engine& engine_;
    std::vector<Call> calls_;
    int running_ = 0;
};

}  // namespace engine
