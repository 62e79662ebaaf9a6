#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback. Add returns a token for Remove. Handlers may add or
// remove handlers (themselves included) while the event runs: removed ones are
// skipped at once, added ones are first called on the next Invoke.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        if (!handler) return 0;
        Token token = ++lastToken_;
        entries_.push_back({token, std::move(handler), true});
        return token;
    }

    // Returns whether a handler was removed.
    bool Remove(Token token) {
        for (auto& e : entries_) {
            if (e.token == token && e.alive) {
                e.alive = false;
                ++removed_;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) e.alive = false;
        removed_ = entries_.size();
        Compact();
    }

    // Calls every handler in the order they were added. Arguments are passed
    // as given, so reference arguments reach every handler.
    void Invoke(Args... args) {
        ++depth_;
        struct Leave {
            Event* self;
            ~Leave() {
                --self->depth_;
                self->Compact();
            }
        } leave{this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].alive) continue;
            // Copy: the handler may remove itself or grow the list.
            Handler h = entries_[i].handler;
            h(args...);
        }
    }

    void operator()(Args... args) { Invoke(args...); }

    std::size_t Count() const { return entries_.size() - removed_; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
    };

    void Compact() {
        if (depth_ > 0 || removed_ == 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        removed_ = 0;
    }

    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    std::size_t removed_ = 0;
    int depth_ = 0;
};

}  // namespace engine
