#pragma once

#include "quarn/core/stats/profiler.h"

namespace quarn::core {

// Receives the profiler's sections, in depth-first pre-order, between
// beginOutput and endOutput.
class ProfilerOutputHandler
{
public:
    virtual ~ProfilerOutputHandler() = default;
    virtual void beginOutput() {}
    virtual void endOutput() {}
    virtual void outputSection(const Profiler::Section& section) = 0;
};

} // namespace quarn::core
