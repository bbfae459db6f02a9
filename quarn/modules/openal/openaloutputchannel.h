#pragma once

#include <AL/al.h>

#include <cstdint>
#include <memory>

#include "quarn/audio/outputchannel.h"
#include "quarn/modules/openal/openalbuffer.h"
#include "quarn/modules/openal/openaleffectslot.h"

namespace quarn::openal {

class OpenALAudioDevice;

// Plays one sample stream on one OpenAL source, streaming long sounds and
// buffering short ones.
class OpenALOutputChannel : public quarn::audio::OutputChannel
{
public:
    OpenALOutputChannel(quarn::audio::SampleStream* stream, OpenALAudioDevice* device);
    ~OpenALOutputChannel() override;

    void play() override;
    void stop() override;
    void pause() override;
    void resume() override;
    void setPitch(float pitch) override;
    void setLooping(bool looping) override;
    // Clamped to 0..1.
    void setGain(float gain) override;
    void setPosition(const quarn::math::Vector& position) override;
    bool isAudible() const override { return true; }
    void prepareBuffer(bool streaming) override;

    // Refills a playing stream and ends a channel whose source ran out; the
    // device calls it with its mutex held.
    void update();
    // Stops and frees the buffers and the effect slot. (Not "release",
    // which counts the references.)
    void releaseResources();

    ALuint getSource() const { return m_source; }
    const OpenALBuffer& getBuffer() const { return *m_buffer; }
    void setEffectSlot(OpenALEffectSlot* slot) { m_effectSlot = slot; }
    OpenALEffectSlot* getEffectSlot() const { return m_effectSlot.get(); }

    // Sources generated and not yet deleted, in the whole process.
    static std::int32_t activeSources();

private:
    void setSourceLooping();
    void finishStreamedSource();

    ALuint m_source = 0;
    std::unique_ptr<OpenALBuffer> m_buffer;
    OpenALEffectSlotRefPtr m_effectSlot;
    OpenALAudioDevice* m_device;
};

using OpenALOutputChannelRefPtr = quarn::core::RefPtr<OpenALOutputChannel>;

} // namespace quarn::openal
