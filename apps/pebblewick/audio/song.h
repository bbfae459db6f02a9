#pragma once

#include <string>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::soundsystem {

// One piece of music of the radio, played through a sound controller in the
// music slot of the current stage's sound system.
class Song : public quarn::core::RefCounted
{
public:
    Song(int tapeIndex, const std::string& key, bool loop);
    ~Song() override;

    virtual void finalize() {}

    // Starts the song with a fade-in of 1 s, or resumes it where its
    // channel was paused.
    void play();
    // Fades out over 0.9 s, then stops; the song lets its controller go.
    void stop();
    void pause();
    // True once less than a second of the song is left (the next song then
    // starts while this one fades), when it cannot play, or when its channel
    // stopped. A looping song never finishes.
    bool isFinished() const;

    SoundController* getController() const { return m_controller.get(); }
    int getTapeIndex() const { return m_tapeIndex; }
    const std::string& getKey() const { return m_key; }
    bool isLooping() const { return m_loop; }

private:
    SoundControllerRefPtr m_controller;
    int m_tapeIndex;
    std::string m_key;
    bool m_loop;
};

using SongRefPtr = quarn::core::RefPtr<Song>;

} // namespace quarn::pebblewick::soundsystem
