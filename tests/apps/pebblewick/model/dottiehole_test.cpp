#include "apps/pebblewick/model/dottiehole.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/model/entitytypes.h"
#include "quarn/math/axisalignedbox.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

// Stands in for the creature: an entity of its type with a node and no body
// in the world, as the creature has.
class FakeCreature : public Entity
{
public:
    FakeCreature() : Entity(AB_NEVER, RB_REMOVE, BO_NONE) {}
    quarn::core::Identifier identifier() const override { return entitytypes::DOTTIE; }
    Entity* clone() const override { return new FakeCreature(*this); }
};

// Counts the holes alive, to show that a hole and its handler do not keep
// each other.
class CountedHole : public DottieHole
{
public:
    CountedHole() { ++s_alive; }
    ~CountedHole() override { --s_alive; }
    static inline int s_alive = 0;
};

class DottieHoleTest : public WorldFixture
{
protected:
    template <class Hole = DottieHole>
    RefPtr<Hole> addHole(const quarn::math::Vector& at)
    {
        RefPtr<Hole> hole = new Hole;
        // The box reaches 1 from the hole's position on each axis, so for a hole at the origin a
        // node at x = 0.5 is inside and one at x = 5 is outside.
        hole->setAabox(quarn::math::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        hole->setPosition(at);
        world->addEntity(hole.get());
        return hole;
    }
};

TEST_F(DottieHoleTest, FindsCreaturesByTheirNodesEachPass)
{
    RefPtr<DottieHole> hole = addHole(Vector(0, 0, 0));
    RefPtr<FakeCreature> creature = new FakeCreature;
    creature->setNode(boxNode(Vector(5, 0, 0)).get());
    world->addEntity(creature.get());
    step();
    EXPECT_TRUE(hole->getInsideList().empty()) << "outside the box";

    // Only the node moves here and the hole is not told, so the next step has to look at the node
    // again.
    creature->getNode()->setTranslation(Vector(0.5f, 0, 0));
    step();
    ASSERT_EQ(hole->getInsideList().size(), 1u) << "a creature without a body is seen by its node";
    EXPECT_EQ(hole->getInsideList()[0].get(), creature.get());
    step(3);
    EXPECT_EQ(hole->getInsideList().size(), 1u) << "entered once, not queued again while inside";

    creature->getNode()->setTranslation(Vector(5, 0, 0));
    step();
    EXPECT_TRUE(hole->getInsideList().empty());
}

TEST_F(DottieHoleTest, TheHandlerTakesOnlyTheCreature)
{
    RefPtr<DottieHole> hole = addHole(Vector(0, 0, 0));
    ASSERT_NE(hole->getHandler(), nullptr);
    ASSERT_EQ(hole->getEnterTriggerHandlers().size(), 1u);
    EXPECT_EQ(hole->getEnterTriggerHandlers()[0].get(), hole->getHandler());

    RefPtr<FakeCreature> creature = new FakeCreature;
    RefPtr<TestPlayer> player = addPlayer(Vector(0, 0, 0));
    RefPtr<TestEntity> stone = addBox(Vector(0, 0, 0));
    // The player and the stone both stand in the middle of the hole, so their place cannot be why
    // they are refused.
    EXPECT_TRUE(hole->getHandler()->canTrigger(hole.get(), creature.get()));
    EXPECT_FALSE(hole->getHandler()->canTrigger(hole.get(), player.get())) << "the player triggers nothing";
    EXPECT_FALSE(hole->getHandler()->canTrigger(hole.get(), stone.get()));
    EXPECT_FALSE(hole->getHandler()->canTrigger(hole.get(), nullptr));
}

TEST_F(DottieHoleTest, CopiesKeepTheNumberAndGetTheirOwnHandler)
{
    RefPtr<DottieHole> hole = addHole(Vector(0, 0, 0));
    hole->setDottieHoleId(4);
    RefPtr<DottieHole> copy = static_cast<DottieHole*>(hole->clone());
    EXPECT_EQ(copy->getDottieHoleId(), 4);
    EXPECT_EQ(copy->getHandler(), nullptr) << "made when the copy enters a world";
    EXPECT_TRUE(copy->getEnterTriggerHandlers().empty());
    EXPECT_EQ(RefPtr<DottieHole>(new DottieHole)->getDottieHoleId(), -1);

    // Leaving and coming back leaves exactly one handler.
    world->removeEntity(hole.get());
    EXPECT_EQ(hole->getHandler(), nullptr);
    EXPECT_TRUE(hole->getEnterTriggerHandlers().empty());
    world->addEntity(hole.get());
    // A handler left over from the first stay would make this 2.
    EXPECT_EQ(hole->getEnterTriggerHandlers().size(), 1u);
}

TEST_F(DottieHoleTest, AHoleAndItsHandlerDoNotKeepEachOther)
{
    const int before = CountedHole::s_alive;
    {
        // The local reference ends with this block, after which the world's own reference has to
        // keep the hole alive.
        RefPtr<CountedHole> hole = addHole<CountedHole>(Vector(0, 0, 0));
        ASSERT_EQ(CountedHole::s_alive, before + 1);
    }
    // The world still holds it.
    EXPECT_EQ(CountedHole::s_alive, before + 1);
    world->removeAllEntities();
    EXPECT_EQ(CountedHole::s_alive, before) << "a hole out of the world is freed with its handler";
}

} // namespace
} // namespace quarn::pebblewick::test
