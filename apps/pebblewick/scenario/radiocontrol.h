#pragma once

namespace quarn::pebblewick {

// The radio of a level as the director's radio key sees it. The radio lives
// with the level's sound system, above the director, and implements this.
class RadioControl
{
public:
    virtual ~RadioControl() = default;

    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Announces the current tape in a status bubble of the actor "radio".
    virtual void showSongBubble() = 0;
};

} // namespace quarn::pebblewick
