/*
 * Moves entities by hand into and out of trigger boxes and logs which handlers run, in which order
 * and for whom. A step of the world lets the trigger compare entities with its box and run its
 * enter, in or leave handlers, while removing an entity from the world makes it leave at once.
 * Recording handlers write to the fixture's log and count themselves in a static counter, which
 * shows who owns a handler at each point; the counts expected assume that earlier tests left it at
 * zero. The rest covers change notification, reflected handler lists, script triggers and clones.
 */
#include "apps/pebblewick/model/trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/pebblewick/model/scripttrigger.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/reflectedtypes.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::math::AxisAlignedBox;
using quarn::math::Quaternion;

// Adds nothing but clone(), so the tests see the behaviour of Trigger itself.
class BoxTrigger : public Trigger
{
public:
    Entity* clone() const override { return new BoxTrigger(*this); }
};

// Records what it is run for; an optional action runs inside the call.
class RecordingHandler : public trigger::TriggerHandler
{
public:
    // The log is held by reference and must outlive the handler; the fixture owns it.
    RecordingHandler(std::vector<std::string>& log, std::string name, bool allowed = true)
        : m_log(log), m_name(std::move(name)), m_allowed(allowed)
    {
        ++s_alive;
    }
    ~RecordingHandler() override { --s_alive; }
    bool canTrigger(Trigger*, Entity*) override { return m_allowed; }
    void trigger(Trigger*, Entity* entity) override
    {
        // The world is asked for during the call, so the suffix tells that the entity had already
        // left when the handler ran.
        m_log.push_back(m_name + ":" + entity->getName() + (entity->getWorldModel() ? "" : " (gone)"));
        // The action may clear the list that holds this handler, so the entry is written before it
        // and no member is touched after it.
        if (action)
            action();
    }
    std::function<void()> action;
    static inline int s_alive = 0;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_allowed;
};

