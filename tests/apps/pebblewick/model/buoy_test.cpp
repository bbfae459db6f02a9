/*
 * Checks buoys in a running world: the activation that passes from number to number, the corona
 * shown over the active one, and the forces that float, pull, damp and bob a buoy around its
 * origin. The force tests place the body by hand, run a single update and read the force back, so
 * the expected values can be worked out on paper. The other motion test steps the whole world and
 * looks at where the buoys end up. The origin is taken when a buoy enters the world, so its node
 * must stand in place before that.
 */
#include "apps/pebblewick/model/buoy.h"

#include <cmath>
#include <numbers>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {

namespace {

class BuoyTest : public WorldFixture
{
protected:
    // A buoy with a body of its own at a place.
    RefPtr<Buoy> addBuoy(std::int32_t number, const Vector& at, float mass = 2.0f)
    {
        RefPtr<Buoy> buoy = new Buoy;
        buoy->setBuoyId(number);
        buoy->setNode(boxNode(at, 0.5f, "buoy" + std::to_string(number)).get());
        buoy->setBodyBehavior(Entity::BO_DYNAMIC);
        buoy->setMass(mass);
        // Added last, so the buoy enters with its node, mass and body behaviour set, and the place
        // given here becomes the origin that the spring and the bobbing measure from.
        world->addEntity(buoy.get());
        return buoy;
    }

    // The forces one update of the buoy adds to its body at a place and
    // velocity.
    Vector forceAfterUpdate(Buoy& buoy, const Vector& at, const Vector& velocity, double time = 0.0)
    {
        quarn::physics::Body* body = buoy.getBody();
        body->setPosition(at);
        body->setLinearVelocity(velocity);
        // Clearing drops what earlier updates left behind. No world step follows the update, so
        // the force read back comes from this one call.
        body->clearForces();
        buoy.update(time, STEP);
        return body->force();
    }

    // Compares by pointer and looks at direct children only.
    bool hasChild(quarn::objects::Node& parent, quarn::objects::Node* child)
    {
        for (const auto& node : parent.getChildren())
            if (node.get() == child)
                return true;
        return false;
    }
};

TEST_F(BuoyTest, ActivatingTheNextBuoyWalksTheNumbersAndEndsAfterTheLast)
{
    // Listed out of number order: the number decides, not the list.
    RefPtr<Buoy> two = addBuoy(2, Vector(20.0f, 0.0f, 0.0f));
    RefPtr<Buoy> zero = addBuoy(0, Vector(0.0f, 0.0f, 0.0f));
    RefPtr<Buoy> one = addBuoy(1, Vector(10.0f, 0.0f, 0.0f));
    Buoy* buoys[] = {zero.get(), one.get(), two.get()};
    // One row for each call. With none active the walk starts at 0 and goes on to 1 and 2. The
    // fourth call finds no number 3, answers false and leaves all three off, and the fifth starts
    // again at 0.
    const struct
    {
        bool answer;
        int active; // -1: none
    } steps[] = {{true, 0}, {true, 1}, {true, 2}, {false, -1}, {true, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(Buoy::activateNextBuoy(), s.answer) << "towards " << s.active;
        for (int i = 0; i < 3; ++i) {
            const bool active = i == s.active;
            // All three are checked after each call, so a buoy left on beside the new one fails. A
            // corona must exist exactly while the flag is set.
            EXPECT_EQ(buoys[i]->isActive(), active) << "buoy " << i << " towards " << s.active;
            EXPECT_EQ(buoys[i]->getCoronaNode() != nullptr, active) << "buoy " << i;
        }
    }
    // Exactly one corona under the particle scene, over the active buoy.
    quarn::objects::Node* corona = zero->getCoronaNode();
    ASSERT_NE(corona, nullptr);
    EXPECT_EQ(corona->getParent(), stage.getParticleScene());
    // Counted by controller type, as the particle scene may hold other children. A corona left
    // behind by an earlier step would raise the sum above 1.
    std::size_t coronas = 0;
    for (const auto& child : stage.getParticleScene()->getChildren())
        for (quarn::core::Controller* controller : child->getControllers())
            coronas += dynamic_cast<BillboardController*>(controller) ? 1 : 0;
    EXPECT_EQ(coronas, 1u);
}

TEST_F(BuoyTest, TheCoronaIsAnUprightBillboardThatGoesWithTheFlag)
{
    RefPtr<Buoy> buoy = addBuoy(0, Vector(3.0f, 1.0f, -2.0f));
    buoy->setActive(true);
    // Held by reference, so the node outlives setActive(false) and can still be asked for its
    // parent at the end.
    quarn::objects::NodeRefPtr corona = buoy->getCoronaNode();
    ASSERT_NE(corona, nullptr);
    ASSERT_EQ(corona->getControllers().size(), 1u);
    auto* billboard = dynamic_cast<BillboardController*>(corona->getControllers().front());
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->getMode(), BillboardController::MODE_AXIS_Y);

    // Switched on again it keeps its one corona.
    buoy->setActive(true);
    EXPECT_EQ(buoy->getCoronaNode(), corona.get());

    // It floats 4.5 above the buoy.
    buoy->update(0.0, STEP);
    const Vector above = corona->getTranslation();
    EXPECT_NEAR(above.x, 3.0f, 1e-4f);
    EXPECT_NEAR(above.y, 5.5f, 1e-4f);
    EXPECT_NEAR(above.z, -2.0f, 1e-4f);

    // A copy shares the corona, so a restored buoy goes on glowing.
    RefPtr<Entity> copy = buoy->clone();
    EXPECT_EQ(static_cast<Buoy*>(copy.get())->getCoronaNode(), corona.get());

    buoy->setActive(false);
    EXPECT_EQ(buoy->getCoronaNode(), nullptr);
    EXPECT_EQ(corona->getParent(), nullptr);
    EXPECT_FALSE(hasChild(*stage.getParticleScene(), corona.get()));
}

TEST_F(BuoyTest, TheOriginIsWhereTheNodeEnteredTheWorld)
{
    quarn::objects::NodeRefPtr parent = new quarn::objects::Node;
    parent->setTranslation(Vector(0.0f, 10.0f, 0.0f));
    stage.root().addChild(parent.get());
    RefPtr<Buoy> buoy = new Buoy;
    buoy->setNode(boxNode(Vector(1.0f, 2.0f, 3.0f)).get());
    buoy->setParentNode(parent.get());
    world->addEntity(buoy.get());
    // The box stands at (1, 2, 3) under a parent raised by 10, so the origin in world space is (1,
    // 12, 3). Reading the node's own translation would give y 2.
    const Vector origin = buoy->getOriginPosition();
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 12.0f, 1e-5f);
    EXPECT_NEAR(origin.z, 3.0f, 1e-5f);
    EXPECT_EQ(origin.w, 1.0f);
}

