#pragma once

#include <string>

#include "quarn/audio/sound.h"
#include "quarn/objects/node.h"

namespace quarn::framework {

// A scene node that owns a sound and carries a positional channel along
// with its world position. It draws nothing and is hidden from the start.
class SoundNode : public quarn::objects::Node
{
public:
    // A new sound without a stream.
    SoundNode();
    explicit SoundNode(quarn::audio::Sound* sound);
    // Throws the loader's FileNotFoundException when the asset is missing.
    SoundNode(const std::string& fileName, bool buffered);
    // Shares the sound.
    SoundNode(const SoundNode& other);

    SoundNode* clone() const override { return new SoundNode(*this); }
    void update(double time, double deltaTime) override;
    void dump(std::ostream& out) const override;

    quarn::audio::Sound* getSound() const { return m_sound.get(); }

    quarn::audio::SampleStream* getSourceStream() const { return m_sound->getSourceStream(); }
    void setSourceStream(quarn::audio::SampleStream* stream) { m_sound->setSourceStream(stream); }
    bool getLoop() const { return m_sound->getLoop(); }
    void setLoop(bool loop) { m_sound->setLoop(loop); }
    float getVolume() const { return m_sound->getVolume(); }
    void setVolume(float volume) { m_sound->setVolume(volume); }
    double getDuration() const { return m_sound->duration(); }
    void play() { m_sound->play(); }
    void stop() { m_sound->stop(); }

private:
    quarn::audio::SoundRefPtr m_sound;
};

using SoundNodeRefPtr = quarn::core::RefPtr<SoundNode>;

} // namespace quarn::framework
