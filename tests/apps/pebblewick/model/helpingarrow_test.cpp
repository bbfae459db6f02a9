/*
 * Runs a helping arrow through a live world model and watches how it enters, moves and leaves. The
 * fixture lends the resource manager an arrow model, and the helpers put a target and then an
 * arrow into the world. The arrow hangs a copy of that model under the stage's fluff scene and
 * joins the world's listeners, which is how it hears that its target was removed. Time passes
 * through step(), or through a direct update() where a test needs an exact moment. Conditions end
 * the arrow's stay, and expectGone checks what must hold afterwards.
 */
#include "apps/pebblewick/model/helpingarrow.h"

#include <cmath>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/model/cutcondition.h"
#include "apps/pebblewick/model/movementcondition.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/stats/cpuclock.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {

namespace {

using helpingarrow::CutCondition;
using helpingarrow::MovementCondition;

class HelpingArrowTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        // The key is "arrows." plus the name given to setArrow, so "down" finds this model and
        // "missing" finds nothing. The node's own name, "arrow", is what the restore test counts
        // under the fluff scene.
        provider.addResource("arrows.down",
                             new NodeResource(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.2f, "arrow").get()));
    }
    void TearDown() override
    {
        // The manager is a singleton that outlives the fixture, while the provider is a member of
        // it. It has to be taken out here, before the fixture object and the provider with it are
        // destroyed.
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
        WorldFixture::TearDown();
    }

    // A thing to point at, without a body so that tests move it by hand;
    // its box reaches from y 0 to 1.
    RefPtr<TestEntity> addTarget(const Vector& at = Vector(0.0f, 0.5f, 0.0f))
    {
        RefPtr<TestEntity> target = new TestEntity;
        target->setNode(boxNode(at).get());
        world->addEntity(target.get());
        return target;
    }

    // Target and model name are set before the arrow enters the world, because the tests expect
    // its node as soon as addEntity returns. A null target is allowed and gives an arrow without a
    // node.
    RefPtr<HelpingArrow> addArrow(Entity* target, const std::string& model = "down")
    {
        RefPtr<HelpingArrow> arrow = new HelpingArrow;
        arrow->setEntity(target);
        arrow->setArrow(model);
        world->addEntity(arrow.get());
        return arrow;
    }

    bool listens(HelpingArrow* arrow) const
    {
        // The comparison converts the arrow to its listener base first, so it holds even if that
        // base sits at another address inside the object.
        for (WorldModelListener* listener : world->getListeners())
            if (listener == arrow)
                return true;
        return false;
    }

    // The arrow is gone with everything it hung into the level.
    void expectGone(HelpingArrow& arrow, quarn::objects::Node* node)
    {
        EXPECT_EQ(arrow.getWorldModel(), nullptr);
        EXPECT_FALSE(listens(&arrow));
        EXPECT_EQ(arrow.getNode(), nullptr);
        // An arrow that had no model passes null here. Otherwise the caller must keep its own
        // reference to the node, since the arrow drops its node on leaving and the parent could
        // not be read from a freed one.
        if (node) {
            EXPECT_EQ(node->getParent(), nullptr);
        }
    }

    quarn::assets::providers::DefaultResourceProvider provider;
};

TEST_F(HelpingArrowTest, TheArrowHangsACopyOfItsModelOverTheLevel)
{
    RefPtr<TestEntity> target = addTarget();
    RefPtr<HelpingArrow> arrow = addArrow(target.get());
    // The target is kept as a signed id, with -1 standing for none, hence the cast.
    EXPECT_EQ(arrow->getTargetId(), std::int32_t(target->getId()));
    EXPECT_EQ(arrow->getTarget(), target.get());
    EXPECT_EQ(arrow->getName(), "helpingarrow");
    quarn::objects::Node* node = arrow->getNode();
    ASSERT_NE(node, nullptr);
    auto* model =
        quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>("arrows.down");
    // The resource is shared through the manager, and a node has a single parent, so each arrow
    // needs a copy of its own to hang in the scene.
    EXPECT_NE(node, model);
    EXPECT_EQ(node->getParent(), stage.getFluffScene());
    ASSERT_EQ(node->getControllers().size(), 1u);
    auto* billboard = dynamic_cast<BillboardController*>(node->getControllers().front());
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->getMode(), BillboardController::MODE_AXIS_Y);
    EXPECT_TRUE(listens(arrow.get()));
    EXPECT_EQ(world->getEntityByNode(node), arrow.get());
}