TEST_F(BuoyTest, TheSpringFloatsPullsAndDamps)
{
    const float mass = 2.0f;
    // The float cancels gravity: 9.81 x 2 = 19.62 upwards, expected in every case whatever the
    // pull.
    const float weight = 9.81f * mass;
    // The pull points against the offset: 12 x 60 / 20 = 36 and 12 x 60 / 10 = 72, so half the
    // radius doubles it. Moving at 2 along z gives -6, which is 3 per unit of speed at this mass.
    const struct
    {
        const char* what;
        float radius;
        Vector at;
        Vector velocity;
        Vector force;
    } cases[] = {
        // Exactly at the origin only the float is felt.
        {"at the origin", 20.0f, Vector(0.0f, 5.0f, 0.0f), Vector(), Vector(0.0f, weight, 0.0f)},
        // 2 x m x d = 12, times 60 / radius.
        {"3 aside", 20.0f, Vector(3.0f, 5.0f, 0.0f), Vector(), Vector(-36.0f, weight, 0.0f)},
        {"3 aside, half the radius", 10.0f, Vector(3.0f, 5.0f, 0.0f), Vector(), Vector(-72.0f, weight, 0.0f)},
        // |2 x m x d| = 0.8 stays below 1: no pull.
        {"0.2 aside", 20.0f, Vector(0.0f, 5.0f, 0.2f), Vector(), Vector(0.0f, weight, 0.0f)},
        {"moving", 20.0f, Vector(0.0f, 5.0f, 0.0f), Vector(0.0f, 0.0f, 2.0f), Vector(0.0f, weight, -6.0f)},
        // No division by a radius that is not above 0: float, no pull.
        {"radius 0", 0.0f, Vector(3.0f, 5.0f, 0.0f), Vector(), Vector(0.0f, weight, 0.0f)},
        {"radius -5", -5.0f, Vector(3.0f, 5.0f, 0.0f), Vector(), Vector(0.0f, weight, 0.0f)},
    };
    RefPtr<Buoy> buoy = addBuoy(0, Vector(0.0f, 5.0f, 0.0f), mass);
    buoy->setReturnToOrigin(true);
    const quarn::math::Quaternion origin = buoy->getOriginRotation();
    for (const auto& c : cases) {
        buoy->setRadius(c.radius);
        // Turned by 1 radian before each case, so the update has to bring the rotation back every
        // time.
        buoy->getBody()->setOrientation(quarn::math::Quaternion(Vector(0.0f, 1.0f, 0.0f), 1.0f));
        const Vector force = forceAfterUpdate(*buoy, c.at, c.velocity);
        // A division by radius 0 would show up as infinity or NaN, so that gets a check of its
        // own.
        EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z)) << c.what;
        EXPECT_NEAR(force.x, c.force.x, 1e-3f) << c.what;
        EXPECT_NEAR(force.y, c.force.y, 1e-3f) << c.what;
        EXPECT_NEAR(force.z, c.force.z, 1e-3f) << c.what;
        const quarn::math::Quaternion turned = buoy->getBody()->orientation();
        // For unit quaternions the absolute dot product is 1 when both stand for the same
        // rotation, even if one is the negative of the other.
        EXPECT_NEAR(
            std::fabs(turned.x * origin.x + turned.y * origin.y + turned.z * origin.z + turned.w * origin.w),
            1.0f, 1e-4f)
            << c.what << ": held at the origin's rotation";
    }
}

