#pragma once

#include <string>

#include "quarn/core/exception.h"

namespace quarn::audio {

class SampleStream;

// A decoder failure; the message ends with " in " and the stream's asset name.
class SampleStreamException : public quarn::core::Exception
{
public:
    SampleStreamException(const std::string& message, const SampleStream& stream, const char* file, int line,
                          const char* function);
};

} // namespace quarn::audio
