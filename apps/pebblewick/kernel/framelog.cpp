#include "apps/pebblewick/kernel/framelog.h"

namespace quarn::pebblewick::kernel {

FrameLog::~FrameLog()
{
    clearInputStates();
    clearBodyStates();
}

void FrameLog::addInputState(const InputState* state)
{
    if (state)
        m_inputStates.push_back(new InputState(*state));
}

void FrameLog::adoptInputState(InputState* state)
{
    if (state)
        m_inputStates.push_back(state);
}

void FrameLog::clearInputStates()
{
    for (InputState* state : m_inputStates)
        delete state;
    m_inputStates.clear();
}

void FrameLog::addBodyState(const RecordedBodyState* state)
{
    if (state)
        m_bodyStates.push_back(new RecordedBodyState(*state));
}

void FrameLog::adoptBodyState(RecordedBodyState* state)
{
    if (state)
        m_bodyStates.push_back(state);
}

void FrameLog::clearBodyStates()
{
    for (RecordedBodyState* state : m_bodyStates)
        delete state;
    m_bodyStates.clear();
}

} // namespace quarn::pebblewick::kernel
