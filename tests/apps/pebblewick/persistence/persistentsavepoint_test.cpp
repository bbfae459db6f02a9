/*
 * Checks how a save point remembers collected items and takes them out of a level again. An item
 * is stored as a rounded position and a type code, not as a pointer, so removal searches the world
 * for an entity of that type close enough to the place. Entities taken out are handed to the given
 * progress, which can in turn be stored in a save point as new records. The save point also holds
 * a progress of its own, which is never null.
 */
#include "apps/pebblewick/persistence/persistentsavepoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::persistence {
namespace {

using pellix::PlayerProgress;
using quarn::core::RefPtr;
using quarn::math::Vector;
using test::TestEntity;
using test::TestPlayer;

// Another class of entity, so that records of one type pass over it.
class OtherEntity : public TestEntity
{
public:
    // Hand-made records use this constant, while code that holds a plain Entity pointer gets the
    // same value from identifier(); the two must agree for a record to match.
    static constexpr quarn::core::Identifier IDENTIFIER{"otherentity"};
    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new OtherEntity(*this); }
};

class SavePointItemsTest : public test::WorldFixture
{
protected:
    // The returned reference keeps the entity alive after the world drops it, so a test can still
    // compare its pointer. The node's name is what the removal log prints.
    template <class T> RefPtr<T> place(const std::string& name, const Vector& at)
    {
        RefPtr<T> entity = new T;
        entity->setNode(test::boxNode(at, 0.1f, name).get());
        world->addEntity(entity.get());
        return entity;
    }

    // Compares pointers, not places or names, so two entities at one position can be told apart.
    bool inWorld(const Entity* entity) const
    {
        const auto& entities = world->getEntities();
        return std::any_of(entities.begin(), entities.end(),
                           [&](const EntityRefPtr& held) { return held.get() == entity; });
    }
};

