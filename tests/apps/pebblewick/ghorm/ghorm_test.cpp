#include "apps/pebblewick/ghorm/ghorm.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/ghorm/attackstate.h"
#include "apps/pebblewick/ghorm/cursebubblecontroller.h"
#include "apps/pebblewick/ghorm/idlestate.h"
#include "apps/pebblewick/ghorm/jumpstate.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using ghorm::AttackState;
using ghorm::IdleState;
using ghorm::JumpState;

class GhormTest : public GhormFixture
{
};

// Set up in the world: named "ghorm", hung under the stage's root, a
// character of 0.4 by 0.9, the antagonist's own animation controller as the
// model's only one holding the idle pose, and a bubble that a script
// switched on before the antagonist arrived shows at once.
TEST_F(GhormTest, AddedToTheWorldItIsSetUpWithItsLookAndBubble)
{
    RefPtr<Ghorm> ghorm = new Ghorm;
    ghorm->enableCurseBubble(true);
    ghorm->setResetPosition(Vector(1.0f, 1.0f, 2.0f));
    ASSERT_TRUE(world->addEntity(ghorm.get()));
    ghorms.push_back(ghorm);

    EXPECT_EQ(ghorm->getName(), "ghorm");
    ASSERT_NE(ghorm->getNode(), nullptr);
    EXPECT_EQ(ghorm->getNode()->getName(), "ghorm");
    EXPECT_EQ(ghorm->getNode()->getParent(), &stage.root());
    EXPECT_EQ(world->getGhorm(), ghorm.get());
    ActorCharacterController* character = ghorm->getCharacterController();
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->getCharacterWidth(), 0.4f);
    EXPECT_FLOAT_EQ(character->getCharacterHeight(), 0.9f);

    ghorm::GhormAnimationController* animation = ghorm->getGhormAnimationController();
    ASSERT_NE(animation, nullptr);
    const auto& controllers = ghorm->getCal3DAnimationController()->getControllers();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers.front(), animation);
    EXPECT_EQ(animation->getBaseAnimation(), ghorm::GhormAnimationController::IDLE);

    ghorm::CurseBubbleController* bubble = ghorm->getCurseBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->getBubble(), nullptr);
    EXPECT_FALSE(bubble->getBubble()->isHidden());
    ghorm->enableCurseBubble(false);
    EXPECT_TRUE(bubble->getBubble()->isHidden());

    const RefPtr<ghorm::CurseBubbleController> kept(bubble);
    world->removeEntity(ghorm.get());
    EXPECT_EQ(ghorm->getCurseBubble(), nullptr);
    EXPECT_EQ(kept->getBubble()->getParent(), nullptr);
}

// Idle never finishes: a jump queued behind it never starts until a script
// replaces everything with it; a finished jump hands over to the next
// queued state.
TEST_F(GhormTest, StatesQueueBehindTheCurrentOneUntilItFinishes)
{
    addFloor();
    addPortal(1, Vector(4.0f, 1.0f, 0.0f));
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    RefPtr<IdleState> idle = new IdleState(ghorm.get());
    RefPtr<JumpState> jump = new JumpState(ghorm.get(), 1);
    ghorm->addState(idle.get());
    ghorm->addState(jump.get());
    step();
    EXPECT_EQ(ghorm->getCurrentState(), idle.get());
    step(150);
    EXPECT_EQ(ghorm->getCurrentState(), idle.get()) << "the jump waits behind idle";
    EXPECT_EQ(ghorm->getStateCount(), 1u);

    RefPtr<IdleState> after = new IdleState(ghorm.get());
    ghorm->removeAllAndAdd(jump.get());
    EXPECT_EQ(ghorm->getCurrentState(), jump.get()) << "at once";
    EXPECT_EQ(ghorm->getStateCount(), 0u);
    ghorm->addState(after.get());
    const int steps = stepUntil([&] { return ghorm->getCurrentState() != jump.get(); }, 200);
    EXPECT_NEAR(steps * STEP, 1.0, 2.5 * STEP);
    EXPECT_EQ(ghorm->getCurrentState(), after.get());
    EXPECT_EQ(ghorm->getStateCount(), 0u);
}

