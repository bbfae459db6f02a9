// The creature's states: the distance rules between them, the throw's
// timing, the jump in and out of holes, and dying from a jump.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/dottie/throwstone.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "tests/apps/pebblewick/dottie/dottietestsupport.h"

namespace quarn::pebblewick::test {
namespace {

// Adds stones and sounds to the fixture as resources. Their providers are registered with the
// global resource manager, so they have to be withdrawn before this object goes away.
class DottieStatesTest : public quarn::pebblewick::test::DottieFixture
{
protected:
    DottieStatesTest() { scriptFolder = QUARN_TEST_DATA_DIR "/pebblewick/dottie"; }

    void TearDown() override
    {
        // The controllers go first, then the stage's pointer, then the reference held here, so
        // that the stage is not left pointing at a sound system that is gone. The base class tears
        // down the rest last.
        if (soundSystem) {
            soundSystem->removeAllControllers();
            stage.soundSystem = nullptr;
            soundSystem = nullptr;
            quarn::assets::ResourceManager::instance().unregisterProvider(&m_sounds);
            m_sounds.clear();
        }
        // Runs for tests without stones as well, unlike the sound part above, which depends on a
        // sound system having been made.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_stones);
        m_stones.clear();
        DottieFixture::TearDown();
    }

    // The level's sound system with a second of silence under every key.
    void addSounds(const std::vector<std::string>& keys)
    {
        soundSystem = new soundsystem::SoundSystem(&stage);
        stage.soundSystem = soundSystem.get();
        quarn::assets::ResourceManager::instance().registerProvider(&m_sounds);
        for (const std::string& key : keys) {
            RefPtr<quarn::audio::SampleBuffer> stream = new quarn::audio::SampleBuffer;
            quarn::audio::SampleFormat format;
            format.channels = 1;
            format.sampleRate = 1000;
            format.bitsPerSample = 8;
            format.bytesPerFrame = 1;
            // One byte is one frame in this format, so 1000 bytes at 1000 frames a second last one
            // second. The value is the midpoint of unsigned 8-bit samples, which is silence.
            const std::string frames(1000, '\x80');
            stream->setData(frames.data(), std::int32_t(frames.size()), format);
            quarn::audio::SoundRefPtr sound = new quarn::audio::Sound;
            sound->setSourceStream(stream.get());
            // Holds a reference to the stream for the fixture's lifetime, beyond the end of this
            // loop.
            m_streams.push_back(stream);
            m_sounds.addResource(key, sound.get());
        }
    }
    // Needs addSounds to have run, as the sound system is null before. The result is a set, so it
    // tells which keys have a controller and not how many.
    std::set<std::string> playing() const
    {
        std::set<std::string> keys;
        for (const auto& controller : soundSystem->getControllers())
            keys.insert(controller->getKey());
        return keys;
    }

    // Null unless the test calls addSounds, and TearDown goes by that.
    soundsystem::SoundSystemRefPtr soundSystem;

    // The stone model the throws need.
    void provideStones()
    {
        // Has to be registered before a creature enters the throw state, since entering may throw
        // at once.
        m_stones.addResource("fx.dottiestone",
                             RefPtr<NodeResource>(new NodeResource(boxNode(Vector(0, 0, 0), 0.1f, "stone").get())).get());
        quarn::assets::ResourceManager::instance().registerProvider(&m_stones);
    }

