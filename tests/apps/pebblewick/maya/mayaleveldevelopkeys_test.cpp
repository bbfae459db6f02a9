// The developer keys on a level whose world came from its scene.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "apps/pebblewick/level/developinputcontroller.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/savepoint.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/inputstate.h"
#include "quarn/logic/message/messagetype.h"
#include "tests/apps/pebblewick/maya/mayatestsupport.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/quarn/modules/maya/mayascenes.h"

namespace quarn::pebblewick::maya::test {
namespace {

// A level whose world is the test's.
class BuiltLevel : public Level
{
public:
    // Keeps a plain pointer and never deletes it, so the fixture's world must outlive the level.
    explicit BuiltLevel(WorldModel* world) : Level("built", ""), m_world(world) {}
    WorldModel* getWorldModel() override { return m_world; }

private:
    WorldModel* m_world;
};

std::string savePoint(const std::string& name, int id, const std::string& at)
{
    // The type and id statements come before the shape, because an unnamed setAttr applies to the
    // node created last.
    return "createNode transform -n \"" + name + "\";\nsetAttr \".t\" -type \"double3\" " + at + ";\n" +
           "addAttr -sn \"type\" -at \"string\";\nsetAttr \".type\" -type \"string\" \"savepoint\";\n" +
           "addAttr -sn \"id\" -at \"long\";\nsetAttr \".id\" " + std::to_string(id) + ";\n" +
           quarn::maya::test::cubeShape(name + "Shape", name, 0);
}

// A player on the world's stage, and a display for the scene's buffers.
class MayaLevelDevelopKeysTest : public quarn::pebblewick::test::PellixFixture
{
protected:
    void SetUp() override
    {
        // The display must be in place before the base set-up and before a scene with meshes is
        // loaded; TearDown removes it last for the same reason.
        quarn::graphics::Display::setInstance(new quarn::visuals::test::BufferDisplay);
        PellixFixture::SetUp();
    }
    void TearDown() override
    {
        PellixFixture::TearDown();
        quarn::graphics::Display::destroyDisplay();
    }
    // Sends the key straight to the controller, without an input device. State and message live on
    // the stack, so they are valid only during the call.
    void pressZ(DevelopInputController& keys)
    {
        quarn::input::KeyState state;
        state.keyCode = DevelopInputController::KEY_Z;
        quarn::input::KeyboardMessage message(keyDown.get(), state);
        keys.handleMessage(&message);
    }
    quarn::logic::message::MessageTypeRefPtr keyDown = new quarn::logic::message::MessageType(1, "keydown");
};

// The save points sorted by id, highest first: "high" (3), "middle" (2),
// "low" (1); each press moves on by one, from the second, and puts the
// player where that save point is.
TEST_F(MayaLevelDevelopKeysTest, ZWarpsThePlayerThroughTheSavePointsTheSceneMade)
{
    // No level node callback is set, as this test loads the scene but never runs postProcess.
    MayaLevelInterpreter::Target target;
    target.world = world;
    target.sceneRoot = &stage.root();
    target.levelName = "built";
    MayaLevelInterpreter interpreter(target);
    // Scene order is low, high, middle, which differs from the order by id. Unsorted points would
    // give x = 10, 20, 0 for indices 1, 2, 0 instead of the expected 20, 0, 10.
    std::istringstream in(std::string(quarn::maya::test::HEADER) + savePoint("low", 1, "0 0 0") +
                          savePoint("high", 3, "10 0 0") + savePoint("middle", 2, "20 0 0"));
    interpreter.loadMayaStream(in, "built.ma");
    ASSERT_EQ(world->getEntitiesOfType(SavePoint::IDENTIFIER).size(), 3u);
    // Starts away from all three save points, so even the first press has to move the player.
    quarn::core::RefPtr<pellix::Pellix> player = addPellix(quarn::math::Vector(-5.0f, 1.0f, -5.0f));
    ASSERT_NE(player->getCharacterController(), nullptr);

    quarn::core::RefPtr<BuiltLevel> level(new BuiltLevel(world));
    DevelopInputController keys(level.get());
    std::vector<int> indices;
    std::vector<std::string> places;
    // Three save points and four presses: the last press shows that the index wraps round and the
    // cycle repeats.
    for (int press = 0; press < 4; ++press) {
        pressZ(keys);
        indices.push_back(keys.getSavePointIndex());
        // The warp must move both the physics controller and the visible node; if only one moved,
        // the two positions would differ here.
        const quarn::math::Vector controller = player->getCharacterController()->getPosition();
        const quarn::math::Vector node = player->getNode()->getTranslation();
        EXPECT_FLOAT_EQ(controller.x, node.x);
        EXPECT_FLOAT_EQ(controller.z, node.z);
        // Rounding to whole numbers absorbs offsets below one half, and the integer cast keeps a
        // negative zero from printing as "-0".
        places.push_back(std::to_string(static_cast<int>(std::lround(controller.x))) + " " +
                         std::to_string(static_cast<int>(std::lround(controller.y))) + " " +
                         std::to_string(static_cast<int>(std::lround(controller.z))));
    }
    EXPECT_EQ(indices, std::vector<int>({1, 2, 0, 1}));
    EXPECT_EQ(places, std::vector<std::string>({"20 0 0", "0 0 0", "10 0 0", "20 0 0"}));
}

} // namespace
} // namespace quarn::pebblewick::maya::test
