/*
 * Checks that a player added to the world gets an input and a camera controller, that removing it
 * takes both away, and that input reaches the player's current state. The fixture writes the
 * settings first, so a player added later picks them up. Key messages wait in the controller until
 * the next step, while the joystick message is handed straight to the controller and takes effect
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/controllers/controlnames.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "quarn/input/inputmessages.h"
#include "quarn/input/messagebindings.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "tests/apps/pebblewick/pellix/controllers/playerinputsupport.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::controllers::InputController;

class PellixControllersTest : public PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // With 50 read as a percentage of the range, the mouse gets 0.002 + 0.5 × (0.012 − 0.002)
        // = 0.007 and the joystick 0.02 + 0.5 × (0.12 − 0.02) = 0.07, the values the first test
        // expects.
        settingsRegistry().setValue("input.sensitivity", "50");
        settingsRegistry().setValue("input.mouseMin", "0.002");
        settingsRegistry().setValue("input.mouseMax", "0.012");
        settingsRegistry().setValue("input.joystickMin", "0.02");
        settingsRegistry().setValue("input.joystickMax", "0.12");
        settingsRegistry().setValue("input.invertMouse", "yes");
        settingsRegistry().setValue("controls.jump", "space");
    }

    // A key message as the keyboard binding posts it.
    static void postKey(int code, const char* type)
    {
        // Static, so it is built once, on the first call, before the type name below is looked up.
        static quarn::input::MessageKeyboardInputBinding definesTheKeyTypes;
        quarn::input::KeyState key;
        key.keyCode = code;
        quarn::logic::message::MessageRefPtr message = new quarn::input::KeyboardMessage(
            quarn::logic::message::MessageTypeRegistry::instance().registerMessageType(type), key);
        message->deliver();
    }
};

TEST_F(PellixControllersTest, ThePlayerMakesTunesAndDropsItsCameraAndInputControllers)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    InputController* input = player->getInputController();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getIdentifier(), 3);
    EXPECT_FLOAT_EQ(input->getMouseSensitivity(), 0.007f);
    EXPECT_FLOAT_EQ(input->getJoystickSensitivity(), 0.07f);
    EXPECT_TRUE(input->isInvertMouse());
    EXPECT_EQ(input->getPlayer(), player.get());

    // This reference keeps the controller alive after the player drops it, so the last check can
    // still read its controllable.
    pellix::controllers::CameraControllerRefPtr camera = player->getCameraController();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getControllable(), &stage.camera());

    world->removeEntity(player.get());
    EXPECT_EQ(player->getInputController(), nullptr);
    EXPECT_EQ(player->getCameraController(), nullptr);
    EXPECT_EQ(camera->getControllable(), nullptr) << "the camera lets it go";
}

TEST_F(PellixControllersTest, ThePlayersUpdateDeliversInputToTheCurrentState)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    RecordingPellixState* walk = addState(*player, Pellix::STATE_WALK, "walk");
    std::vector<std::string> calls;
    // The strategy keeps a reference to calls, not a copy, so its entries show up in this vector.
    walk->setInputStrategy(new pellix::test::RecordingInputStrategy(calls, "walk"));
    player->switchToState(Pellix::STATE_WALK);

    postKey(32, "keydown");
    EXPECT_TRUE(calls.empty()) << "queued until the player's update";
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"walk: jumpPressed"}));

    player->getInputController()->disable();
    postKey(32, "keyup");
    // The one entry left is the earlier jumpPressed; a delivered key-up would have added a second.
    step();
    EXPECT_EQ(calls.size(), 1u) << "a disabled controller hears nothing";
}

TEST_F(PellixControllersTest, TextsNameTheControlsOfTheDeviceTheLevelsPlayerUses)
{
    settingsRegistry().setValue("controls.use_laser", "LMB");
    settingsRegistry().setValue("controls.use_laserPad", "LT");
    RefPtr<Pellix> player = addPellix(Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pellix::controllers::activeInputController(), player->getInputController());
    EXPECT_EQ(pellix::controllers::expandControlNames(L"<use_laser>"), L"'LMB'");

    quarn::input::JoystickState pad;
    // Fifteen buttons at rest, then button 0 down: one pressed button is enough to move the
    // controller from the keyboard to the pad.
    pad.m_buttonStates.assign(15, quarn::input::BUTTON_STATE_NONE);
    pad.m_buttonStates[0] = quarn::input::BUTTON_STATE_DOWN;
    quarn::logic::message::MessageRefPtr message = new quarn::input::JoystickMessage(
        quarn::logic::message::MessageTypeRegistry::instance().registerMessageType("joystickdown"), pad, nullptr);
    player->getInputController()->handleMessage(message.get());
    ASSERT_FALSE(player->getInputController()->isKeyboardInUse());
    EXPECT_EQ(pellix::controllers::expandControlNames(L"<use_laser>"), L"'LT'");
}

} // namespace
} // namespace quarn::pebblewick::test
