/*
 * Stores what a spoken line needs, from a script's text key or from a ready text; each constructor
 * puts the placeholder in the field that the other form fills.
 */
#include "apps/pebblewick/scenario/tasks/communicatetask.h"

namespace quarn::pebblewick {

const char* const CommunicateTask::UNUSED = "_unused_";

// The placeholder is spelled out as a wide literal because UNUSED is a narrow string and cannot
// initialise m_text.
CommunicateTask::CommunicateTask(Scenario* scenario, double time, const std::string& actorName,
                                 const std::string& textKey, int location, float distance, bool, double duration,
                                 bool status)
    : ScenarioTask(scenario, time), m_textKey(textKey), m_text(L"_unused_"), m_location(location),
      m_distance(distance), m_duration(duration), m_status(status), m_actorName(actorName)
{
    m_blocking = true;
}

// Always a status line: time 0.0, lower left, 4 seconds.
CommunicateTask::CommunicateTask(Scenario* scenario, const std::string& actorName, const std::wstring& text,
                                 float distance)
    : ScenarioTask(scenario, 0.0), m_textKey(UNUSED), m_text(text), m_location(Bubble::BOTTOM_LEFT),
      m_distance(distance), m_duration(STATUS_DURATION), m_status(true), m_actorName(actorName)
{
    m_blocking = true;
}

CommunicateTask::~CommunicateTask() = default;

void CommunicateTask::execute() {}
void CommunicateTask::abort() {}

} // namespace quarn::pebblewick
