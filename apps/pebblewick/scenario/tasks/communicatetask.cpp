#include "apps/pebblewick/scenario/tasks/communicatetask.h"

#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/tasks/shownexttokentask.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

const char* const CommunicateTask::UNUSED = "_unused_";

namespace {

ScenarioActor* findActor(Scenario* scenario, const std::string& name)
{
    return scenario ? scenario->getActor(name) : nullptr;
}

} // namespace

CommunicateTask::CommunicateTask(Scenario* scenario, double time, const std::string& actorName,
                                 const std::string& textKey, int location, float distance, bool waitForInput,
                                 double duration, bool status)
    : ScenarioTask(scenario, time), m_actor(findActor(scenario, actorName)), m_textKey(textKey),
      m_text(UNUSED, UNUSED + 8), m_location(location), m_distance(distance), m_duration(duration), m_status(status),
      m_actorName(actorName)
{
    m_blocking = true;
    const bool cutscene = scenario && scenario->isPlaying();
    m_autoRelease = !status && !(cutscene && waitForInput);
}

CommunicateTask::CommunicateTask(Scenario* scenario, const std::string& actorName, const std::wstring& text,
                                 float distance)
    : ScenarioTask(scenario, 0.0), m_actor(findActor(scenario, actorName)), m_textKey(UNUSED), m_text(text),
      m_location(Bubble::BOTTOM_LEFT), m_distance(distance), m_duration(STATUS_DURATION), m_status(true),
      m_actorName(actorName)
{
    m_blocking = true;
}

CommunicateTask::~CommunicateTask() = default;

void CommunicateTask::execute()
{
    Scenario* scenario = m_target;
    ScenarioLevel* level = scenario ? scenario->getLevel() : nullptr;
    if (!scenario)
        return;
    if (!m_actor || !m_actor->getNode()) {
        // The queue stopped after this line as after any; a line nobody can
        // say must not hold the cutscene for good.
        QUARN_LOG(LOG_WARNING) << "CommunicateTask: no actor \"" << m_actorName << "\" to say \"" << m_textKey
                               << "\"; the line is skipped" << std::endl;
        m_done = true;
        if (!m_status)
            scenario->pollTasks();
        return;
    }
    m_startedAt = level ? level->getDirectorClock() : 0.0;
    if (!m_status)
        scenario->setBlocker(this);

    const std::wstring text = m_text != std::wstring(UNUSED, UNUSED + 8)
                                  ? m_text
                                  : translate(scenario->getLanguageTable(), m_textKey);
    m_bubble = new Bubble(m_actor.get(), text, m_location, m_distance, m_status, m_duration, scenario);
    const quarn::math::Vector at = m_actor->bubblePosition(m_location, m_distance);
    m_bubble->setTranslationXYZ(at.x, at.y, at.z);
    m_bubble->showTail();
    if (quarn::objects::Node* root = scenario->getBarController()->getRoot())
        root->addChild(m_bubble.get());
    if (m_status)
        scenario->setStatusBubble(m_bubble.get());
    else
        scenario->setDialogueBubble(m_bubble.get());

    if (level)
        level->speak(m_actorName, m_textKey);
    m_actor->setEmotion(ScenarioActor::NORMAL);
    if (Scheduler* scheduler = level ? level->getDirectorScheduler() : nullptr)
        scheduler->addTask(new ShowNextTokenTask(scenario, m_bubble.get()), scenario->getTokenDelay());
}

void CommunicateTask::abort()
{
    Scenario* scenario = m_target;
    ScenarioLevel* level = scenario ? scenario->getLevel() : nullptr;
    if (level)
        level->silencePlayer();
    if (m_bubble) {
        if (quarn::objects::Node* parent = m_bubble->getParent())
            parent->removeChild(m_bubble.get());
        m_bubble = nullptr;
    }
    if (scenario && level && scenario->isPlaying())
        scenario->setWaitedTime(scenario->getWaitedTime() + (level->getDirectorClock() - m_startedAt));
}

} // namespace quarn::pebblewick
