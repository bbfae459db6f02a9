#pragma once

// What the world's tests share, and the later tests of the actors and the
// player reuse: a level stand-in over a Bullet space stepped at fixed steps,
// a world model on it, a stand-in player with a reflected camera, and
// small entities.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/entitytypes.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/refptr.h"
#include "quarn/math/convexhull.h"
#include "quarn/math/random.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/modules/bullet/bulletfixtures.h"

namespace quarn::pebblewick::test {

using quarn::core::RefPtr;
using quarn::math::Vector;

// A level as the world's entities see it: a Bullet space, a root node with
// the level's scene below it, a camera, a clock and recorded script calls.
class TestStage : public settings::ControlledStage, public LevelServices
{
public:
    struct Call
    {
        std::string script;
        std::string function;
        std::vector<quarn::reflect::Value> arguments;
    };

    TestStage()
    {
        m_root->setName("root");
        m_levelScene->setName("level");
        m_root->addChild(m_levelScene.get());
    }

    // ---- controlled stage ----
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              renderer::RenderTargetManager&) override
    {
    }

    // ---- level services ----
    quarn::objects::Node* getParticleScene() override { return m_root.get(); }
    quarn::objects::Node* getFluffScene() override { return m_root.get(); }
    renderer::UniformManager* getUniformManager() override { return nullptr; }
    PixelSampler* getPixelSampler() override { return pixelSampler.get(); }
    quarn::objects::Node* getPlayerNode() override
    {
        Entity* player = m_world ? m_world->getPellix() : nullptr;
        return player ? player->getNode() : nullptr;
    }
    quarn::physics::Space* getPhysicsSpace() override { return m_space.get(); }
    WorldModel* getWorldModel() override { return m_world; }
    quarn::objects::Node* getSceneRoot() override { return m_root.get(); }
    quarn::objects::Node* getLevelScene() override { return m_levelScene.get(); }
    quarn::objects::Node* getCameraNode() override { return m_camera.get(); }
    double getLevelTime() override { return m_time; }
    std::string getLevelName() override { return "testlevel"; }
    bool isRetroLevel() override { return retroLevel; }
    quarn::logic::Script* getStageScript() override { return m_script; }
    soundsystem::SoundSystem* getSoundSystem() const override { return soundSystem; }
    Scenario* getScenario() override { return scenario; }
    void callStageFunction(const std::string& scriptName, const std::string& functionName,
                           const quarn::reflect::Value* arguments, int count) override
    {
        m_calls.push_back(Call{scriptName, functionName, std::vector<quarn::reflect::Value>(arguments, arguments + count)});
        if (m_onCall)
            m_onCall(m_calls.back());
    }

    quarn::bullet::BulletSpace& space() { return *m_space; }
    quarn::objects::Node& root() { return *m_root; }
    // None unless a test gives one.
    quarn::core::RefPtr<PixelSampler> pixelSampler;
    // None unless a test gives them; the test keeps them.
    soundsystem::SoundSystem* soundSystem = nullptr;
    Scenario* scenario = nullptr;
    bool retroLevel = false;
    quarn::objects::Node& levelScene() { return *m_levelScene; }
    quarn::objects::Camera& camera() { return *m_camera; }
    std::vector<Call>& calls() { return m_calls; }
    // Runs at every recorded call; may throw to stand for a failing script.
    void onCall(std::function<void(const Call&)> action) { m_onCall = std::move(action); }
    void setWorld(WorldModel* world) { m_world = world; }
    void setScript(quarn::logic::Script* script) { m_script = script; }
    double& time() { return m_time; }

private:
    RefPtr<quarn::bullet::BulletSpace> m_space = new quarn::bullet::BulletSpace;
    quarn::objects::NodeRefPtr m_root = new quarn::objects::Node;
    quarn::objects::NodeRefPtr m_levelScene = new quarn::objects::Node;
    RefPtr<quarn::objects::Camera> m_camera = new quarn::objects::Camera;
    WorldModel* m_world = nullptr;
    quarn::logic::Script* m_script = nullptr;
    double m_time = 0.0;
    std::vector<Call> m_calls;
    std::function<void(const Call&)> m_onCall;
};

// Installs itself as the stage manager with the stage as its current stage
// while it lives.
class TestStageControl : public settings::StageControl
{
public:
    explicit TestStageControl(settings::ControlledStage* stage) : m_stage(stage)
    {
        m_previous = StageControl::instance();
        StageControl::setInstance(this);
    }
    ~TestStageControl() override { StageControl::setInstance(m_previous); }
    settings::ControlledStage* getActiveLevel() override { return m_stage; }
    settings::ControlledStage* getCurrentStage() override { return m_stage; }

private:
    settings::ControlledStage* m_stage;
    StageControl* m_previous = nullptr;
};

