/*
 * The device calls are empty except channel creation, which still returns a channel object that
 * tracks playing and paused, so calling code runs unchanged without sound.
 */
#pragma once

#include "quarn/audio/audiodevice.h"

namespace quarn::audio {

// Plays nothing; every call succeeds.
class NullAudioDevice : public AudioDevice
{
public:
    void updateImpl(double, double) override {}
    void open(const char*) override {}
    void close() override {}
    void getBackEnds(std::vector<std::string>&) override {}
    OutputChannel* createChannelImpl(SampleStream* stream) override { return new NullOutputChannel(stream); }
    void releaseChannel(OutputChannel*) override {}
};

} // namespace quarn::audio
