#include "apps/pebblewick/scenario/tasks/communicatetask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/scenario/releasestatusbubbletask.h"
#include "apps/pebblewick/scenario/releasetask.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/tasks/shownexttokentask.h"
#include "tests/apps/pebblewick/scenario/speechtestsupport.h"
#include "tests/support/logcapture.h"

namespace communicate_test {
namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::Bubble;
using quarn::pebblewick::BubbleRefPtr;
using quarn::pebblewick::CommunicateTask;
using quarn::pebblewick::ScenarioActor;
using quarn::pebblewick::ScenarioTask;
using quarn::pebblewick::test::bubbleText;

// A step that notes the time it ran at, in tenths.
class Note : public ScenarioTask
{
public:
    Note(quarn::pebblewick::Scenario* scenario, double time, std::vector<std::string>& log)
        : ScenarioTask(scenario, time), m_log(log)
    {
    }
    void execute() override
    {
        m_log.push_back("note@" + std::to_string(static_cast<int>(m_target->getLevel()->getDirectorClock() * 10 + 0.5)));
    }

private:
    std::vector<std::string>& m_log;
};

class CommunicateTaskTest : public ::testing::Test, public quarn::pebblewick::test::SpeechFixture
{
protected:
    CommunicateTask* line(double time, const std::string& actor, const std::string& key, bool wait, double duration)
    {
        return new CommunicateTask(&director(), time, actor, key, Bubble::TOP, 0.5f, wait, duration);
    }
    // Frames of 0.1 s up to that time.
    void runUntil(double until)
    {
        while (level.clock + 1e-9 < until)
            level.advanceTo(level.clock + 0.1);
    }
    bool promptShown(const Bubble* bubble) { return bubble && !bubble->getPrompt()->isHidden(); }