// The player as the world model sees it: the class the world model looks
// the player up by, and a reflected camera.
class TestPlayer : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER = entitytypes::PELLIX;

    TestPlayer() : Entity(AB_NEVER, RB_KEEP, BO_NONE) {}
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new TestPlayer(*this); }

    quarn::objects::Node* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Node* camera) { m_camera = camera; }

    static void registerType()
    {
        static const bool done = [] {
            quarn::reflect::Reflector<TestPlayer>("quarn::pebblewick::test::TestPlayer")
                .base<Entity>()
                .property("camera", &TestPlayer::getCamera, &TestPlayer::setCamera);
            return true;
        }();
        (void)done;
    }

private:
    quarn::objects::NodeRefPtr m_camera;
};

// A plain entity of a class of its own, with counters of its hooks.
class TestEntity : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"testentity"};

    explicit TestEntity(ActivationBehavoir activation = AB_AUTOMATIC, ResetBehavior reset = RB_RESET,
                        BodyBehavior body = BO_NONE)
        : Entity(activation, reset, body)
    {
    }
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new TestEntity(*this); }
    void update(double time, double step) override
    {
        ++updates;
        if (onUpdate)
            onUpdate(*this);
        Entity::update(time, step);
    }
    void addToWorld(LevelServices* stage) override
    {
        if (failAdd)
            throw std::runtime_error("refused");
        Entity::addToWorld(stage);
    }

    int updates = 0;
    bool failAdd = false;
    std::function<void(TestEntity&)> onUpdate;
};

// A node with a box visual of the given half extents at a place.
inline quarn::objects::NodeRefPtr boxNode(const Vector& at, float half = 0.5f, const std::string& name = "box")
{
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::boxMesh(half, half, half).get());
    node->setName(name);
    node->setTranslation(at);
    return node;
}

// A world model on a test stage installed as the current one, stepped at
// fixed steps of 1/60 s: physics first, then the world, then the scene.
class WorldFixture : public ::testing::Test
{
protected:
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr std::uint64_t HULL_SEED = 7;

    void SetUp() override
    {
        TestPlayer::registerType();
        // Every dynamic body of a mesh gets a convex hull whose corners the
        // hull builder perturbs with its own generator, seeded from the clock
        // and drawn on by every hull built before: seeded here, a test's
        // bodies have the same shapes whatever ran before it.
        quarn::math::convexHullRandom().setState(HULL_SEED);
        settingsRegistry().pushLayer("worldtest");
        world = new WorldModel(&stage.space());
        stage.setWorld(world);
    }
    void TearDown() override
    {
        delete world;
        stage.setWorld(nullptr);
        settingsRegistry().popLayer("worldtest");
    }

    static settings::SettingsRegistry& settingsRegistry() { return kernel::Settings::registryMutable(); }

    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            stage.time() += STEP;
            stage.space().simulate(stage.time(), STEP);
            world->update(stage.time(), STEP);
            // As the stage's scene updateables do: nodes follow their bodies.
            stage.root().update(stage.time(), STEP);
        }
    }

    // A player whose camera stands at the point.
    RefPtr<TestPlayer> addPlayer(const Vector& cameraAt)
    {
        RefPtr<TestPlayer> player = new TestPlayer;
        RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
        camera->setTranslation(cameraAt);
        player->setCamera(camera.get());
        player->setNode(boxNode(cameraAt, 0.25f, "pellix").get());
        world->addEntity(player.get());
        return player;
    }

    // A static floor whose top is at height 0.
    RefPtr<TestEntity> addFloor()
    {
        RefPtr<TestEntity> floor = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
        quarn::objects::NodeRefPtr node = new quarn::objects::Node(quarn::bullet::test::floorMesh(50.0f, 4).get());
        node->setName("floor");
        floor->setNode(node.get());
        world->addEntity(floor.get());
        return floor;
    }

    RefPtr<TestEntity> addBox(const Vector& at, Entity::BodyBehavior body = Entity::BO_DYNAMIC,
                              float half = 0.5f)
    {
        RefPtr<TestEntity> box = new TestEntity(Entity::AB_AUTOMATIC, Entity::RB_RESET, body);
        box->setNode(boxNode(at, half).get());
        world->addEntity(box.get());
        return box;
    }

    TestStage stage;
    TestStageControl control{&stage};
    WorldModel* world = nullptr;
};

} // namespace quarn::pebblewick::test
