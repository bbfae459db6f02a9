#pragma once

#include <string>

#include "quarn/core/controller.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::audio {
class Sound;
class OutputChannel;
} // namespace quarn::audio

namespace quarn::pebblewick::soundsystem {

class SoundSystem;

// Plays one preloaded sound for a sound system: the slot's volume and
// factor, a volume and a linear fade of its own, a loop count, the OpenAL
// reference distance and, optionally, a node the sound follows. The sound it
// plays is its controllable and evaluates it once per frame.
class SoundController : public quarn::core::Controller
{
public:
    SoundController(SoundSystem* system, int slot);
    SoundController(const SoundController& other);
    ~SoundController() override;

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override;

    // Audible from now on, after a fade-in of that many seconds (0 none);
    // time and loops restart, a channel that still plays is not restarted.
    void play(float fadeIn);
    void stop();
    // Continues a paused channel, or starts a stopped one, at the volume.
    void resume();
    bool isPaused() const;

    void setVolume(float volume);
    float getVolume() const { return m_volume; }
    // Number of plays; negative plays endlessly.
    void setLoop(int count);
    int getLoop() const { return m_loopCount; }
    void setReferenceDistance(float distance);
    float getReferenceDistance() const { return m_referenceDistance; }
    // The sound follows the node's world position; null stops following.
    void setNode(quarn::objects::Node* node);
    quarn::objects::Node* getNode() const { return m_node.get(); }

    // Positive fades in over that many seconds, negative fades out.
    void setFadeTime(float seconds) { m_fadeTime = seconds; }
    float getFadeTime() const { return m_fadeTime; }
    void setStopWhenFaded(bool stop) { m_stopWhenFaded = stop; }
    float getFade() const { return m_fade; }
    // Fades out over one second (or the time given) and stops then.
    void fadeOut(float seconds)
    {
        m_fadeTime = -seconds;
        m_stopWhenFaded = true;
    }

    double getDuration() const;
    double getTime() const { return m_time; }
    int getLoopCounter() const { return m_loopCounter; }
    bool isFinished() const { return m_finished; }
    int getSlot() const { return m_slot; }
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }
    SoundSystem* getSoundSystem() const { return m_soundSystem; }

    quarn::audio::Sound* getSound() const;
    // slot volume x slot factor x volume x fade.
    float gain() const;

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    quarn::audio::OutputChannel* channel() const;
    void applyGain();
    void updatePosition(quarn::audio::Sound* sound);
    void applyReferenceDistance();
    void fail(const char* operation);

    SoundSystem* m_soundSystem;
    int m_slot;
    int m_loopCount = 1;
    int m_loopCounter = 1;
    float m_fade = 1.0f;
    float m_volume = 1.0f;
    float m_fadeTime = 0.0f;
    float m_referenceDistance = 3.0f;
    double m_time = 0.0;
    bool m_finished = false;
    bool m_stopWhenFaded = false;
    quarn::objects::NodeRefPtr m_node;
    std::string m_key;
};

using SoundControllerRefPtr = quarn::core::RefPtr<SoundController>;

} // namespace quarn::pebblewick::soundsystem