TEST_F(HelpingArrowTest, TheArrowBouncesOverTheMiddleOfItsTargetNeverBelowItsTop)
{
    RefPtr<TestEntity> target = addTarget(Vector(4.0f, 0.5f, -2.0f));
    RefPtr<HelpingArrow> arrow = addArrow(target.get());
    // The heights follow 1 + |sin(pi * t)|, where 1 is the top of the target's box. At 1.25 s that
    // is 1 + 0.70711; a straight up-and-down ramp would give 1.5 there, so the last two rows fix
    // the shape of the curve.
    const struct
    {
        double time;
        float height;
    } cases[] = {{0.0, 1.0f}, {0.5, 2.0f}, {1.0, 1.0f}, {1.5, 2.0f}, {1.25, 1.70711f}, {1.75, 1.70711f}};
    for (const auto& c : cases) {
        arrow->update(c.time, STEP);
        const Vector at = arrow->getNode()->getTranslation();
        EXPECT_NEAR(at.x, 4.0f, 1e-4f) << c.time;
        EXPECT_NEAR(at.y, c.height, 1e-4f) << c.time;
        EXPECT_NEAR(at.z, -2.0f, 1e-4f) << c.time;
    }
    // 200 samples of 0.0137 s cover about 2.7 s at uneven moments, so a dip below the top between
    // the rows above would show.
    for (int i = 0; i < 200; ++i) {
        arrow->update(0.0137 * i, STEP);
        EXPECT_GE(arrow->getNode()->getTranslation().y, 1.0f - 1e-5f) << i;
    }
}

// The condition given after the arrow entered the world starts from where
// the target stood then; given before, from where it stands at the first
// frame. Either way not from the world's origin.
TEST_F(HelpingArrowTest, AMoveArrowGoesInTheFrameAfterItsTargetMovedFartherThanTwo)
{
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "condition before entering" : "condition after entering");
        RefPtr<TestEntity> target = addTarget(Vector(10.0f, 0.5f, 0.0f));
        RefPtr<MovementCondition> condition = new MovementCondition;
        RefPtr<HelpingArrow> arrow = new HelpingArrow;
        arrow->setEntity(target.get());
        arrow->setArrow("down");
        if (before)
            arrow->setCondition(condition.get());
        world->addEntity(arrow.get());
        if (!before) {
            arrow->setCondition(condition.get());
            EXPECT_TRUE(condition->hasStart());
        }
        EXPECT_EQ(condition->getArrow(), std::int32_t(arrow->getId()));
        // This frame lets a condition given before entering take its start, so the check for x 10
        // holds in both passes.
        step();
        ASSERT_EQ(arrow->getWorldModel(), world);
        EXPECT_NEAR(condition->getStartPosition().x, 10.0f, 1e-5f);

        target->getNode()->setTranslation(Vector(11.9f, 0.5f, 0.0f));
        step(3);
        ASSERT_EQ(arrow->getWorldModel(), world) << "1.9 away is not yet moved";
        // Distance counts from the start, not from the last place: the target is back at x 10 and
        // 2.1 away along z. Together with the 1.9 above, this brackets the limit of 2 on two
        // different axes.
        target->getNode()->setTranslation(Vector(10.0f, 0.5f, 2.1f));
        quarn::objects::NodeRefPtr node = arrow->getNode();
        step();
        expectGone(*arrow, node.get());
        EXPECT_EQ(target->getWorldModel(), world);
        // Both passes share one world, so the first target must go before the second is added.
        world->removeEntity(target.get());
    }
}

TEST_F(HelpingArrowTest, ACutArrowStaysWhileTheTargetMovesAndGoesWithIt)
{
    RefPtr<TestEntity> target = addTarget();
    RefPtr<TestEntity> other = addTarget(Vector(5.0f, 0.5f, 0.0f));
    RefPtr<HelpingArrow> arrow = addArrow(target.get());
    arrow->setCondition(new CutCondition);
    // Thirty units is far beyond the 2 that would end a move arrow, so staying here shows that a
    // cut condition ignores distance.
    target->getNode()->setTranslation(Vector(30.0f, 0.5f, 0.0f));
    step(5);
    ASSERT_EQ(arrow->getWorldModel(), world);
    world->removeEntity(other.get());
    ASSERT_EQ(arrow->getWorldModel(), world) << "another entity's leaving is not the target's";
    quarn::objects::NodeRefPtr node = arrow->getNode();
    world->removeEntity(target.get());
    expectGone(*arrow, node.get());
    // One more frame after both have left must run without reaching for either of them.
    step();
}

TEST_F(HelpingArrowTest, WithoutItsModelTheArrowStillListensAndGoesWithItsTarget)
{
    RefPtr<TestEntity> target = addTarget();
    RefPtr<HelpingArrow> arrow = addArrow(target.get(), "missing");
    EXPECT_EQ(arrow->getNode(), nullptr);
    EXPECT_TRUE(listens(arrow.get()));
    step(2);
    // The listening does not depend on the model, so the target's removal still takes the arrow
    // along.
    world->removeEntity(target.get());
    expectGone(*arrow, nullptr);
}

