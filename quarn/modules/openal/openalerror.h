#pragma once

#include <AL/al.h>

#include "quarn/core/sourcelocation.h"

namespace quarn::openal {

// Logs a non-zero OpenAL error code with the operation that made the calls;
// OpenAL errors are never thrown.
void checkOpenALError(ALenum code, const char* file, int line, const char* function);
// Our own text for an error code.
const char* getOpenALErrorText(ALenum code);
// OpenAL's text for the code, else ours.
const char* describeOpenALError(ALenum code);

} // namespace quarn::openal

// The error check after a group of OpenAL calls; it names the operation the
// way every source position of the engine does.
#define QUARN_CHECK_AL_ERROR() ::quarn::openal::checkOpenALError(alGetError(), __FILE__, __LINE__, QUARN_FUNCTION)