TEST_F(BuoyTest, ARadiusNotAboveZeroIsLogged)
{
    RefPtr<Buoy> buoy = new Buoy;
    buoy->setName("float");
    quarn::test::LogCapture log;
    buoy->setRadius(20.0f);
    EXPECT_FALSE(log.contains("radius"));
    buoy->setRadius(0.0f);
    // NaN fails every ordered comparison, so a check written as radius <= 0 would let it pass
    // unlogged. Together with the 0 before it, two messages are expected.
    buoy->setRadius(std::nanf(""));
    EXPECT_EQ(log.count("Buoy 'float': radius"), 2u) << log.text();
}

TEST_F(BuoyTest, AFloatingBuoyStaysAndComesBack)
{
    RefPtr<Buoy> floating = addBuoy(0, Vector(0.0f, 5.0f, 0.0f));
    floating->setReturnToOrigin(true);
    // This one does not return to its origin, so nothing holds it up. Its fall shows that gravity
    // is at work while the other one floats.
    RefPtr<Buoy> sinking = addBuoy(1, Vector(10.0f, 5.0f, 0.0f));
    // Its first frame falls before it floats; the spring leaves alone what
    // lies within 1 / (2 x mass) = 0.25 of the origin.
    step(60);
    EXPECT_NEAR(floating->getBody()->position().y, 5.0f, 0.25f);
    EXPECT_LT(sinking->getBody()->position().y, 1.0f);

    // Pushed aside, the spring brings it back and the damping lets it rest.
    floating->getBody()->setPosition(Vector(4.0f, 5.0f, 0.0f));
    step(600);
    const Vector back = floating->getBody()->position();
    // The buoy may come to rest anywhere in the 0.25 band where the pull has ended, not exactly at
    // the origin.
    EXPECT_NEAR(back.x, 0.0f, 0.25f);
    EXPECT_NEAR(back.y, 5.0f, 0.25f);
    EXPECT_LT(floating->getBody()->linearVelocity().length(), 0.1f);
}

TEST_F(BuoyTest, ASwingingBuoyBobsOnlyNearItsOrigin)
{
    const float mass = 2.0f;
    RefPtr<Buoy> buoy = addBuoy(0, Vector(0.0f, 5.0f, 0.0f), mass);
    buoy->setSwinging(true);
    // The sine is 1 at this time and -1 at three times it, which gives the full lift of 2 x 2 = 4
    // upwards and downwards.
    const double quarter = std::numbers::pi / 2.0;
    // The cases run in order on one buoy. 0.9 above is within 1, while 1.5 above and 1.2 aside are
    // not, and the last case shows that the bobbing resumes after the buoy was away. Returning to
    // the origin is not switched on, so the float of 19.62 is no part of the expected lift.
    const struct
    {
        const char* what;
        Vector at;
        double time;
        float lift;
    } cases[] = {
        {"at the origin, sin 1", Vector(0.0f, 5.0f, 0.0f), quarter, 2.0f * mass},
        {"at the origin, sin -1", Vector(0.0f, 5.0f, 0.0f), 3.0 * quarter, -2.0f * mass},
        {"within 1", Vector(0.0f, 5.9f, 0.0f), quarter, 2.0f * mass},
        {"pushed away", Vector(0.0f, 6.5f, 0.0f), quarter, 0.0f},
        {"pushed aside", Vector(1.2f, 5.0f, 0.0f), quarter, 0.0f},
        {"back within 1", Vector(0.5f, 5.0f, 0.0f), quarter, 2.0f * mass},
    };
    for (const auto& c : cases) {
        const Vector force = forceAfterUpdate(*buoy, c.at, Vector(), c.time);
        EXPECT_NEAR(force.x, 0.0f, 1e-5f) << c.what;
        EXPECT_NEAR(force.y, c.lift, 1e-4f) << c.what;
        EXPECT_NEAR(force.z, 0.0f, 1e-5f) << c.what;
    }
}

TEST_F(BuoyTest, WithoutBodyOrNodeNothingBreaks)
{
    // Every behaviour is switched on without a node to act on, so the steps run the update with
    // nothing to push. The corona is expected even so.
    RefPtr<Buoy> bare = new Buoy;
    bare->setSwinging(true);
    bare->setReturnToOrigin(true);
    bare->setActive(true);
    world->addEntity(bare.get());
    step(3);
    EXPECT_NE(bare->getCoronaNode(), nullptr);
    // Numbered -1, it is switched off and no buoy 0 follows.
    EXPECT_FALSE(Buoy::activateNextBuoy());
    EXPECT_FALSE(bare->isActive());
    EXPECT_EQ(bare->getCoronaNode(), nullptr);
}

} // namespace

} // namespace quarn::pebblewick::test
