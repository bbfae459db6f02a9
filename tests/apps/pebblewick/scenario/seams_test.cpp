/*
 * Checks the places where the director hands presentation work to other objects: bubbles and the
 * radio without a level, fades on the overlay, and scrolling credits. The fade case follows one
 * task from the scheduler to a controller registered with the director, then to its removal. The
 * credits case moves a plain node through its controller alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/creditstasks.h"
#include "apps/pebblewick/scenario/fadecontroller.h"
#include "apps/pebblewick/scenario/fadescreentask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/objects/node.h"

namespace {

using quarn::core::RefPtr;
using quarn::pebblewick::Scenario;
using Calls = std::vector<std::string>;

// A director without a level has no speakers: its immediate bubbles show
// nothing, and its radio key finds no radio.
TEST(PresentationSeamsTest, ADirectorWithoutALevelShowsNoBubble)
{
    RefPtr<Scenario> scenario(new Scenario(nullptr));
    scenario->showBubbleText("pellix", L"Hi!", 2.5f);
    scenario->showBubble("radio", "Booooring ...", 1.5f);
    scenario->toggleRadio();
    EXPECT_EQ(scenario->getStatusBubble(), nullptr);
    EXPECT_EQ(scenario->calls(),
              (Calls{"showBubbleText(pellix, Hi!, 2.5)", "showBubble(radio, Booooring ..., 1.5)", "toggleRadio()"}))
        << "the requests are noted all the same";
}

TEST(PresentationSeamsTest, FadesReachTheBarsAndTheDirector)
{
    RefPtr<Scenario> scenario(new Scenario(nullptr));
    scenario->getBarController()->setFadeAlpha(1.0f);
    EXPECT_EQ(scenario->getBarController()->getFadeAlpha(), 1.0f);

    double clock = 3.0;
    RefPtr<quarn::pebblewick::Scheduler> scheduler(new quarn::pebblewick::Scheduler([&clock]() { return clock; }));
    // Due at clock 3.0 + delay 4.0 = 7.0, so the update at 6.0 must leave the director without a
    // controller and the one at 7.0 must create it.
    scheduler->addTask(new quarn::pebblewick::FadeScreenTask(scenario.get(), 0.0, Scenario::FADE_OUT, 0.5f), 4.0);
    scheduler->update(6.0, 0.1);
    EXPECT_TRUE(scenario->getControllers().empty());
    scheduler->update(7.0, 0.1);
    // A fade controller on the overlay, registered with the director.
    ASSERT_EQ(scenario->getControllers().size(), 1u);
    // This reference keeps the controller alive after the director drops it, so its state can
    // still be read below.
    RefPtr<quarn::pebblewick::FadeController> fade(
        dynamic_cast<quarn::pebblewick::FadeController*>(scenario->getControllers().front().get()));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getDirection(), Scenario::FADE_OUT);
    EXPECT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getControllable(), scenario->getBarController()->getRoot());
    scenario->removeControllers();
    // Removal also detaches the controller from the overlay node.
    EXPECT_EQ(fade->getControllable(), nullptr);
    // The player's states drop pending fades by class.
    scheduler->addTask(new quarn::pebblewick::FadeScreenTask(scenario.get(), 0.0, Scenario::FADE_IN, 1.0f), 1.0);
    scheduler->removeTasksOf<quarn::pebblewick::FadeScreenTask>();
    EXPECT_TRUE(scheduler->getTasks().empty());
}

TEST(PresentationSeamsTest, CreditsEntriesScrollUpBySpeedTimesStep)
{
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->setTranslationXYZ(5.0f, -100.0f, 10.0f);
    node->addController(new quarn::pebblewick::CreditsMoveController(40.0f));
    // The second argument is the step that counts: 40 * 0.25 = 10, then 40 * 0.5 = 20, which takes
    // y from -100 to -70. Scaling by the first argument, the running time, would give 0 and 10
    // instead. The x and z values must come through unchanged.
    node->update(0.0, 0.25);
    node->update(0.25, 0.5);
    EXPECT_FLOAT_EQ(node->getTranslation().y, -70.0f);
    EXPECT_FLOAT_EQ(node->getTranslation().x, 5.0f);
    EXPECT_FLOAT_EQ(node->getTranslation().z, 10.0f);
}

} // namespace
