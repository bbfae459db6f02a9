#pragma once

#include <string>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariotask.h"

namespace quarn::pebblewick {

// An actor says a line: a speech bubble beside the actor, the speaker's
// mouth moving, and in a cutscene the director's queue held until the line
// is over (the only blocking task). A status line (the radio's remarks, the
// tape titles) holds nothing and replaces the director's status bubble.
class CommunicateTask : public ScenarioTask
{
public:
    // What a script's line says: a key of the director's language tables,
    // stamped with the script clock. It goes on by itself unless a cutscene
    // plays and it waits for input. A status line never holds the queue
    // and never goes on by itself.
    CommunicateTask(Scenario* scenario, double time, const std::string& actorName, const std::string& textKey,
                    int location, float distance, bool waitForInput, double duration, bool status = false);
    // A ready text shown at once as a status line.
    CommunicateTask(Scenario* scenario, const std::string& actorName, const std::wstring& text, float distance);
    ~CommunicateTask() override;

    void execute() override;
    void abort() override;

    // The placeholder of the text or key the other form does not use.
    static const char* const UNUSED;
    // How long a status line stays after its text is complete.
    static constexpr double STATUS_DURATION = 4.0;

    double getStartedAt() const { return m_startedAt; }
    ScenarioActor* getActor() const { return m_actor.get(); }
    const std::string& getTextKey() const { return m_textKey; }
    const std::wstring& getText() const { return m_text; }
    Bubble* getBubble() const { return m_bubble.get(); }
    int getLocation() const { return m_location; }
    float getDistance() const { return m_distance; }
    double getDuration() const { return m_duration; }
    bool isStatus() const { return m_status; }

private:
    double m_startedAt = 0.0;
    ScenarioActorRefPtr m_actor;
    std::string m_textKey;
    std::wstring m_text;
    BubbleRefPtr m_bubble;
    int m_location = Bubble::BOTTOM_LEFT;
    float m_distance = 0.0f;
    double m_duration = 0.0;
    bool m_status = false;
    std::string m_actorName;
};

using CommunicateTaskRefPtr = quarn::core::RefPtr<CommunicateTask>;

} // namespace quarn::pebblewick