    int thrownStones() const
    {
        int count = 0;
        // Only crystals with exactly this name count, so the spelling has to match the name that a
        // throw gives its stone.
        for (Entity* crystal : world->getEntitiesOfType(Crystal::IDENTIFIER))
            count += crystal->getName() == "throwedStone" ? 1 : 0;
        return count;
    }

private:
    quarn::assets::providers::DefaultResourceProvider m_stones;
    quarn::assets::providers::DefaultResourceProvider m_sounds;
    std::vector<RefPtr<quarn::audio::SampleBuffer>> m_streams;
};

TEST_F(DottieStatesTest, TheDistanceToThePlayerDecidesTheNextState)
{
    struct Case
    {
        const char* first;
        bool pacifist;
        float d; // in units of the range R
        Dottie::States expected;
    };
    // The rows sit on both sides of the limits at half, one and two R, and on the limits
    // themselves. Exactly at R a walker flees but a waypoint walker goes on. A pacifist never gets
    // to throw here: at 0.99 it keeps watching, and below one half it takes cover.
    const Case cases[] = {
        {"idle", false, 1.99f, Dottie::STATE_WATCH},
        {"idle", false, 2.0f, Dottie::STATE_IDLE},
        {"watch", false, 0.99f, Dottie::STATE_THROW},
        {"watch", false, 2.0f, Dottie::STATE_IDLE},
        {"watch", true, 0.99f, Dottie::STATE_WATCH},
        {"watch", true, 0.49f, Dottie::STATE_COVER},
        {"throw", false, 0.49f, Dottie::STATE_COVER},
        {"throw", false, 1.0f, Dottie::STATE_WATCH},
        {"throw", false, 0.7f, Dottie::STATE_THROW},
        {"cover", false, 0.51f, Dottie::STATE_THROW},
        {"cover", true, 0.51f, Dottie::STATE_WATCH},
        {"cover", false, 0.5f, Dottie::STATE_COVER},
        {"walk", false, 1.0f, Dottie::STATE_FLEE},
        {"walk", false, 1.01f, Dottie::STATE_WALK},
        {"waypoint", false, 1.0f, Dottie::STATE_WALKWAYPOINT},
        {"waypoint", false, 0.99f, Dottie::STATE_FLEE},
        {"flee", false, 2.01f, Dottie::STATE_WALK},
        {"flee", false, 2.0f, Dottie::STATE_FLEE},
    };
    for (const Case& c : cases) {
        // The creature stands at 0 at the same height, so the distance is exactly d times R.
        placePlayer(Vector(c.d * R, 1, 0));
        RefPtr<Dottie> creature = new Dottie;
        creature->setRange(R);
        creature->setIsPacifist(c.pacifist);
        creature->setResetPosition(Vector(0, 1, 0));
        // The script and its parameter have to be set before addEntity, which runs the script and
        // so chooses the first state.
        creature->setEntityScript("dottiewaypoints.lua");
        creature->setScriptParameter(c.first);
        ASSERT_TRUE(world->addEntity(creature.get()));
        // A single frame, so a row shows the decision taken right after entering and not where the
        // creature might end up later.
        frame();
        EXPECT_TRUE(creature->stateIs(c.expected))
            << c.first << (c.pacifist ? " pacifist" : "") << " at " << c.d << " R: "
            << (creature->getCurrentState() ? creature->getCurrentState()->getName() : "none");
        world->removeEntity(creature.get());
    }
}

TEST_F(DottieStatesTest, AThrowerRetriesABlockedLineAndThrowsEveryFewSecondsWhenFree)
{
    provideStones();
    addFloor();
    placePlayer(Vector(4, 1, 0));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "throw");
    EXPECT_EQ(thrownStones(), 1) << "entering throws at once";
    auto& state = *static_cast<dottie::DottieThrowState*>(creature->getCurrentState());
    // Read before any frame has run, so the timer still holds the full pause chosen by the throw.
    EXPECT_GE(state.getThrowTimer(), 3.0);
    EXPECT_LE(state.getThrowTimer(), 7.0);

    // A wall between them: once the timer runs out the line is tried again
    // every 0.25 to 0.5 s, and nothing is thrown.
    RefPtr<TestEntity> wall = addBox(Vector(2, 1.5f, 0), Entity::BO_STATIC, 1.0f);
    double previous = state.getThrowTimer();
    // The timer counts down, so a value above that of the frame before means that it ran out and
    // was set again. The loop stops at that point, which lets the next checks see the fresh value.
    for (int i = 0; i < 480 && state.getThrowTimer() <= previous; ++i) {
        previous = state.getThrowTimer();
        frame();
    }
    EXPECT_GE(state.getThrowTimer(), 0.25);
    EXPECT_LE(state.getThrowTimer(), 0.5);
    EXPECT_EQ(thrownStones(), 1);

    world->removeEntity(wall.get());
    // A retry comes after 0.5 s at the latest, so a short wait is enough once the wall is gone.
    for (int i = 0; i < 40 && thrownStones() == 1; ++i)
        frame();
    EXPECT_EQ(thrownStones(), 2) << "thrown as soon as the line is free";
    // A throw sets the timer to at least 3 again. The second taken off leaves room for time
    // already counted down.
    EXPECT_GE(state.getThrowTimer(), 3.0 - 1.0);

