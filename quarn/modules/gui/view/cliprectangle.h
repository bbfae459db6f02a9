#pragma once

namespace quarn::gui {

// A clipping rectangle in a window's own coordinates, with top and bottom
// measured downward (positive below the window's origin).
struct ClipRectangle
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool operator==(const ClipRectangle&) const = default;
};

} // namespace quarn::gui
