/*
 * Fills a frame's two lists: the add methods store a heap copy and leave the caller's object
 * alone, while the append methods store the given object itself behind a counted pointer.
 */
#include "apps/pebblewick/kernel/framelog.h"

namespace quarn::pebblewick::kernel {

void FrameLog::addInputState(const InputState* state)
{
    if (state)
        m_inputStates.emplace_back(new InputState(*state));
}

void FrameLog::appendInputState(InputState* state)
{
    if (state)
        m_inputStates.emplace_back(state);
}

void FrameLog::addBodyState(const RecordedBodyState* state)
{
    if (state)
        m_bodyStates.emplace_back(new RecordedBodyState(*state));
}

void FrameLog::appendBodyState(RecordedBodyState* state)
{
    if (state)
        m_bodyStates.emplace_back(state);
}

} // namespace quarn::pebblewick::kernel
