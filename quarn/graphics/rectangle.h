#pragma once

#include <cstdint>

namespace quarn::graphics {

// A rectangle given by its edges. Width and height are computed
// and may be negative.
template <class T> struct RectangleT
{
    RectangleT() = default;
    RectangleT(T width, T height) : right(width), bottom(height) {}
    RectangleT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    T width() const { return right - left; }
    T height() const { return bottom - top; }

    bool operator==(const RectangleT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RectangleT& o) const { return !(*this == o); }

    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;
};

using Rectangle = RectangleT<std::int32_t>;

} // namespace quarn::graphics
