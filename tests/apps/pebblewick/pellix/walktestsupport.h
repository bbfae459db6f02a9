#pragma once

// The player walking on the world's Bullet test stage: a real player with
// its walk state, the real input controller fed by generic keyboard, mouse
// and pad devices, the real camera controller on the stage's camera, and
// stand-in states at the tool entries of the state table.

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "apps/pebblewick/pellix/walkstate.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/messagebindings.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::pellix::test {

using quarn::core::RefPtr;
using quarn::math::Vector;

// Stands at a table entry the walk state switches to; counts its entries.
class ToolState : public PellixState
{
public:
    explicit ToolState(Actor* owner) : PellixState(owner, "ToolState") { setInputStrategy(new strategies::InputStrategy); }
    void enter() override { ++entries; }
    void leave() override {}
    int entries = 0;
};

class WalkFixture : public quarn::pebblewick::test::CrystalFixture
{
protected:
    static constexpr float RUN_SPEED = 6.0f;
    static constexpr float KICK_MAXIMUM_MASS = 40.0f;
    static constexpr float SLOW_DOWN = 0.5f;
    static constexpr float LOCK_DURATION = 1.0f;
    static constexpr float JUMP_IMPULSE = 6.0f;
    static constexpr float STAND_HEIGHT = 0.65f;

    void SetUp() override
    {
        CrystalFixture::SetUp();
        isolateUserFiles();
        for (const auto& [key, value] : tuning())
            settingsRegistry().setValue(key, value);
        setUpDevices();
        controllers::InputController::resetTriggerStates();
    }

    void TearDown() override
    {
        if (player)
            player->clearStates();
        input = nullptr;
        cameraController = nullptr;
        CrystalFixture::TearDown();
        player = nullptr;
        quarn::input::InputManager::destroyInputManager();
        restoreUserFiles();
    }

    // The game's tuning as far as walking needs it: a quick run, a light
    // kick and a heavy push.
    static std::map<std::string, std::string> tuning()
    {
        return {{"pellix.direction", "0,0,1"},
                {"pellix.minimumSlope", "0.7"},
                {"pellix.maximumSlope", "1.4"},
                {"pellix.maximumSlideVelocity", "10"},
                {"pellix.maximumVerticalVelocity", "50"},
                {"pellix.gravity", "-20"},
                {"pellix.jumpImpulse", std::to_string(JUMP_IMPULSE)},
                {"pellix.stepSpeed", "1.5"},
                {"pellix.walkSpeed", "3"},
                {"pellix.runSpeed", std::to_string(RUN_SPEED)},
                {"pellix.stepOffset", "0.2"},
                {"pellix.walkOffset", "0.4"},
                {"pellix.runOffset", "0.8"},
                {"pellix.stepDuration", "0.1"},
                {"pellix.walkDuration", "0.2"},
                {"pellix.runDuration", "0.3"},
                {"pellix.walkEase", "0.1"},
                {"pellix.slideAfter", "0.05"},
                {"pellix.maximumFallSpeed", "40"},
                {"pellix.laser.range", "20"},
                {"pellix.jumpTriggerThreshold", "0.2"},
                {"pellix.push.maxSurfaceAngle", "0.5"},
                {"pellix.kick.maxMass", std::to_string(KICK_MAXIMUM_MASS)},
                {"pellix.push.slowDownFactor", std::to_string(SLOW_DOWN)},
                {"pellix.push.stoneKillsPellixThreshold", std::to_string(LOCK_DURATION)},
                {"pellix.push.offset", "0.25"},
                {"pellix.push.forcePerMass", "3"},
                {"pellix.push.pitch", "2"},
                {"pellix.push.angularFactor", "0.5"},
                {"pellix.push.maxMass", "400"},
                {"camera.clip", "200"},
                {"input.sensitivity", "50"},
                {"input.mouseMin", "0.002"},
                {"input.mouseMax", "0.01"},
                {"input.joystickMin", "0.02"},
                {"input.joystickMax", "0.1"},
                {"controls.forward", "w"},
                {"controls.backward", "s"},
                {"controls.left", "a"},
                {"controls.right", "d"},
                {"controls.jump", "space"},
                {"controls.use_laser", "LMB"},
                {"controls.use_rope", "RMB"},
                {"controls.use_rocket", "e"}};
    }

