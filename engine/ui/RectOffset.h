#pragma once

namespace engine {

class FieldVisitor;

// Padding of a layout: left, right, top, bottom, in pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    RectOffset() = default;
    RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    void VisitFields(FieldVisitor& v);

    friend bool operator==(const RectOffset& a, const RectOffset& b) {
        return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
    }
};

}  // namespace engine
