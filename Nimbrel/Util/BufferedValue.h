#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace Velmora::Util {

// A value that remembers whether it changed since the holder last confirmed it,
// so that a view can redraw only after a real change.
template <class T>
class BufferedValue {
public:
    explicit BufferedValue(T value) : value_(std::move(value)) {}

    const T& Value() const { return value_; }
    // An equal value changes nothing, not even the flag.
    void SetValue(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        isChanged_ = true;
    }

    bool IsChanged() const { return isChanged_; }

    // Clears the flag and returns the value.
    T Confirm() {
        isChanged_ = false;
        return value_;
    }

    // "{value}, {true|false}"
    std::string ToString() const {
        std::ostringstream out;
        out << *this;
        return out.str();
    }

    friend std::ostream& operator<<(std::ostream& os, const BufferedValue& v) {
        return os << v.value_ << ", " << (v.isChanged_ ? "true" : "false");
    }

private:
    T value_;
    bool isChanged_ = true;
};

}  // namespace Velmora::Util