    std::vector<std::string> log;
};

// A line that goes on by itself (outside a cutscene, even when it would
// wait for input) holds the queue for its duration, then lets it go on;
// in a cutscene a waiting line shows ">" and goes on only when the player
// continues after it is complete.
TEST_F(CommunicateTaskTest, LinesEndByThemselvesOrOnThePlayersContinue)
{
    for (bool cutscene : {false, true}) {
        SCOPED_TRACE(cutscene ? "cutscene" : "play");
        director().stopCutscene(false);
        level.scheduler->clear();
        log.clear();
        director().setFrozen(cutscene);
        director().setScriptStart(level.clock);
        const double start = level.clock;
        RefPtr<CommunicateTask> said(line(0.0, "pellix", "Hello", true, 2.0));
        EXPECT_EQ(said->isAutoRelease(), !cutscene);
        director().appendTask(said.get());
        director().appendTask(new Note(&director(), 0.0, log));
        director().pollTasks();
        runUntil(start + 0.1);
        ASSERT_EQ(director().getBlocker(), said.get());
        Bubble* bubble = director().getDialogueBubble();
        EXPECT_EQ(bubbleText(bubble), "Hello");
        EXPECT_EQ(promptShown(bubble), cutscene);
        EXPECT_EQ(bubble->getParent(), director().getBarController()->getRoot());
        ASSERT_NE(bubble->getTailNode(), nullptr);
        EXPECT_FALSE(bubble->getTailNode()->isHidden());

        director().releaseBlocker();
        EXPECT_EQ(director().getBlocker(), said.get()) << "a continue before the line is done does nothing";
        runUntil(start + 1.9);
        EXPECT_TRUE(log.empty());
        runUntil(start + 2.2);
        if (cutscene) {
            EXPECT_TRUE(said->isDone());
            EXPECT_TRUE(log.empty()) << "waits for the player";
            director().releaseBlocker();
            runUntil(start + 2.3);
        }
        EXPECT_EQ(director().getBlocker(), nullptr);
        EXPECT_EQ(director().getDialogueBubble(), nullptr);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(CommunicateTaskTest, SpeakersMoveTheirMouthsAndEndNormal)
{
    director().getActor("ghorm")->setEmotion(ScenarioActor::FURIOUS);
    RefPtr<CommunicateTask> said(line(0.0, "ghorm", "Grr", false, 1.0));
    said->execute();
    EXPECT_EQ(director().getActor("ghorm")->getEmotion(), ScenarioActor::NORMAL);
    said->setDone(true);
    director().releaseBlocker();
    EXPECT_EQ(level.asked, (std::vector<std::string>{"ghorm says Grr", "silence"}));
}

// Unknown speakers and speakers without a node cannot say their line; the
// cutscene goes on after it instead of waiting for good.
TEST_F(CommunicateTaskTest, ALineNobodyCanSayIsSkippedAndTheQueueGoesOn)
{
    world.nodes.erase("ghorm");
    for (const char* speaker : {"nobody", "ghorm"}) {
        SCOPED_TRACE(speaker);
        log.clear();
        director().setFrozen(true);
        director().setScriptStart(level.clock);
        quarn::test::LogCapture warnings;
        RefPtr<CommunicateTask> said(line(0.0, speaker, "Hi", true, 1.0));
        director().appendTask(said.get());
        director().appendTask(new Note(&director(), 0.0, log));
        director().pollTasks();
        runUntil(level.clock + 0.1);
        EXPECT_TRUE(said->isDone());
        EXPECT_EQ(director().getBlocker(), nullptr);
        EXPECT_EQ(director().getDialogueBubble(), nullptr);
        EXPECT_EQ(log.size(), 1u) << "the step after the line ran";
        EXPECT_TRUE(warnings.contains("the line is skipped"));
    }
}

// The release of a line that was let go early must not end the next line:
// the second line keeps its full 5 s.
TEST_F(CommunicateTaskTest, AReleaseActsOnlyOnItsOwnLine)
{
    RefPtr<CommunicateTask> first(line(0.0, "pellix", "First", false, 3.0));
    first->execute();
    runUntil(0.1);
    first->setDone(true);
    director().releaseBlocker();
    ASSERT_EQ(director().getBlocker(), nullptr);
    runUntil(1.0);
    RefPtr<CommunicateTask> second(line(0.0, "pellix", "Second", false, 5.0));
    second->execute();
    runUntil(3.5);
    EXPECT_EQ(director().getBlocker(), second.get()) << "the first line's release came and went";
    EXPECT_EQ(bubbleText(director().getDialogueBubble()), "Second");
    runUntil(6.1);
    EXPECT_EQ(director().getBlocker(), nullptr);
}

// A status bubble holds nothing, never shows ">" and goes 4 s later, even
// while a cutscene waits for the player; a second one replaces it and the
// first one's release is dropped, so the second stays its full time.
TEST_F(CommunicateTaskTest, StatusBubblesGoAfterFourSecondsAndReplaceEachOther)
{
    director().setFrozen(true);
    RefPtr<CommunicateTask> waiting(line(0.0, "pellix", "Wait", true, 1.0));
    waiting->execute();
    director().showBubble("radio", "First", 1.5f);
    Bubble* first = director().getStatusBubble();
    EXPECT_EQ(bubbleText(first), "First");
    EXPECT_EQ(first->getLocation(), Bubble::BOTTOM_LEFT);
    EXPECT_FLOAT_EQ(first->getDistance(), 1.5f);
    runUntil(3.0);
    EXPECT_FALSE(promptShown(first));
    EXPECT_EQ(director().getBlocker(), waiting.get()) << "the status bubble holds nothing";
    director().showBubbleText("radio", L"Second", 1.5f);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Second");
    runUntil(5.0);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Second") << "the first one's release was dropped";
    director().clearScheduler(true);
    runUntil(7.1);
    EXPECT_EQ(director().getStatusBubble(), nullptr) << "its release survives a cleared scheduler";
    EXPECT_EQ(bubbleText(director().getDialogueBubble()), "Wait") << "the cutscene still waits";
}

TEST_F(CommunicateTaskTest, KeysAreTranslatedAndReadyTextsShownAsTheyAre)
{
    director().editLanguageTable()[quarn::pebblewick::hashText("Hello")] = L"Hallo";
    director().showBubble("pellix", "Hello", 1.0f);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Hallo");
    director().showBubble("pellix", "Unknown key", 1.0f);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Unknown key");
    director().showBubbleText("pellix", L"Hello", 1.0f);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Hello");
}

// The bubble tasks survive a cleared scheduler; the release of a line does
// not.
TEST_F(CommunicateTaskTest, OnlyTheLinesReleaseIsCancelable)
{
    BubbleRefPtr bubble(new Bubble(director().getActor("pellix"), L"x", 0, 1.0f, false, 1.0, &director()));
    RefPtr<ScenarioTask> token(new quarn::pebblewick::ShowNextTokenTask(&director(), bubble.get()));
    RefPtr<ScenarioTask> status(new quarn::pebblewick::ReleaseStatusBubbleTask(&director(), bubble.get()));
    RefPtr<ScenarioTask> release(new quarn::pebblewick::ReleaseTask(&director(), nullptr));
    EXPECT_FALSE(token->isCancelable());
    EXPECT_FALSE(status->isCancelable());
    EXPECT_TRUE(release->isCancelable());
    for (const ScenarioTask* task : {token.get(), status.get(), release.get()})
        EXPECT_FALSE(task->isBlocking() || task->isAutoRelease() || task->isDone() || task->isRunOnClear());
}

} // namespace
} // namespace communicate_test