    // Entering while covered throws nothing.
    creature->switchStateByFlag(Dottie::STATE_CUTSCENE);
    creature->getDottieAnimationController()->setCovered(true);
    creature->switchStateByFlag(Dottie::STATE_THROW);
    EXPECT_EQ(thrownStones(), 2);
}

TEST_F(DottieStatesTest, TheCreatureWarnsThrowsAndDiesAloud)
{
    provideStones();
    addSounds({"sounds.dottie.warning", "sounds.dottie.throw", "sounds.dottie.die", "sounds.dottie.jumpinhole"});
    // Between one and two R the creature stays on watch, so the frames below do not change its
    // state.
    placePlayer(Vector(1.5f * R, 1, 0));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "watch");
    EXPECT_EQ(playing(), std::set<std::string>({"sounds.dottie.warning"}));
    auto& watch = *static_cast<dottie::DottieWatchState*>(creature->getCurrentState());
    // An own reference, because the watch state drops its sound on leaving and the test still has
    // to ask whether it finished.
    const soundsystem::SoundControllerRefPtr warning = watch.getWarningSound();
    ASSERT_NE(warning, nullptr);
    frame(5);
    EXPECT_TRUE(creature->stateIs(Dottie::STATE_WATCH));
    EXPECT_EQ(playing().count("sounds.dottie.warning"), 1u);

    // Between one half and one R a watcher turns to throwing.
    placePlayer(Vector(0.7f * R, 1, 0));
    frame();
    ASSERT_TRUE(creature->stateIs(Dottie::STATE_THROW));
    EXPECT_EQ(watch.getWarningSound(), nullptr);
    EXPECT_TRUE(warning->isFinished()) << "leaving the watch stops the warning";
    EXPECT_EQ(playing().count("sounds.dottie.throw"), 1u) << "one throw, one sound";
    EXPECT_EQ(thrownStones(), 1);

    // Disabling takes the creature out of the world. The reference held here keeps the object
    // alive for the next check.
    creature->switchStateByFlag(Dottie::STATE_DISABLED);
    EXPECT_EQ(creature->getWorldModel(), nullptr);
    EXPECT_EQ(playing().count("sounds.dottie.die"), 1u);
}

TEST_F(DottieStatesTest, AJumpEndsUnderOneOtherHoleAndTheCreatureShowsThereAfterATenthOfASecond)
{
    placePlayer(Vector(60, 1, 60));
    // Close enough for its trigger to reach the creature in the first frame. The other two holes,
    // at 20 and -20, are the places it can come out.
    RefPtr<DottieHole> into = addHole(Vector(0.5f, 0, 0));
    RefPtr<DottieHole> second = addHole(Vector(20, 0, 0));
    RefPtr<DottieHole> third = addHole(Vector(-20, 0, 0));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    creature->setTargetDottieHole(into.get());
    frame();
    EXPECT_TRUE(creature->stateIs(Dottie::STATE_JUMPINHOLE)) << "its target hole caught it";
    auto& jump = *static_cast<dottie::DottieJumpInHoleState*>(creature->getCurrentState());

    // Shuffles differ from frame to frame; the creature waits under the hole
    // chosen when the jump was over (here until the holes take it).
    second->setTriggerEnabled(false);
    third->setTriggerEnabled(false);
    quarn::math::Vector under;
    int hiddenFrames = 0;
    for (int i = 0; i < 120; ++i) {
        // A new seed per frame would give a new shuffle per frame. If the jump chose its hole
        // again each time, x would switch between 20 and -20 and the check below would fail.
        std::srand(unsigned(100 + i));
        frame();
        if (!creature->getNode()->isHidden())
            continue;
        // The first hidden frame fixes the place, and the later ones are compared with it.
        if (hiddenFrames++ == 0)
            under = creature->bodyPosition();
        EXPECT_NEAR(creature->bodyPosition().x, under.x, 1e-4f) << "frame " << i;
    }
    // Makes sure that the comparison in the loop really ran, and over many frames.
    EXPECT_GT(hiddenFrames, 30);
    EXPECT_TRUE(jump.isMoving());
    EXPECT_TRUE(creature->stateIs(Dottie::STATE_JUMPINHOLE)) << "the jump never ends by itself";
    second->setTriggerEnabled(true);
    third->setTriggerEnabled(true);
    frame();
    ASSERT_TRUE(creature->stateIs(Dottie::STATE_APPEAR)) << "the hole it waits under lets it out";
    // The shuffle decides which hole it is, so the test reads it from the place where the creature
    // waited.
    DottieHole* out = std::abs(under.x - 20.0f) < 1.0f ? second.get() : third.get();
    EXPECT_NEAR(under.x, out->getPosition().x, 1e-3f);
    EXPECT_NE(creature->getTargetDottieHole(), out) << "coming out, it heads for another hole";

    auto& appear = *static_cast<dottie::DottieAppearState*>(creature->getCurrentState());
    int frames = 0;
    while (creature->getNode()->isHidden() && frames < 60) {
        frame();
        ++frames;
    }
    // Shown on the update that began with the timer at 0.1 s or more.
    EXPECT_GE(appear.getShowTimer() - STEP, 0.1 - 1e-6);
    EXPECT_LE(appear.getShowTimer() - 2 * STEP, 0.1 + 1e-6);
}

