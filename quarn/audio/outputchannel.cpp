/*
 * Turns a buffering mode into the streaming flag that prepareBuffer takes.
 */
#include "quarn/audio/outputchannel.h"

#include "quarn/audio/samplestream.h"

namespace quarn::audio {

OutputChannel::OutputChannel(SampleStream* stream) : m_stream(stream) {}

void OutputChannel::setBufferingMode(int mode)
{
    switch (mode) {
    case BUFFERING_AUTOMATIC:
        // A sound of exactly 10 seconds is buffered whole, one of 10.5 is streamed; a missing
        // stream counts as short.
        prepareBuffer(m_stream && m_stream->duration() > STREAMING_THRESHOLD);
        break;
    case BUFFERING_STREAMED:
        prepareBuffer(true);
        break;
    case BUFFERING_FULL:
        prepareBuffer(false);
        break;
    default:
        break;
    }
}

} // namespace quarn::audio
