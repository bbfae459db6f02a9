#pragma once

#include <vector>

#include "apps/pebblewick/kernel/recordedbodystate.h"
#include "apps/pebblewick/kernel/inputstate.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::kernel {

// One recorded frame: the time and step it ran with, the input messages it
// received and the bodies that moved or turned in it. Owns its states.
class FrameLog : public quarn::core::RefCounted
{
public:
    FrameLog() = default;
    FrameLog(double beginTime, double deltaTime) : m_beginTime(beginTime), m_deltaTime(deltaTime) {}
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    ~FrameLog() override;

    double getBeginTime() const { return m_beginTime; }
    void setBeginTime(double time) { m_beginTime = time; }
    double getDeltaTime() const { return m_deltaTime; }
    void setDeltaTime(double step) { m_deltaTime = step; }

    const std::vector<InputState*>& getInputStates() const { return m_inputStates; }
    // Appends a copy; null is ignored.
    void addInputState(const InputState* state);
    // Takes the state over, as the record loader hands it; null is ignored.
    void adoptInputState(InputState* state);
    void clearInputStates();
    const std::vector<RecordedBodyState*>& getBodyStates() const { return m_bodyStates; }
    // Appends a copy; null is ignored.
    void addBodyState(const RecordedBodyState* state);
    void adoptBodyState(RecordedBodyState* state);
    void clearBodyStates();

private:
    double m_beginTime = 0.0;
    double m_deltaTime = 0.0;
    std::vector<InputState*> m_inputStates;
    std::vector<RecordedBodyState*> m_bodyStates;
};

using FrameLogRefPtr = quarn::core::RefPtr<FrameLog>;

} // namespace quarn::pebblewick::kernel
