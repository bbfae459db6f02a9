/*
 * Hands the task's m_target to the bubble text's scheduleRelease(); without a bubble, or without a
 * text in it, nothing happens.
 */
#include "apps/pebblewick/scenario/tasks/shownexttokentask.h"

#include "apps/pebblewick/scenario/bubbletext.h"

namespace quarn::pebblewick {

ShowNextTokenTask::ShowNextTokenTask(Scenario* scenario, Bubble* bubble) : ScenarioTask(scenario, 0.0), m_bubble(bubble)
{
}

void ShowNextTokenTask::execute()
{
    if (m_bubble && m_bubble->getText())
        m_bubble->getText()->scheduleRelease(m_target);
}

} // namespace quarn::pebblewick