class TriggerTest : public WorldFixture
{
protected:
    // Box, position and orientation are set before the trigger joins the world, so its first check
    // already uses them.
    RefPtr<BoxTrigger> addTrigger(const Vector& at, const Quaternion& orientation = Quaternion())
    {
        RefPtr<BoxTrigger> trigger = new BoxTrigger;
        trigger->setName("gate");
        trigger->setAabox(AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        trigger->setPosition(at);
        trigger->setOrientation(orientation);
        world->addEntity(trigger.get());
        return trigger;
    }
    // A dynamic entity whose node the test moves by hand; gravity off.
    RefPtr<TestEntity> addMover(const std::string& name, const Vector& at)
    {
        // Without this the dynamic body would fall away from where the test put it during a step.
        stage.space().setGravity(Vector(0, 0, 0));
        RefPtr<TestEntity> mover = addBox(at, Entity::BO_DYNAMIC, 0.1f);
        mover->setName(name);
        return mover;
    }
    // Body and node move together: the trigger judges by the node, and a body left behind would
    // disagree with it.
    void moveTo(Entity& entity, const Vector& at)
    {
        entity.getBody()->setPosition(at);
        entity.getNode()->setTranslation(at);
    }
    std::vector<std::string> log;
};

TEST(TriggerInsideTest, TheBoxHasATolerance)
{
    struct Case
    {
        const char* what;
        bool rotated;
        Vector at;
        bool inside;
    };
    // The box reaches from 9 to 11 along x. 11.0005 still counts as inside and 11.002 does not, so
    // the tolerance lies between 0.0005 and 0.002.
    const Case cases[] = {
        {"inside", false, Vector(10.5f, 0.9f, 0.0f), true},
        {"within the tolerance", false, Vector(11.0005f, 0.0f, 0.0f), true},
        {"beyond the tolerance", false, Vector(11.002f, 0.0f, 0.0f), false},
        {"rotated, inside", true, Vector(10.0f, 0.0f, 0.95f), true},
        {"rotated, above", true, Vector(10.0f, 1.2f, 0.0f), false},
    };
    for (const Case& c : cases) {
        RefPtr<BoxTrigger> trigger = new BoxTrigger;
        trigger->setAabox(AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        trigger->setPosition(Vector(10, 0, 0));
        if (c.rotated)
            trigger->setOrientation(Quaternion(Vector(0, 1, 0), float(M_PI / 2.0)));
        RefPtr<TestEntity> entity = new TestEntity;
        entity->setNode(boxNode(c.at).get());
        EXPECT_EQ(trigger->isInside(entity.get()), c.inside) << c.what;
    }
    RefPtr<BoxTrigger> unset = new BoxTrigger;
    RefPtr<TestEntity> atOrigin = new TestEntity;
    atOrigin->setNode(boxNode(Vector(0, 0, 0)).get());
    // The entity stands exactly at the trigger's own position, so this fails if an unset box is
    // taken for a point there.
    EXPECT_FALSE(unset->isInside(atOrigin.get())) << "a box never set holds nothing";
    // The temporary RefPtr lives to the end of the full expression and keeps the entity alive
    // during the call.
    EXPECT_FALSE(unset->isInside(RefPtr<TestEntity>(new TestEntity).get())) << "no node";
}

TEST_F(TriggerTest, EntitiesEnterStayAndLeave)
{
    RefPtr<BoxTrigger> trigger = addTrigger(Vector(0, 0, 0));
    trigger->addEnterTriggerHandler(new RecordingHandler(log, "enter"));
    trigger->addInTriggerHandler(new RecordingHandler(log, "in"));
    // Refuses in canTrigger, so its name must not turn up in the log at all.
    trigger->addInTriggerHandler(new RecordingHandler(log, "never", false));
    trigger->addLeaveTriggerHandler(new RecordingHandler(log, "leave"));
    RefPtr<TestEntity> mover = addMover("m", Vector(5, 0, 0));
    step();
    EXPECT_TRUE(log.empty());

    moveTo(*mover, Vector(0.5f, 0, 0));
    // The step in which an entity arrives runs only the enter handlers; the in handlers start with
    // the next one.
    step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:m"});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:m", "in:m"}));
    moveTo(*mover, Vector(5, 0, 0));
    // Two steps outside, to show that leaving is reported once and not for as long as the entity
    // stays away.
    step();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:m", "in:m", "leave:m"}));

    // Removed while inside: the leave handlers run once, after it left.
    log.clear();
    moveTo(*mover, Vector(0.5f, 0, 0));
    step();
    // The step after the removal must add neither a second leave nor an in for the entity that is
    // gone.
    world->removeEntity(mover.get());
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:m", "leave:m (gone)"}));
}

TEST_F(TriggerTest, AnEntityOnlyQueuedStillLeavesWhenRemoved)
{
    RefPtr<BoxTrigger> trigger = addTrigger(Vector(0, 0, 0));
    RefPtr<TestEntity> mover = addMover("m", Vector(0.5f, 0, 0));
    trigger->addLeaveTriggerHandler(new RecordingHandler(log, "leave"));
    // Called directly, without a step, so the entity is queued as entered but its enter handlers
    // have not been run.
    trigger->checkEntity(mover.get());
    ASSERT_EQ(trigger->getEnteredQueue().size(), 1u);
    world->removeEntity(mover.get());
    // No step lies between, so the leave handlers run inside removeEntity itself, and the queue
    // must not keep the entity.
    EXPECT_EQ(log, std::vector<std::string>{"leave:m (gone)"});
    EXPECT_TRUE(trigger->getEnteredQueue().empty());
}

