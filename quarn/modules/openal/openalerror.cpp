/*
 * Turns OpenAL error codes into log lines and readable text. checkOpenALError reports a code that
 * the caller has already fetched, while describeOpenALError prefers OpenAL's wording and falls
 * back to the fixed texts here.
 */
#include "quarn/modules/openal/openalerror.h"

#include "quarn/core/logger.h"

namespace quarn::openal {

void checkOpenALError(ALenum code, const char* file, int line, const char* function)
{
    if (code == AL_NO_ERROR)
        return;
    // The text can be null for a code OpenAL does not know, hence the substitute in the log line.
    const ALchar* text = alGetString(code);
    QUARN_LOG(LOG_ERROR) << (text ? text : "Unknown OpenAL error") << " (in " << function << ", " << file
                         << ":" << line << ")" << std::endl;
}

const char* getOpenALErrorText(ALenum code)
{
    switch (code) {
    case AL_NO_ERROR:
        return "there is not currently an error";
    case AL_INVALID_NAME:
        return "a bad name (ID) was passed to an OpenAL function";
    case AL_INVALID_ENUM:
        return "an invalid enum value was passed to an OpenAL function";
    case AL_INVALID_VALUE:
        return "an invalid value was passed to an OpenAL function";
    case AL_INVALID_OPERATION:
        return "the requested operation is not valid";
    case AL_OUT_OF_MEMORY:
        return "the requested operation resulted in OpenAL running out of memory";
    default:
        return "unknown error";
    }
}

const char* describeOpenALError(ALenum code)
{
    if (const ALchar* text = alGetString(code))
        return text;
    // The failed text lookup may have raised an error of its own; reading it here also clears it,
    // so a later check does not report it.
    if (alGetError() == AL_INVALID_VALUE)
        return "invalid error code";
    return getOpenALErrorText(code);
}

} // namespace quarn::openal