TEST_F(DottieStatesTest, TheHoleLetsOnlyItsTargetOrAJumpingCreatureIn)
{
    placePlayer(Vector(60, 1, 60));
    RefPtr<DottieHole> hole = addHole(Vector(0, 0, 0));
    // Stands right on the hole but has no target, so only the target rule keeps it from being
    // caught.
    RefPtr<Dottie> passing = addDottie(Vector(0, 1, 0), "cutscene");
    frame(2);
    EXPECT_TRUE(passing->stateIs(Dottie::STATE_CUTSCENE)) << "a hole that is not its target does not catch it";
    EXPECT_EQ(passing->getTargetDottieHole(), nullptr);

    trigger::TriggerHandler& handler = *hole->getHandler();
    RefPtr<Dottie> jumping = addDottie(Vector(30, 1, 0), "cutscene");
    jumping->switchStateByFlag(Dottie::STATE_JUMPINHOLE);
    // Called by hand, since this creature is 30 away and would not touch the trigger itself.
    handler.trigger(hole.get(), jumping.get());
    EXPECT_TRUE(jumping->stateIs(Dottie::STATE_APPEAR));
    EXPECT_NE(jumping->getTargetDottieHole(), nullptr);
    // The same call now has the opposite effect: a jumping creature was let out, and one that has
    // this hole as its target is taken in.
    jumping->setTargetDottieHole(hole.get());
    handler.trigger(hole.get(), jumping.get());
    EXPECT_TRUE(jumping->stateIs(Dottie::STATE_JUMPINHOLE));
}

TEST_F(DottieStatesTest, AJumpThatEndsInDeathFreezesAndDisablesAfterThreeDurations)
{
    placePlayer(Vector(60, 1, 60));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    creature->switchStateByFlag(Dottie::STATE_JUMPDEAD);
    auto& jump = *static_cast<dottie::DottieJumpDeadState*>(creature->getCurrentState());
    // The running starts at 0.3 of the jump, which falls between the 15th and the 25th frame, so
    // the two checks stand on either side of it.
    frame(15);
    EXPECT_FALSE(jump.isRunning());
    frame(10);
    EXPECT_TRUE(jump.isRunning()) << "from 0.3 of the jump on";
    EXPECT_FLOAT_EQ(creature->getCharacterController()->getRun(), 3.0f);
    frame(40);
    // The time factor is made tiny rather than zero, so the animation all but stands still on that
    // pose.
    EXPECT_NEAR(creature->getCal3DAnimationController()->getTimeFactor(), 0.001, 1e-9) << "frozen on its last pose";
    // Some 65 frames have passed by now. The loop ends as soon as the creature leaves the world
    // and gives up after 200 more.
    for (int i = 0; i < 200 && creature->getWorldModel(); ++i)
        frame();
    EXPECT_EQ(creature->getWorldModel(), nullptr) << "disabled after three jump durations";
}

} // namespace
} // namespace quarn::pebblewick::test