TEST_F(TriggerTest, HandlersMayRemoveThemselvesTheirTriggerOrTheEntity)
{
    RefPtr<BoxTrigger> trigger = addTrigger(Vector(0, 0, 0));
    RefPtr<TestEntity> mover = addMover("m", Vector(0.5f, 0, 0));
    // A save point that deletes its own handler while it runs.
    auto* once = new RecordingHandler(log, "once");
    // Clears the list while the pass goes through it. The handler now running must survive until
    // its call returns, and the one behind it must no longer be run.
    once->action = [&trigger] { trigger->clearEnterTriggerHandlers(); };
    trigger->addEnterTriggerHandler(once);
    trigger->addEnterTriggerHandler(new RecordingHandler(log, "dropped"));
    step();
    EXPECT_EQ(log, std::vector<std::string>{"once:m"});
    // Both handlers are freed by the end of the step, so whatever held them during the pass has
    // let go.
    EXPECT_EQ(RecordingHandler::s_alive, 0);

    // A handler that takes its trigger out of the world ends the pass.
    log.clear();
    auto* closer = new RecordingHandler(log, "closer");
    // A plain pointer on purpose: a RefPtr captured by the handler's action would make the trigger
    // hold itself, and the count below could not reach zero.
    Trigger* raw = trigger.get();
    closer->action = [this, raw] { world->removeEntity(raw); };
    // The mover entered in the step before, so the next step runs the in handlers.
    trigger->addInTriggerHandler(closer);
    trigger->addInTriggerHandler(new RecordingHandler(log, "after"));
    trigger = nullptr; // the world holds the only reference now
    step();
    EXPECT_EQ(log, std::vector<std::string>{"closer:m"});
    EXPECT_EQ(RecordingHandler::s_alive, 0) << "trigger and handlers went once the pass was done";
}

TEST_F(TriggerTest, SettingTheSameEnabledFlagNotifiesNobody)
{
    struct Listener : Entity::PropertyChangeListener
    {
        void propertyChanged(Entity*, Entity::Code property, const void* oldValue, const void* newValue) override
        {
            // Values arrive as untyped pointers. Reading them as bool is right here because only
            // the enabled flag is changed.
            calls.push_back({property, *static_cast<const bool*>(oldValue), *static_cast<const bool*>(newValue)});
        }
        std::vector<std::tuple<Entity::Code, bool, bool>> calls;
    } listener;
    RefPtr<BoxTrigger> trigger = new BoxTrigger;
    trigger->addPropertyChangeListener(&listener);
    // A new trigger is already enabled, so this sets the value it has.
    trigger->setTriggerEnabled(true);
    EXPECT_TRUE(listener.calls.empty());
    trigger->setTriggerEnabled(false);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0], std::make_tuple(Entity::PROPERTY_ENABLED, true, false));
}

TEST_F(TriggerTest, ReflectedHandlerListsOwnTheirHandlers)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::pebblewick::Trigger");
    ASSERT_NE(type, nullptr);
    RefPtr<BoxTrigger> trigger = new BoxTrigger;
    // Wrapped as a Trigger pointer, the type whose property is looked up, not as the derived
    // BoxTrigger.
    const quarn::reflect::Value owner(static_cast<Trigger*>(trigger.get()));
    quarn::reflect::Property* enter = type->getProperty(owner, "enterTriggerHandlers");
    ASSERT_TRUE(enter && enter->getContainerAnnotation());
    auto* kept = new RecordingHandler(log, "kept");
    trigger->addEnterTriggerHandler(kept);
    trigger->addEnterTriggerHandler(new RecordingHandler(log, "other"));
    trigger->addEnterTriggerHandler(new RecordingHandler(log, "scripted"));
    ASSERT_EQ(RecordingHandler::s_alive, 3);

    // Taken out, a handler is its caller's again: not deleted.
    trigger->removeEnterTriggerHandler(kept);
    EXPECT_EQ(RecordingHandler::s_alive, 3);
    // Removing gave the handler back without deleting it, so the count stayed at 3 and the test
    // has to delete it.
    delete kept;
    // A script's value holds the handler it takes out.
    quarn::reflect::Value scripted(trigger->getEnterTriggerHandlers()[1]);
    enter->getContainerAnnotation()->elementRemover()->remove(owner, scripted);
    ASSERT_EQ(trigger->getEnterTriggerHandlers().size(), 1u);
    // Alive are other in the list and scripted in the value. Emptying the value drops the last
    // reference and leaves 1.
    EXPECT_EQ(RecordingHandler::s_alive, 2);
    scripted = quarn::reflect::Value();
    EXPECT_EQ(RecordingHandler::s_alive, 1);
    // Clearing deletes.
    enter->getContainerAnnotation()->elementRemover()->clear(owner);
    EXPECT_TRUE(trigger->getEnterTriggerHandlers().empty());
    EXPECT_EQ(RecordingHandler::s_alive, 0);
}