TEST_F(HelpingArrowTest, WithoutATargetTheArrowHasNoModelAndStays)
{
    RefPtr<HelpingArrow> arrow = addArrow(nullptr);
    EXPECT_EQ(arrow->getTargetId(), -1);
    EXPECT_EQ(arrow->getNode(), nullptr);
    EXPECT_TRUE(listens(arrow.get()));
    RefPtr<MovementCondition> condition = new MovementCondition;
    arrow->setCondition(condition.get());
    step(3);
    // With no target there is no distance to measure, and the condition must answer false; a true
    // here would remove the arrow.
    EXPECT_FALSE(condition->check());
    EXPECT_EQ(arrow->getWorldModel(), world);
    world->removeEntity(arrow.get());
    EXPECT_FALSE(listens(arrow.get()));
}

std::int64_t s_ticks = 0;
std::int64_t steppingTicks()
{
    // 2.5 ms at 1000 MHz between two reads.
    s_ticks += 2500000;
    return s_ticks;
}

TEST_F(HelpingArrowTest, TheSetUpTimeComesFromTheTickCounter)
{
    RefPtr<TestEntity> target = addTarget();
    quarn::test::LogCapture log;
    // The stepping clock is in place just while the arrow is added. One step of 2,500,000 ticks at
    // 1000 per microsecond is 2500 microseconds, the logged 2.5ms; an extra read between start and
    // end would double it.
    quarn::core::setCpuClock(&steppingTicks, 1000);
    RefPtr<HelpingArrow> arrow = addArrow(target.get());
    quarn::core::setCpuClock(nullptr, 0);
    EXPECT_TRUE(log.contains("Create HelpingArrow in 2.5ms")) << log.text();
}

TEST_F(HelpingArrowTest, ARestoreBringsTheArrowBackWithItsTarget)
{
    RefPtr<TestEntity> target = addTarget();
    RefPtr<HelpingArrow> arrow = addArrow(target.get());
    RefPtr<CutCondition> condition = new CutCondition;
    arrow->setCondition(condition.get());

    RefPtr<Entity> copy = arrow->clone();
    auto* twin = static_cast<HelpingArrow*>(copy.get());
    EXPECT_EQ(twin->getTargetId(), arrow->getTargetId());
    // The clone shares the condition object but takes the target as an id and the model as a name.
    // It has no node because it has not entered a world.
    EXPECT_EQ(twin->getCondition(), condition.get());
    EXPECT_EQ(twin->getArrow(), "down");
    EXPECT_EQ(twin->getNode(), nullptr);

    world->backup();
    world->restoreLast();
    step();
    expectGone(*arrow, nullptr);
    const WorldModel::EntityList& arrows = world->getEntitiesOfType(HelpingArrow::IDENTIFIER);
    ASSERT_EQ(arrows.size(), 1u);
    auto* back = static_cast<HelpingArrow*>(arrows.front());
    ASSERT_NE(back->getTarget(), nullptr);
    // The restored target is a new object, so the arrow must find it by id; a pointer kept from
    // before would still lead to the old one.
    EXPECT_NE(back->getTarget(), target.get());
    ASSERT_NE(back->getNode(), nullptr);
    EXPECT_TRUE(listens(back));
    // One node under the fluff scene: the old one left with the old arrow.
    std::size_t arrowNodes = 0;
    for (const auto& child : stage.getFluffScene()->getChildren())
        arrowNodes += child->getName() == "arrow" ? 1 : 0;
    EXPECT_EQ(arrowNodes, 1u);
    // Removing the restored target proves that the restored arrow is wired up again, not merely
    // present.
    world->removeEntity(back->getTarget());
    EXPECT_TRUE(world->getEntitiesOfType(HelpingArrow::IDENTIFIER).empty());
}

} // namespace

} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {

namespace {

// A world torn down with no stage around removes its entities without
// asking them to leave: the arrow, told of its own removal, must stop
// listening, or the target's removal after it calls a freed arrow.
TEST_F(HelpingArrowTest, AWorldTornDownWithoutAStageForgetsItsArrows)
{
    settings::StageControl* previous = settings::StageControl::instance();
    settings::StageControl::setInstance(nullptr);
    auto* lone = new WorldModel(&stage.space());
    {
        RefPtr<TestEntity> target = new TestEntity;
        target->setNode(boxNode(Vector(0.0f, 0.5f, 0.0f)).get());
        lone->addEntity(target.get());
        RefPtr<HelpingArrow> arrow = new HelpingArrow;
        arrow->setEntity(target.get());
        lone->addEntity(arrow.get());
        // The target does not listen, so the one listener is the arrow. When this block ends, its
        // references go and the world alone holds both entities.
        EXPECT_EQ(lone->getListeners().size(), 1u);
    }
    delete lone;
    // The instance is global and the fixture's own world still has to be torn down, so the stage
    // is put back before TearDown runs.
    settings::StageControl::setInstance(previous);
}

} // namespace

} // namespace quarn::pebblewick::test