TEST(SavePointTest, RecordsRoundPositionsToThousandthsAndMatchWithinATenth)
{
    // Rounds to the nearest thousandth: -2.0006 becomes -2001, where cutting off would give -2000.
    const auto record = PersistentSavePoint::makeItemRecord(Vector(1.0004f, -2.0006f, 0.5f), TestEntity::IDENTIFIER);
    EXPECT_EQ(record.x, 1000);
    EXPECT_EQ(record.y, -2001);
    EXPECT_EQ(record.z, 500);
    EXPECT_EQ(record.reserved, 0u);
    EXPECT_EQ(record.type, TestEntity::IDENTIFIER.code());
    const auto origin = PersistentSavePoint::makeItemRecord(Vector(0, 0, 0), TestEntity::IDENTIFIER);
    // The distance is a sum of squares, each axis divided by 1000 and cut to a whole number before
    // adding. An offset of 0.05 is 50, squared 2500, giving 2, so two such axes make 4 and not 5.
    // An offset of 0.105 gives 11025 and so 11. A huge offset yields the largest value instead of
    // wrapping.
    const struct
    {
        Vector at;
        std::int64_t distance;
    } cases[] = {
        {Vector(0.1f, 0, 0), 10},      {Vector(0, 0, -0.1f), 10},        {Vector(0.105f, 0, 0), 11},
        {Vector(0.05f, 0.05f, 0), 4},  {Vector(0.07f, 0.07f, 0.0f), 8},  {Vector(0.06f, 0.06f, 0.06f), 9},
        {Vector(1e9f, 0, 0), std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersistentSavePoint::distance(origin, c.at), c.distance) << c.at.x << " " << c.at.y;
        // The limit of 10 is the square of 0.1 in these units. Because of the cutting, 0.06 on
        // three axes gives 9 and matches, although the true distance is about 0.104.
        EXPECT_EQ(PersistentSavePoint::matches(origin, c.at), c.distance <= 10);
    }
    // Times 1000 these exceed 32 bits, so the record holds the nearest limit. The opposite corner
    // must not match through an overflowing difference.
    const auto far = PersistentSavePoint::makeItemRecord(Vector(1e12f, -1e12f, 0), TestEntity::IDENTIFIER);
    EXPECT_EQ(far.x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(far.y, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(PersistentSavePoint::matches(far, Vector(-1e12f, 1e12f, 0)));
}

TEST_F(SavePointItemsTest, CollectedItemsLeaveTheWorldByTypeAndPlace)
{
    // Lies 0.1 from its record, a distance of 10 that just matches; the next one lies 0.105 away,
    // which gives 11 and misses.
    RefPtr<TestEntity> near = place<TestEntity>("near", Vector(5.1f, 1.0f, 2.0f));
    RefPtr<TestEntity> tooFar = place<TestEntity>("toofar", Vector(10.105f, 0.0f, 0.0f));
    RefPtr<OtherEntity> otherType = place<OtherEntity>("othertype", Vector(20.0f, 0.0f, 0.0f));
    RefPtr<TestEntity> twinA = place<TestEntity>("twina", Vector(30.0f, 0.0f, 0.0f));
    RefPtr<TestEntity> twinB = place<TestEntity>("twinb", Vector(30.0f, 0.0f, 0.0f));

    PersistentSavePoint savePoint;
    savePoint.editItems() = {
        PersistentSavePoint::makeItemRecord(Vector(5.0f, 1.0f, 2.0f), TestEntity::IDENTIFIER),
        PersistentSavePoint::makeItemRecord(Vector(10.0f, 0.0f, 0.0f), TestEntity::IDENTIFIER),
        PersistentSavePoint::makeItemRecord(Vector(20.0f, 0.0f, 0.0f), TestEntity::IDENTIFIER),
        PersistentSavePoint::makeItemRecord(Vector(30.0f, 0.0f, 0.0f), TestEntity::IDENTIFIER),
    };
    PlayerProgress progress;
    quarn::test::LogCapture log;
    savePoint.removeCollectedItems(*world, progress);

    EXPECT_FALSE(inWorld(near.get()));
    EXPECT_TRUE(inWorld(tooFar.get()));
    EXPECT_TRUE(inWorld(otherType.get()));
    // One record takes one entity: the first of the two at its place.
    EXPECT_FALSE(inWorld(twinA.get()));
    EXPECT_TRUE(inWorld(twinB.get()));
    // Four records but two removals, in the order of the records; those without a match add
    // nothing.
    ASSERT_EQ(progress.getCollectedEntities().size(), 2u);
    EXPECT_EQ(progress.getCollectedEntities()[0].get(), near.get());
    EXPECT_EQ(progress.getCollectedEntities()[1].get(), twinA.get());
    EXPECT_TRUE(log.contains("Removing collected item near"));
}

TEST_F(SavePointItemsTest, StoringAProgressRecordsItsCollectedEntitiesAndReplacesTheOldOnes)
{
    RefPtr<TestEntity> first = place<TestEntity>("first", Vector(1.0f, 2.0f, 3.0f));
    RefPtr<OtherEntity> second = place<OtherEntity>("second", Vector(-4.0f, 0.25f, 0.0f));
    PersistentSavePoint savePoint;
    // Nine blank records beforehand, so that a count of 2 afterwards proves replacement; appending
    // would give 11.
    savePoint.editItems().resize(9);
    PlayerProgress progress;
    progress.addCollectedEntity(first.get());
    progress.addCollectedEntity(second.get());
    progress.setPlayTime(3.0);
    progress.storeInSavePoint(savePoint);
    ASSERT_EQ(savePoint.getItems().size(), 2u);
    EXPECT_EQ(savePoint.getItems()[0].z, 3000);
    EXPECT_EQ(savePoint.getItems()[0].type, TestEntity::IDENTIFIER.code());
    EXPECT_EQ(savePoint.getItems()[1].x, -4000);
    EXPECT_EQ(savePoint.getItems()[1].type, OtherEntity::IDENTIFIER.code());
    // The copy holds no entity of the running level.
    EXPECT_TRUE(savePoint.getPlayerProgress()->getCollectedEntities().empty());
    // The rest of the progress is still copied, even though its entity list is left out.
    EXPECT_EQ(savePoint.getPlayerProgress()->getPlayTime(), 3.0);

    // Back in a fresh level: both come out again.
    PlayerProgress restored;
    // Storing took nothing out of the world, so both entities still stand at their recorded places
    // and can be found.
    savePoint.removeCollectedItems(*world, restored);
    EXPECT_FALSE(inWorld(first.get()));
    EXPECT_FALSE(inWorld(second.get()));
    EXPECT_EQ(restored.getCollectedEntities().size(), 2u);
}

TEST(SavePointTest, ReplacingTheProgressFreesTheOldAndNeverLeavesNone)
{
    PersistentSavePoint savePoint;
    EXPECT_EQ(savePoint.getPellixPosition().w, 1.0f);
    // This extra reference keeps the old progress alive, so its count can be read after the save
    // point lets go: 2 falls to 1.
    quarn::core::RefPtr<PlayerProgress> old(savePoint.getPlayerProgress());
    EXPECT_EQ(old->getReferenceCount(), 2);
    savePoint.setPlayerProgress(new PlayerProgress);
    EXPECT_EQ(old->getReferenceCount(), 1);
    // Null must leave a usable progress behind, as callers use the returned pointer without a
    // check.
    savePoint.setPlayerProgress(nullptr);
    EXPECT_NE(savePoint.getPlayerProgress(), nullptr);
}

} // namespace
} // namespace quarn::pebblewick::persistence
