/*
 * Checks how a scenario actor turns its name into a node, and that node into a world anchor, a
 * screen position, a place for its bubble and a picture of its mood. The actor asks about the
 * world through static hooks, set before each test, which answer from a small struct passed as the
 * world pointer. Tests change that struct or the camera between calls and ask again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "apps/pebblewick/scenario/scenarioactor.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/quaternion.h"
#include "tests/apps/pebblewick/scenario/cutscenelevel.h"
#include "tests/support/logcapture.h"

namespace {

// Stands in for the world, whose library sits above the director's: the
// actors only pass its address on to the hooks.
struct FakeWorld
{
    // These pointers own the nodes while the hooks hand out raw ones, so a node must stay here, or
    // in a test's own pointer, while an actor uses it.
    quarn::objects::NodeRefPtr player{new quarn::objects::Node()};
    quarn::objects::NodeRefPtr ghorm;
    std::map<std::string, quarn::objects::NodeRefPtr> entities;
    bool rucksackCarried = false;
};

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;
using quarn::pebblewick::ScenarioActor;
using quarn::pebblewick::WorldModel;

FakeWorld& fakeWorld(WorldModel* world)
{
    // Undoes the cast made in actor(), so it holds only for a pointer that began as a FakeWorld.
    return *reinterpret_cast<FakeWorld*>(world);
}

class ScenarioActorTest : public ::testing::Test, public quarn::pebblewick::test::CutsceneLevelFixture
{
protected:
    void SetUp() override
    {
        ScenarioActor::World hooks;
        hooks.playerNode = [](WorldModel* w) { return fakeWorld(w).player.get(); };
        hooks.playerHasRucksack = [](WorldModel* w) { return fakeWorld(w).rucksackCarried; };
        hooks.ghormNode = [](WorldModel* w) { return fakeWorld(w).ghorm.get(); };
        hooks.entityNode = [](WorldModel* w, const std::string& name) {
            auto found = fakeWorld(w).entities.find(name);
            return found == fakeWorld(w).entities.end() ? nullptr : found->second.get();
        };
        ScenarioActor::setWorld(hooks);
    }
    // The hooks are static and outlive the test, so they are emptied here.
    void TearDown() override { ScenarioActor::setWorld({}); }

    NodeRefPtr entity(const std::string& name)
    {
        NodeRefPtr node(new Node());
        world.entities[name] = node;
        return node;
    }
    RefPtr<ScenarioActor> actor(const std::string& name, const Vector& offset = Vector())
    {
        return RefPtr<ScenarioActor>(new ScenarioActor(name, reinterpret_cast<WorldModel*>(&world), offset));
    }

    FakeWorld world;
};

TEST_F(ScenarioActorTest, ActorsFindTheirNodesByName)
{
    const NodeRefPtr robot = entity("robot");
    const NodeRefPtr dottie = entity("dottie");
    world.ghorm = new Node();
    EXPECT_EQ(actor("pellix")->getNode(), world.player.get());
    EXPECT_EQ(actor("ghorm")->getNode(), world.ghorm.get());
    EXPECT_EQ(actor("robot")->getNode(), robot.get());
    // Speakers beyond the four known ones speak from their entity.
    EXPECT_EQ(actor("dottie")->getNode(), dottie.get());

    // The capture has to exist before the failing look-ups to see their messages. They fail
    // differently: the ghorm hook returns null, while "nobody" is missing from the entities.
    quarn::test::LogCapture log;
    world.ghorm = nullptr;
    EXPECT_EQ(actor("ghorm")->getNode(), nullptr);
    EXPECT_EQ(actor("nobody")->getNode(), nullptr);
    EXPECT_TRUE(log.contains("Actor \"ghorm\" has no node"));
    EXPECT_TRUE(log.contains("Actor \"nobody\" has no node"));
    // Without a node the offset is dropped too: the result is the origin, not (1, 2, 3).
    const Vector origin = actor("nobody", Vector(1, 2, 3))->worldPosition();
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_EQ(origin.z, 0.0f);
}

TEST_F(ScenarioActorTest, TheRadioSitsAtTheRucksackUntilThePlayerCarriesIt)
{
    EXPECT_EQ(actor("radio")->getNode(), world.player.get()) << "no rucksack anywhere";
    const NodeRefPtr rucksack = entity("rucksack");
    EXPECT_EQ(actor("radio")->getNode(), rucksack.get());
    // The rucksack entity is still in the map, so the carried flag has to win over it.
    world.rucksackCarried = true;
    EXPECT_EQ(actor("radio")->getNode(), world.player.get());
}

TEST_F(ScenarioActorTest, TheAnchorIsTheOffsetInTheNodesSpace)
{
    world.player->setTranslationXYZ(10.0f, 0.0f, -4.0f);
    world.player->setRotation(quarn::math::Quaternion(Vector(0.0f, 1.0f, 0.0f), 1.5707964f));
    // The offset is rotated before the translation is added: (1, 0.25, 0) turns to (0, 0.25, 1),
    // and adding (10, 0, -4) gives (10, 0.25, -3).
    const Vector at = actor("pellix", Vector(1.0f, 0.25f, 0.0f))->worldPosition();
    // The quarter turn about y takes the offset's x onto +z.
    EXPECT_NEAR(at.x, 10.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.25f, 1e-5f);
    EXPECT_NEAR(at.z, -3.0f, 1e-5f);
    EXPECT_EQ(at.w, 1.0f);
}

TEST_F(ScenarioActorTest, ScreenPositionsArePixelsFromTheCentreAndBehindTheCameraOffTheScreen)
{
    level.camera->setFov(90.0f);
    level.camera->setWidth(WIDTH);
    level.camera->setHeight(HEIGHT);
    // The camera at the origin looks down -z.
    world.player->setTranslationXYZ(0.0f, 0.0f, -10.0f);
    const Vector ahead = actor("pellix")->screenPosition();
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    world.player->setTranslationXYZ(0.0f, 5.0f, -10.0f);
    EXPECT_GT(actor("pellix")->screenPosition().y, 0.0f) << "y grows upwards";

    // A plain perspective divide would mirror a point behind the camera back into view. A fixed
    // place is expected instead, x = -1536 and y = 1152, well beyond the screen's edges at 512 and
    // 384 from the centre.
    world.player->setTranslationXYZ(0.5f, 0.0f, 10.0f);
    const Vector behind = actor("pellix")->screenPosition();
    EXPECT_EQ(behind.x, -1.5f * WIDTH);
    EXPECT_EQ(behind.y, 1.5f * HEIGHT);
}

TEST_F(ScenarioActorTest, BubblesGoAroundTheAnchorByLocation)
{
    level.camera->setWidth(WIDTH);
    level.camera->setHeight(HEIGHT);
    world.player->setTranslationXYZ(0.0f, 0.0f, -10.0f);
    const RefPtr<ScenarioActor> pellix = actor("pellix");
    const Vector anchor = pellix->screenPosition();
    // 768 * 0.5 * 0.8 / 3 = 102.4 pixels; a diagonal location moves by this on both axes.
    const float r = 0.5f * HEIGHT * 0.8f * 0.33333334f;
    // Indexed by location: 0 is straight above the anchor, 1 to 7 go on clockwise, 8 is the anchor
    // itself.
    const float steps[9][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 0}};
    for (int location = 0; location < 9; ++location) {
        SCOPED_TRACE(location);
        const Vector at = pellix->bubblePosition(location, 0.5f);
        EXPECT_FLOAT_EQ(at.x, anchor.x + steps[location][0] * r);
        EXPECT_FLOAT_EQ(at.y, anchor.y + steps[location][1] * r);
    }
}

TEST_F(ScenarioActorTest, EmotionsPickTheActorsPictureAndUnknownOnesTheNormalOne)
{
    quarn::assets::providers::DefaultResourceProvider provider;
    quarn::assets::ResourceManager::instance().registerProvider(&provider);
    quarn::graphics::TextureRefPtr normal(new quarn::graphics::Texture());
    quarn::graphics::TextureRefPtr happy(new quarn::graphics::Texture());
    quarn::assets::DefaultResourceRefPtr normalResource(new quarn::assets::DefaultResource());
    normalResource->setData(normal.get(), 1);
    quarn::assets::DefaultResourceRefPtr happyResource(new quarn::assets::DefaultResource());
    happyResource->setData(happy.get(), 1);
    provider.addResource("textures.actors.pellix_normal", normalResource.get());
    provider.addResource("textures.actors.pellix_happy", happyResource.get());

    const RefPtr<ScenarioActor> pellix = actor("pellix");
    EXPECT_EQ(pellix->getEmotion(), ScenarioActor::NORMAL);
    EXPECT_EQ(pellix->emotionTexture(), normal.get());
    pellix->setEmotion(ScenarioActor::HAPPY);
    EXPECT_EQ(pellix->emotionTexture(), happy.get());
    pellix->setEmotion(static_cast<ScenarioActor::Emotion>(9));
    EXPECT_EQ(pellix->emotionTexture(), normal.get());
    // Unlike the unknown value 9, this emotion is a named one without a picture here, so the
    // result is null and not the normal picture.
    pellix->setEmotion(ScenarioActor::FEAR);
    EXPECT_EQ(pellix->emotionTexture(), nullptr);

    // The manager was given the address of a local, so it has to let go before the provider is
    // destroyed. The checks above are EXPECT, which carry on after a failure; a failing ASSERT
    // would return before this line.
    quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
}

} // namespace
