#pragma once

#include <cstdint>

#include "apps/pebblewick/pellix/hudcontainer.h"

namespace quarn::pebblewick {
class Actor;
}

namespace quarn::pebblewick::pellix {

// The player's HUD: the root of its components, drawn by the level's
// orthographic pass with pixel (0, 0) at the top left corner and y growing
// downwards.
class Hud : public HudContainer
{
public:
    struct DisplaySize
    {
        std::uint32_t width;
        std::uint32_t height;
    };
    // What the HUD lays out for before any display has had a size.
    static constexpr DisplaySize DEFAULT_DISPLAY_SIZE{800, 600};

    // Scales its node to pixels of the display and hangs it into the scene
    // of the active level's orthographic pass, when there is one.
    explicit Hud(Actor* player);
    ~Hud() override;

    Actor* getPlayer() const { return m_player; }

    // The display's size in pixels. A display that reports a zero width or
    // height (minimised, or between modes) gives the last size that was
    // whole, so that nothing is laid out by dividing by zero.
    static DisplaySize displaySize();
    // Forgets the last whole size.
    static void resetDisplaySize();

private:
    Actor* m_player;
};

using HudRefPtr = quarn::core::RefPtr<Hud>;

} // namespace quarn::pebblewick::pellix