    // The player standing on the floor at the point, facing +z, with stand-in
    // tool states, its input and camera controllers.
    void addPlayer(const Vector& at = Vector(0.0f, STAND_HEIGHT, 0.0f))
    {
        // Resources keep the first registration of a name: an earlier test's
        // model (with its animated visual) is made a plain box again.
        quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
        quarn::objects::NodeRefPtr model = resources.getResourceAs<quarn::objects::Node>("pellix");
        if (!model) {
            model = new quarn::objects::Node;
            RefPtr<quarn::pebblewick::test::NodeResource> resource =
                new quarn::pebblewick::test::NodeResource(model.get());
            resources.registerResource("pellix", resource.get());
        }
        model->setVisual(nullptr);
        while (!model->getChildren().empty())
            model->removeChild(model->getChildren().back().get());
        model->addChild(quarn::pebblewick::test::boxNode(Vector(0.0f, 0.65f, 0.0f), 0.65f, "body").get());

        player = new Pellix;
        player->setResetPosition(at);
        world->addEntity(player.get());
        for (int index : {Pellix::STATE_AIM, Pellix::STATE_ROPE, Pellix::STATE_ROCKET})
            player->createState(index, new ToolState(player.get()));

        input = player->getInputController();
        cameraController = player->getCameraController();
    }

    // One frame at the world's fixed step: the devices report, physics,
    // world (the player's input controller first) and scene move on, the
    // camera follows, and the current state's animation strategy runs as
    // the player's animation controller will.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            manager->update(stage.time(), STEP);
            step();
            stage.camera().update(stage.time(), STEP);
            if (auto* state = dynamic_cast<PellixState*>(player->getCurrentState()))
                if (strategies::AnimationStrategy* animation = state->getAnimationStrategy())
                    animation->update(stage.time(), STEP);
        }
    }

    walkstate::WalkState& walk() const
    {
        return *static_cast<walkstate::WalkState*>(player->getState(Pellix::STATE_WALK));
    }
    walkstate::WalkCameraStrategy& walkCamera() const { return *walk().getWalkCameraStrategy(); }
    PellixCharacterController& character() const { return *player->getPellixCharacterController(); }
    ToolState& toolState(int index) const { return *static_cast<ToolState*>(player->getState(index)); }
    Vector position() const { return character().getPosition(); }

    // A pad stick or trigger deflection, axes in the pad's order.
    void setAxes(std::vector<double> axes)
    {
        axes.resize(quarn::input::GenericJoystick::AXIS_COUNT, 0.0);
        pad->m_pendingAxes = axes;
        pad->m_changed = true;
    }

    // A static box of the given half extents, turned about the x axis.
    RefPtr<quarn::pebblewick::test::TestEntity> addRamp(const Vector& at, float angle)
    {
        RefPtr<quarn::pebblewick::test::TestEntity> ramp =
            new quarn::pebblewick::test::TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        quarn::objects::NodeRefPtr node =
            new quarn::objects::Node(quarn::bullet::test::boxMesh(4.0f, 0.25f, 6.0f).get());
        node->setName("ramp");
        node->setTranslation(at);
        node->setRotation(quarn::math::Quaternion(Vector(1.0f, 0.0f, 0.0f), angle));
        ramp->setNode(node.get());
        world->addEntity(ramp.get());
        return ramp;
    }

    quarn::input::GenericInputManager* manager = nullptr;
    quarn::input::GenericKeyboard* keyboard = nullptr;
    quarn::input::GenericMouse* mouse = nullptr;
    quarn::input::GenericJoystick* pad = nullptr;
    RefPtr<Pellix> player;
    controllers::InputControllerRefPtr input;
    controllers::CameraControllerRefPtr cameraController;

private:
    void setUpDevices()
    {
        manager = new quarn::input::GenericInputManager;
        quarn::input::InputManager::setInstance(manager);
        keyboard = static_cast<quarn::input::GenericKeyboard*>(manager->addNewDevice(quarn::input::Keyboard::IDENTIFIER));
        mouse = static_cast<quarn::input::GenericMouse*>(manager->addNewDevice(quarn::input::Mouse::IDENTIFIER));
        pad = static_cast<quarn::input::GenericJoystick*>(manager->addNewDevice(quarn::core::Identifier("joystick0")));
        manager->devices();
        bind(new quarn::input::MessageKeyboardInputBinding, keyboard);
        bind(new quarn::input::MessageMouseInputBinding, mouse);
        bind(new quarn::input::MessageJoystickInputBinding("joystick0"), pad);
        manager->update(0.0, 0.0);
    }

    void bind(quarn::input::InputBinding* binding, quarn::input::InputDevice* device)
    {
        binding->setDevice(device);
        manager->addInputBinding(binding);
    }

    // The user's own controls.txt must not reach the test's bindings.
    void isolateUserFiles()
    {
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_savedDataHome = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("XDG_DATA_HOME", quarn::test::freshScratchDirectory("walk").c_str(), 1);
        kernel::filesystem::resetUserDataPath();
    }

    void restoreUserFiles()
    {
        if (m_savedDataHome)
            setenv("XDG_DATA_HOME", m_savedDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        kernel::filesystem::resetUserDataPath();
    }

    std::optional<std::string> m_savedDataHome;
};

} // namespace quarn::pebblewick::pellix::test