// Only the first behaviour runs; when it reports finished its stones are
// released and it leaves the queue, and the next starts a frame later.
TEST_F(GhormTest, BehavioursRunOneAfterTheOther)
{
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    std::vector<std::string> log;
    RefPtr<CountingBehavior> a = new CountingBehavior("A", 2, log);
    RefPtr<CountingBehavior> b = new CountingBehavior("B", 1, log);
    ghorm->addBehavior(a.get());
    ghorm->addBehavior(b.get());
    EXPECT_EQ(a->getOwnerId(), std::int32_t(ghorm->getId()));
    EXPECT_EQ(b->getOwnerId(), std::int32_t(ghorm->getId()));
    step(4);
    const std::vector<std::string> expected = {"update A", "update A", "release A", "update B", "release B"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(ghorm->getBehaviors().empty());

    ghorm->addBehavior(a.get());
    ghorm->addBehavior(b.get());
    ghorm->removeBehavior(a.get());
    ASSERT_EQ(ghorm->getBehaviors().size(), 1u);
    EXPECT_EQ(ghorm->getBehaviors().front(), b.get());
    ghorm->clearBehaviors();
    EXPECT_TRUE(ghorm->getBehaviors().empty());
}

// Attacking: a corona turned about the vertical axis follows the body and a
// loop of magic plays; leaving takes the corona away.
TEST_F(GhormTest, TheAttackCoronaFollowsTheBodyWhileAttacking)
{
    addFloor();
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    RefPtr<AttackState> attack = new AttackState(ghorm.get());
    ghorm->removeAllAndAdd(attack.get());
    quarn::objects::Node* corona = attack->getCorona();
    ASSERT_NE(corona, nullptr);
    EXPECT_NE(corona->getParent(), nullptr);
    int billboards = 0;
    for (quarn::core::Controller* controller : corona->getControllers())
        if (auto* billboard = dynamic_cast<BillboardController*>(controller)) {
            ++billboards;
            EXPECT_EQ(billboard->getMode(), BillboardController::MODE_AXIS_Y);
        }
    EXPECT_EQ(billboards, 1);
    ghorm->getCharacterController()->warp(Vector(3.0f, 1.0f, -2.0f));
    step();
    EXPECT_NEAR((corona->getTranslation() - ghorm->getBody()->position()).length(), 0.0f, 1e-5f);
    EXPECT_FALSE(attack->isFinished());
    ghorm->removeAllAndAdd(new IdleState(ghorm.get()));
    EXPECT_EQ(corona->getParent(), nullptr);
}

// A world backup clones an attacking antagonist: the attack heads the
// copy's queue (its corona is made when it is entered again), the queued
// states follow, each for the copy, and the behaviours are copies with the
// same owner; the copy has no bubble until it is set up.
TEST_F(GhormTest, ACloneOfAnAttackingAntagonistQueuesTheAttackFirst)
{
    addFloor();
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    ghorm->enableCurseBubble(true);
    ghorm->removeAllAndAdd(new AttackState(ghorm.get()));
    ghorm->addState(new IdleState(ghorm.get()));
    std::vector<std::string> log;
    ghorm->addBehavior(new CountingBehavior("A", 5, log));
    ASSERT_NE(static_cast<AttackState*>(ghorm->getCurrentState())->getCorona(), nullptr);

    RefPtr<Ghorm> copy = static_cast<Ghorm*>(ghorm->clone());
    EXPECT_EQ(copy->getId(), ghorm->getId());
    EXPECT_EQ(copy->getCurrentState(), nullptr);
    ASSERT_EQ(copy->getStateCount(), 2u);
    auto* attack = dynamic_cast<AttackState*>(copy->getState(0));
    ASSERT_NE(attack, nullptr);
    EXPECT_NE(attack, ghorm->getCurrentState());
    EXPECT_EQ(attack->getActor(), copy.get());
    EXPECT_EQ(attack->getCorona(), nullptr);
    auto* idle = dynamic_cast<IdleState*>(copy->getState(1));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getActor(), copy.get());
    ASSERT_EQ(copy->getBehaviors().size(), 1u);
    EXPECT_NE(copy->getBehaviors().front(), ghorm->getBehaviors().front());
    EXPECT_EQ(copy->getBehaviors().front()->getOwnerId(), std::int32_t(ghorm->getId()));
    EXPECT_TRUE(copy->isCurseBubbleEnabled());
    EXPECT_EQ(copy->getCurseBubble(), nullptr);
    ghorm->clearStates();
}

// A world restore puts back the clone made at backup time: the antagonist
// attacks again, for itself, and is set up with its look and bubble.
TEST_F(GhormTest, ARestoredWorldBringsTheAttackBack)
{
    addFloor();
    RefPtr<Ghorm> ghorm = addGhorm(Vector(2.0f, 1.0f, 0.0f));
    ghorm->removeAllAndAdd(new AttackState(ghorm.get()));
    step(2);
    world->backup();
    ghorm->removeAllAndAdd(new IdleState(ghorm.get()));
    world->restoreLast();
    step();
    auto* restored = dynamic_cast<Ghorm*>(world->getGhorm());
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, ghorm.get());
    auto* attack = dynamic_cast<AttackState*>(restored->getCurrentState());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->getActor(), restored);
    EXPECT_NE(attack->getCorona(), nullptr) << "made when entered again";
    EXPECT_NE(restored->getGhormAnimationController(), nullptr);
    EXPECT_NE(restored->getCurseBubble(), nullptr);
    EXPECT_EQ(world->getEntitiesOfType(Ghorm::IDENTIFIER).size(), 1u);
}

} // namespace
} // namespace quarn::pebblewick::test
