#pragma once

// A concrete actor, states that record the switch protocol, and a fixture
// that sets the actor up on a Bullet floor of the world's test stage.

#include <functional>
#include <string>
#include <vector>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {

class TestActor : public Actor
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"testactor"};

    TestActor() = default;
    TestActor(const TestActor& other) = default;
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new TestActor(*this); }
};

// Writes "enter NAME" / "leave NAME" into a shared log; runs a hook on enter.
class LoggingState : public ActorState
{
public:
    LoggingState(Actor* actor, std::string label, std::vector<std::string>& log, bool canEnter = true)
        : ActorState(actor, "LoggingState"), m_label(std::move(label)), m_log(log), m_canEnter(canEnter)
    {
    }
    bool canEnter() override { return m_canEnter; }
    void enter() override
    {
        m_log.push_back("enter " + m_label);
        if (onEnter)
            onEnter();
        // Reads its actor after the hook: a freed actor shows here.
        m_log.push_back(std::string("entered ") + m_label + " of " + m_actor->getName());
    }
    void leave() override { m_log.push_back("leave " + m_label); }
    void update(double, double) override {}

    std::function<void()> onEnter;

private:
    std::string m_label;
    std::vector<std::string>& m_log;
    bool m_canEnter;
};

class ActorFixture : public CrystalFixture
{
protected:
    // Two world steps with the stone driven at a fixed velocity, so that the
    // snapshot a step earlier holds exactly that velocity.
    void driveStone(Crystal& crystal, const Vector& velocity)
    {
        for (int i = 0; i < 2; ++i) {
            stage.time() += STEP;
            crystal.getBody()->setLinearVelocity(velocity);
            crystal.getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            stage.space().simulate(stage.time(), STEP);
            crystal.getBody()->setLinearVelocity(velocity);
            crystal.getBody()->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f));
            world->update(stage.time(), STEP);
            stage.root().update(stage.time(), STEP);
        }
    }

    // An actor whose model is a root node with a box of the given height
    // centred at modelY below it, set up at the reset position.
    RefPtr<TestActor> addActor(const std::string& key, float modelHeight, float modelY, const Vector& at,
                               float height = 1.3f, float width = 0.5f)
    {
        quarn::objects::NodeRefPtr model = new quarn::objects::Node;
        model->setName(key);
        if (modelHeight > 0.0f)
            model->addChild(boxNode(Vector(0.0f, modelY, 0.0f), modelHeight * 0.5f, "body").get());
        RefPtr<NodeResource> resource = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource(key, resource.get());
        RefPtr<TestActor> actor = new TestActor;
        actor->setName(key);
        actor->setResetPosition(at);
        actor->loadScene(key);
        world->addEntity(actor.get());
        actor->createCharacterController(&stage.space(), width, height);
        return actor;
    }
};

} // namespace quarn::pebblewick::test
