#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

void reflectCore()
{
    reflectAssert();
    reflectBuffer();
    reflectBufferBase();
    reflectControllable();
    reflectController();
    reflectDumpable();
    reflectIdentifier();
    reflectLogger();
    reflectLoggerVerbosity();
    reflectNamed();
    reflectPacemaker();
    reflectRefCounted();
    reflectShell();
    reflectProfiler();
    reflectTimer();
    reflectUpdateable();
}

} // namespace quarn::corereflectors
