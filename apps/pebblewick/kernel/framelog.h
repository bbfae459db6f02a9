#pragma once

#include <vector>

#include "apps/pebblewick/kernel/recordedbodystate.h"
#include "apps/pebblewick/kernel/inputstate.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::kernel {

// One recorded frame: the time and step it ran with, the input messages it
// received and the bodies that moved or turned in it.
class FrameLog : public quarn::core::RefCounted
{
public:
    FrameLog() = default;
    FrameLog(double beginTime, double deltaTime) : m_beginTime(beginTime), m_deltaTime(deltaTime) {}
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    double getBeginTime() const { return m_beginTime; }
    void setBeginTime(double time) { m_beginTime = time; }
    double getDeltaTime() const { return m_deltaTime; }
    void setDeltaTime(double step) { m_deltaTime = step; }

    const std::vector<InputStateRefPtr>& getInputStates() const { return m_inputStates; }
    // Appends a copy; null is ignored.
    void addInputState(const InputState* state);
    // Appends the state itself, as the record loader hands it; null is ignored.
    void appendInputState(InputState* state);
    void clearInputStates() { m_inputStates.clear(); }
    const std::vector<RecordedBodyStateRefPtr>& getBodyStates() const { return m_bodyStates; }
    // Appends a copy; null is ignored.
    void addBodyState(const RecordedBodyState* state);
    void appendBodyState(RecordedBodyState* state);
    void clearBodyStates() { m_bodyStates.clear(); }

private:
    double m_beginTime = 0.0;
    double m_deltaTime = 0.0;
    std::vector<InputStateRefPtr> m_inputStates;
    std::vector<RecordedBodyStateRefPtr> m_bodyStates;
};

using FrameLogRefPtr = quarn::core::RefPtr<FrameLog>;

} // namespace quarn::pebblewick::kernel
