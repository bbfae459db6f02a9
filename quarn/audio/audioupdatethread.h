#pragma once

namespace quarn::audio {

// The "audio" thread that updates the current audio device ten times a
// second while the main thread plays and stops channels.
class AudioUpdateThread
{
public:
    static constexpr double INTERVAL = 0.1;

    static void start();
    // Waits until the thread has ended; nothing when it is not running.
    static void stop();
    static bool isRunning();
};

} // namespace quarn::audio
