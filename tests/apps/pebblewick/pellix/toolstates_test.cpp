// What the tool states share: the checks of a frame after the player has
// died in it.

#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/aimstate.h"
#include "apps/pebblewick/pellix/cutstate.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/pellix/tooltestsupport.h"

namespace quarn::pebblewick::pellix::test {

using ToolStatesTest = ToolFixture;

TEST_F(ToolStatesTest, DeathByFallingIsFinalThoughAStoneLiesOnThePlayer)
{
    for (std::int32_t index : {Pellix::STATE_ROPE, Pellix::STATE_ROCKET, Pellix::STATE_AIM, Pellix::STATE_CUT}) {
        SCOPED_TRACE(index);
        TearDown();
        SetUp();
        addCrystal(Vector(0.0f, 1.0f, 8.0f), 50.0f, Entity::BO_DYNAMIC, 1.0f);
        // An 80 kg stone falling on the head at 2.5 would knock the player
        // over; the stand-in state at the aim entry does nothing with it.
        RefPtr<Crystal> stone =
            addCrystal(position() + Vector(0.0f, 0.65f + 0.25f - 0.02f, 0.0f), 80.0f, Entity::BO_DYNAMIC, 0.25f);
        stone->getBody()->setMass(80.0f);
        player->switchToState(Pellix::STATE_AIM);
        for (int i = 0; i < 2; ++i) {
            stage.time() += STEP;
            stone->getBody()->setLinearVelocity(Vector(0.0f, -2.5f, 0.0f));
            stage.space().simulate(stage.time(), STEP);
            stone->getBody()->setLinearVelocity(Vector(0.0f, -2.5f, 0.0f));
            world->update(stage.time(), STEP);
        }
        ASSERT_EQ(player->checkCrystalContacts(1.0f), 1);

        aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 1.2f, 8.0f));
        if (index == Pellix::STATE_AIM || index == Pellix::STATE_CUT) {
            player->getPlayerProgress()->setItem(Items::BATTERY, true);
            auto* aiming = new aimstate::AimState(player.get(), &walk());
            player->createState(Pellix::STATE_AIM, aiming);
            player->createState(Pellix::STATE_CUT, new cutstate::CutState(player.get(), aiming, &walk()));
        }
        player->switchToState(index);
        ASSERT_TRUE(player->stateIs(index));
        character().setVelocity(Vector(0.0f, -60.0f, 0.0f));
        player->getPellixState(index)->update(stage.time(), STEP);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_DEAD)) << "the stone does not switch the dead player on";
    }
}

} // namespace quarn::pebblewick::pellix::test

namespace quarn::pebblewick::pellix::test {

TEST_F(ToolStatesTest, RocketInTheWorldOutlivesTheStateThatShotIt)
{
    addCrystal(Vector(0.0f, 1.0f, 8.0f), 50.0f, Entity::BO_DYNAMIC, 1.0f);
    step();
    aim(Vector(0.0f, 1.5f, -3.0f), Vector(0.0f, 1.2f, 8.0f));
    const double t0 = stage.time();
    walk().getInputStrategy()->pressTool(false, false, true);
    runUntil(t0, 0.75);
    RefPtr<rocketstate::Rocket> flying = rocket().getRocket();
    ASSERT_EQ(rocket().getPhase(), rocketstate::RocketState::PHASE_FLYING);

    // The table goes; the rocket stays in the world where it stopped.
    player->clearStates();
    const Vector at = flying->getNode()->getTranslation();
    step(5);
    EXPECT_EQ(flying->getWorldModel(), world);
    expectNear(flying->getNode()->getTranslation(), at);
}

} // namespace quarn::pebblewick::pellix::test
