/*
 * Joins the message and the stream's asset name during construction; the class itself keeps no
 * pointer to the stream.
 */
#include "quarn/audio/samplestreamexception.h"

#include "quarn/audio/samplestream.h"

namespace quarn::audio {

SampleStreamException::SampleStreamException(const std::string& message, const SampleStream& stream,
                                             const char* file, int line, const char* function)
    : Exception(message + " in " + stream.assetName(), file, line, function)
{
}

} // namespace quarn::audio
