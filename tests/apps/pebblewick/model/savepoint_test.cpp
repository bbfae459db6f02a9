// Save points and save monkeys with the player walking in on the Bullet
// test stage at fixed steps.
#include "apps/pebblewick/model/savepoint.h"

#include <cmath>

#include "apps/pebblewick/model/savemonkey.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "tests/apps/pebblewick/model/levelobjectstestsupport.h"

namespace quarn::pebblewick::test {
namespace {

class LevelSavePointTest : public LevelObjectsFixture
{
protected:
    // A save point of a 2 m cube standing on the floor at z.
    RefPtr<SavePoint> addSavePoint(float z, const std::string& name, bool persistent = false)
    {
        RefPtr<SavePoint> savePoint = new SavePoint;
        savePoint->setName(name);
        savePoint->setPersistent(persistent);
        savePoint->setAabox(quarn::math::AxisAlignedBox(Vector(-1.0f, -1.0f, -1.0f), Vector(1.0f, 1.0f, 1.0f)));
        savePoint->setPosition(Vector(0.0f, 1.0f, z, 1.0f));
        EXPECT_TRUE(world->addEntity(savePoint.get()));
        return savePoint;
    }
};

TEST_F(LevelSavePointTest, WalkingInSavesOnceAndTheSavePointNeverComesBack)
{
    RefPtr<Pellix> player = addPellix(Vector(0.0f, STAND_HEIGHT, 0.0f));
    frame(20);
    addSavePoint(5.0f, "checkpoint", true);
    const std::size_t before = backups();

    walkTo(*player, 9.0f);
    EXPECT_EQ(backups(), before + 1) << "one backup";
    EXPECT_EQ(plays("sounds.pellix.savepoint"), 1);
    EXPECT_EQ(world->getEntityByName("checkpoint"), nullptr);
    EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
    persistence::PersistentSavePoint* record = profile->getPersistentSavePoint();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "checkpoint");
    EXPECT_NEAR(record->getPellixPosition().z, 4.0f, 0.3f) << "where the player stood on entering";
    EXPECT_EQ(record->getPellixPosition().w, 1.0f);

    // The backup holds no save point: restoring it brings none back.
    world->restoreLast();
    frame(5);
    EXPECT_TRUE(world->getEntitiesOfType(SavePoint::IDENTIFIER).empty());
    EXPECT_EQ(backups(), before + 1);
}

} // namespace
} // namespace quarn::pebblewick::test