TEST_F(TriggerTest, ScriptTriggersCallTheirScriptAndSurviveItsErrors)
{
    RefPtr<ScriptTrigger> trigger = new ScriptTrigger;
    trigger->setName("door");
    trigger->setAabox(AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    trigger->setEntityScript("door.lua");
    trigger->addParameter("left");
    trigger->addParameter("7");
    RefPtr<TestEntity> mover = addMover("m", Vector(0.5f, 0, 0));
    // Adding the trigger to the world gives it its script handlers and removing it takes them
    // away. The second round would show two of each if they piled up.
    for (int round = 0; round < 2; ++round) {
        world->addEntity(trigger.get());
        EXPECT_EQ(trigger->getEnterTriggerHandlers().size(), 1u);
        EXPECT_EQ(trigger->getLeaveTriggerHandlers().size(), 1u);
        world->removeEntity(trigger.get());
        EXPECT_TRUE(trigger->getEnterTriggerHandlers().empty());
        EXPECT_EQ(trigger->getEnterHandler(), nullptr);
    }
    world->addEntity(trigger.get());
    stage.calls().clear();
    // Stays in place for the later calls too, so onLeave meets the same error below.
    stage.onCall([](const TestStage::Call&) { throw std::runtime_error("attempt to call a nil value"); });
    auto* after = new RecordingHandler(log, "after");
    // Added after the trigger joined the world, so it stands behind the script's own enter handler
    // and runs only if the error is caught.
    trigger->addEnterTriggerHandler(after);
    quarn::test::LogCapture capture;
    step();
    ASSERT_EQ(stage.calls().size(), 1u);
    const TestStage::Call& call = stage.calls()[0];
    EXPECT_EQ(call.script, "door.lua");
    EXPECT_EQ(call.function, "onEnter");
    // The entity and the trigger come first, then the parameters in the order they were added; 7
    // stays a string.
    ASSERT_EQ(call.arguments.size(), 4u);
    EXPECT_EQ(call.arguments[0].getPointer<Entity>(), mover.get());
    EXPECT_EQ(call.arguments[1].getPointer<ScriptTrigger>(), trigger.get());
    EXPECT_EQ(call.arguments[2].getValue<std::string>(), "left");
    EXPECT_EQ(call.arguments[3].getValue<std::string>(), "7");
    EXPECT_TRUE(capture.contains("Trigger 'door' onEnter: attempt to call a nil value"));
    EXPECT_EQ(log, std::vector<std::string>{"after:m"}) << "the pass goes on";

    // Removing the entity calls onLeave at once, without another step.
    world->removeEntity(mover.get());
    ASSERT_EQ(stage.calls().size(), 2u);
    EXPECT_EQ(stage.calls()[1].function, "onLeave");
}

TEST_F(TriggerTest, ClonesCopyTheBoxButNoHandlersOrEntities)
{
    RefPtr<ScriptTrigger> trigger = new ScriptTrigger;
    trigger->setAabox(AxisAlignedBox(-2, -1, -1, 2, 1, 1));
    trigger->setPosition(Vector(3, 0, 0));
    trigger->setIdString("cutscene1");
    trigger->addParameter("p");
    trigger->setEvent("boom");
    trigger->addInTriggerHandler(new RecordingHandler(log, "in"));
    // clone() returns a new object as a base pointer; the cast is right because the original is a
    // ScriptTrigger.
    RefPtr<ScriptTrigger> copy = static_cast<ScriptTrigger*>(trigger->clone());
    EXPECT_EQ(copy->getId(), trigger->getId());
    EXPECT_EQ(copy->getRadiusSquared(), trigger->getRadiusSquared());
    EXPECT_EQ(copy->getIdString(), "cutscene1");
    EXPECT_EQ(copy->getParameters(), std::vector<std::string>{"p"});
    EXPECT_EQ(copy->getEvent(), "boom");
    // A handler belongs to the trigger that lists it, so the copy must start without any.
    EXPECT_TRUE(copy->getInTriggerHandlers().empty());
    EXPECT_EQ(copy->identifier(), ScriptTrigger::IDENTIFIER);
    // The identifiers must differ, or looking up entities by type could not tell a script trigger
    // from a plain one.
    EXPECT_NE(ScriptTrigger::IDENTIFIER, Trigger::IDENTIFIER);
}

} // namespace
} // namespace quarn::pebblewick::test
