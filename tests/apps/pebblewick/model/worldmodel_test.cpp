/*
 * Drives a world of entities through adding, removing, saving, restoring and stepping, and checks
 * what its lists and lookup tables hold afterwards. A restore given a backup acts at once, while
 * restoreFirst and restoreLast leave a request that the next step carries out, so a test steps
 * before it looks. Activation is tested partly through steps with a moving camera and partly by
 * calling updateActivation on a list, where a plain search over all pairs supplies the expected
 * states. A long random run at the end checks that the tables still agree with each other.
 */
#include "apps/pebblewick/model/worldmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "apps/pebblewick/model/statical.h"
#include "quarn/physics/nullbody.h"
#include "tests/apps/pebblewick/model/allpairsactivation.h"
#include "tests/apps/pebblewick/model/movingbody.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

// Notes entities by plain pointer and takes no reference, so reference counts a test checks are
// not disturbed. The world is given its address, so a test removes it before it goes out of scope.
class RecordingListener : public WorldModelListener
{
public:
    void entityAdded(Entity* entity) override { added.push_back(entity); }
    void entityRemoved(Entity* entity) override { removed.push_back(entity); }
    void beforeRestore() override { ++restores; }
    std::vector<Entity*> added;
    std::vector<Entity*> removed;
    int restores = 0;
};

class WorldModelTest : public WorldFixture
{
protected:
    // What a restore must bring back: every entity by class, name, id and
    // reset behaviour, in the world's order.
    std::vector<std::tuple<std::string, std::string, std::uint32_t, int>> describe() const
    {
        // This local hides the fixture's world, which is why the loop below has to say
        // this->world.
        std::vector<std::tuple<std::string, std::string, std::uint32_t, int>> world;
        for (const EntityRefPtr& entity : this->world->getEntities())
            world.emplace_back(entity->identifier().decode(), entity->getName(), entity->getId(),
                               entity->getResetBehavior());
        return world;
    }

    // Behaviours and node are set before the entity enters the world. The name is given to the
    // node, and the entity answers to it from there. The result may be ignored, since the world
    // holds a reference of its own.
    RefPtr<Statical> addStatical(const std::string& name, Entity::ResetBehavior reset,
                                 Entity::BodyBehavior body = Entity::BO_NONE)
    {
        RefPtr<Statical> piece = new Statical;
        piece->setResetBehavior(reset);
        piece->setBodyBehavior(body);
        // Each further piece stands 3 units along x from the one before, so boxes of half width
        // 0.5 do not touch as long as pieces are only added.
        piece->setNode(boxNode(Vector(float(world->getEntities().size()) * 3.0f, 0.5f, 0.0f), 0.5f, name).get());
        world->addEntity(piece.get());
        return piece;
    }
};

TEST_F(WorldModelTest, AnEntityThatFailsToEnterLeavesNoTrace)
{
    RecordingListener listener;
    world->addListener(&listener);
    RefPtr<TestEntity> present = addBox(Vector(0, 5, 0));
    RefPtr<TestEntity> failing = new TestEntity;
    // Makes the entity refuse to enter, so the world has to take back whatever it had already
    // filed for it.
    failing->failAdd = true;
    failing->setNode(boxNode(Vector(3, 5, 0)).get());

    EXPECT_FALSE(world->addEntity(failing.get()));
    EXPECT_EQ(failing->getWorldModel(), nullptr);
    ASSERT_EQ(world->getEntities().size(), 1u);
    EXPECT_EQ(world->getEntities()[0].get(), present.get());
    // The listener heard of the first entity alone: an add that fails must not be announced.
    EXPECT_EQ(listener.added, std::vector<Entity*>{present.get()});
    EXPECT_EQ(world->getEntityById(failing->getId()), nullptr);
    EXPECT_EQ(world->getEntityByNode(failing->getNode()), nullptr);
    EXPECT_EQ(world->getEntitiesOfType(TestEntity::IDENTIFIER).size(), 1u);
    // The one reference left is the test's own pointer; a higher count would mean that some table
    // still holds the entity.
    EXPECT_EQ(failing->getReferenceCount(), 1);
    world->removeListener(&listener);
}

TEST_F(WorldModelTest, AnEntitySharingAnIdKeepsTheOtherFiled)
{
    RefPtr<TestEntity> first = new TestEntity;
    RefPtr<TestEntity> second = new TestEntity;
    second->setId(first->getId());
    world->addEntity(first.get());
    // Capturing starts after the first add, so the message can come only from the second.
    quarn::test::LogCapture log;
    world->addEntity(second.get());
    EXPECT_TRUE(log.contains("has the id"));
    // The entity added last takes over the id, while the first stays in the world without being
    // found by it.
    EXPECT_EQ(world->getEntityById(first->getId()), second.get());

    world->removeEntity(first.get());
    // Leaving may erase an id only if it still points to the leaving entity; erasing by id alone
    // would make the second one unfindable here.
    EXPECT_EQ(world->getEntityById(first->getId()), second.get());
    world->removeEntity(second.get());
    EXPECT_EQ(world->getEntityById(first->getId()), nullptr);
}

TEST_F(WorldModelTest, BodiesAreFollowedNodesStayAsAdded)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 5, 0));
    // Holding the old body keeps its address from being used again for the new one, which would
    // make both lookups ask for the same key.
    quarn::physics::BodyRefPtr oldBody = box->getBody();
    ASSERT_TRUE(oldBody);
    EXPECT_EQ(world->getEntityByBody(oldBody.get()), box.get());

    quarn::physics::BodyRefPtr newBody = stage.space().createBody();
    box->setBody(newBody.get());
    // Changing the body of an entity in the world has to move its entry: the new body is found at
    // once and the old one no longer.
    EXPECT_EQ(world->getEntityByBody(newBody.get()), box.get());
    EXPECT_EQ(world->getEntityByBody(oldBody.get()), nullptr);

    quarn::objects::NodeRefPtr oldNode = box->getNode();
    box->setNode(boxNode(Vector(0, 9, 0)).get());
    // The node table keeps the node the entity came in with. A removal therefore cannot rely on
    // the entity's current node to find the entry.
    EXPECT_EQ(world->getEntityByNode(oldNode.get()), box.get());
    EXPECT_EQ(world->getEntityByNode(box->getNode()), nullptr);
}

TEST_F(WorldModelTest, NamesAreLookedUpBySmallestId)
{
    RefPtr<TestEntity> later = new TestEntity;
    RefPtr<TestEntity> earlier = new TestEntity;
    later->setName("twin");
    earlier->setName("twin");
    // If nextId gives 100, the two ids are 150 and 120. The smaller belongs to the entity that is
    // created and added second, so neither creation order nor order of adding can explain the
    // result.
    later->setId(Entity::nextId() + 50);
    earlier->setId(later->getId() - 30);
    world->addEntity(later.get());
    world->addEntity(earlier.get());
    EXPECT_EQ(world->getEntityByName("twin"), earlier.get());
    EXPECT_EQ(world->getEntityByName("nobody"), nullptr);
}

TEST_F(WorldModelTest, RestoringTheLastBackupTwiceGivesTheSameWorld)
{
    addFloor();
    RefPtr<Statical> a = addStatical("a", Entity::RB_RESET);
    addStatical("b", Entity::RB_RESET, Entity::BO_DYNAMIC);
    addStatical("c", Entity::RB_RESET, Entity::BO_STATIC);
    RefPtr<Statical> kept = addStatical("kept", Entity::RB_KEEP);
    WorldModelBackup* saved = world->backup();
    // a, b and c are saved; the kept piece and the floor are not, as a restore leaves them in
    // place.
    ASSERT_EQ(saved->getEntities().size(), 3u);
    const auto before = describe();
    const std::size_t bodies = stage.space().getBodies().size();

    // The world is changed in both directions: one saved entity is gone, and one with a body has
    // come that the backup does not know.
    world->removeEntity(a.get());
    addStatical("debris", Entity::RB_REMOVE, Entity::BO_DYNAMIC);
    step(5);
    // The second round shows that a restore puts copies of the stored entities into the world and
    // not the stored ones themselves, which the first round would have used up.
    for (int round = 0; round < 2; ++round) {
        world->restoreLast();
        step();
        // The restored entities come after the kept ones, in saved order.
        auto now = describe();
        EXPECT_EQ(now.size(), before.size());
        // Compared without regard to order, because the kept entities move ahead of the restored
        // ones.
        EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), before.begin())) << round;
        EXPECT_EQ(world->getEntityByName("debris"), nullptr);
        EXPECT_EQ(world->getEntityByName("kept"), kept.get());
        // Bodies of removed entities have to leave the space too; otherwise each round would add
        // to this count.
        EXPECT_EQ(stage.space().getBodies().size(), bodies);
        // The restored b is a new object, so it is looked up by name again. The ASSERT guards the
        // pointers used in the next line.
        Entity* b = world->getEntityByName("b");
        ASSERT_TRUE(b && b->getBody());
        EXPECT_EQ(world->getEntityByBody(b->getBody()), b);
        // Restoring the last backup leaves it on the stack, which is what makes the second round
        // possible.
        EXPECT_EQ(world->getBackups().size(), 1u);
    }
    EXPECT_EQ(saved->getEntities()[0]->getWorldModel(), world) << "stored clones stay as saved";
    EXPECT_EQ(saved->getEntities()[0]->getNode()->getParent(), nullptr);
}

TEST_F(WorldModelTest, RestoresNameABackupOnTheStack)
{
    quarn::test::LogCapture log;
    // With nothing saved yet the request is dropped instead of being left pending.
    world->restoreFirst();
    EXPECT_EQ(world->getPendingRestore(), nullptr);

    addStatical("a", Entity::RB_RESET);
    WorldModelBackup* first = world->backup();
    world->backup();
    WorldModelBackup* last = world->backup();

    // A backup from elsewhere is refused without touching the stack.
    RefPtr<WorldModelBackup> stranger = new WorldModelBackup;
    world->restore(stranger.get());
    EXPECT_TRUE(log.contains("not saved here"));
    EXPECT_EQ(world->getBackups().size(), 3u);
    EXPECT_EQ(world->getEntities().size(), 1u);

    // A pending request for a backup that a direct restore drops is
    // forgotten with it.
    world->restoreLast();
    EXPECT_EQ(world->getPendingRestore(), last);
    // Going back to the first backup drops the two saved after it, and one of them is the pending
    // one. Were the request kept, the next step would restore a backup that is no longer on the
    // stack.
    world->restore(first);
    EXPECT_EQ(world->getPendingRestore(), nullptr);
    step();
    ASSERT_EQ(world->getBackups().size(), 1u);
    EXPECT_EQ(world->getBackups()[0].get(), first);

    world->backup();
    world->backup();
    // The same result by way of a request: everything saved after the first backup is gone once
    // the step has run.
    world->restoreFirst();
    step();
    ASSERT_EQ(world->getBackups().size(), 1u);
    EXPECT_EQ(world->getBackups()[0].get(), first);
}

// An entity added again to a world it left while that world still lists it
// stands there twice: leaving takes its first entry from every list, and
// clearing or restoring leave the lists as they always did.
TEST_F(WorldModelTest, AnEntityStandingTwiceLeavesItsFirstEntryFirst)
{
    // Gathers the world's own list, the list by class and the activation list, so that one
    // comparison covers all three with their order.
    const auto listed = [this] {
        std::vector<Entity*> entities;
        for (const EntityRefPtr& entity : world->getEntities())
            entities.push_back(entity.get());
        return std::make_tuple(entities, world->getEntitiesOfType(TestEntity::IDENTIFIER), world->getActivationList());
    };
    // b is added to the world, then to the other one, which becomes its world while the first
    // still lists it. Adding it to the first again therefore gives a second entry: a, b, c, b. The
    // local references end on return, and the worlds keep the entities alive.
    const auto twice = [this](WorldModel& other) {
        RefPtr<TestEntity> a = new TestEntity, b = new TestEntity, c = new TestEntity;
        world->addEntity(a.get());
        world->addEntity(b.get());
        other.addEntity(b.get());
        world->addEntity(c.get());
        world->addEntity(b.get());
        return std::vector<Entity*>{a.get(), b.get(), c.get()};
    };
    using Lists = std::vector<Entity*>;
    {
        WorldModel other(&stage.space());
        const std::vector<Entity*> e = twice(other);
        EXPECT_EQ(listed(), std::make_tuple(Lists{e[0], e[1], e[2], e[1]}, Lists{e[0], e[1], e[2], e[1]},
                                            Lists{e[0], e[1], e[2], e[1]}));
        // a, b, c, b becomes a, c, b: the entry at index 1 goes and the one at the end stays.
        world->removeEntity(e[1]);
        EXPECT_EQ(listed(), std::make_tuple(Lists{e[0], e[2], e[1]}, Lists{e[0], e[2], e[1]}, Lists{e[0], e[2], e[1]}));
        world->removeAllEntities();
        EXPECT_EQ(listed(), std::make_tuple(Lists{}, Lists{}, Lists{}));
    }
    {
        WorldModel other(&stage.space());
        const std::vector<Entity*> e = twice(other);
        // The second entry of b is all a restore leaves of them.
        world->restore(world->backup());
        const auto [now, typed, activated] = listed();
        // One b left over and the four entries put back from the backup make five.
        ASSERT_EQ(now.size(), 5u);
        EXPECT_EQ(now[0], e[1]);
        EXPECT_EQ(typed, now);
        EXPECT_EQ(activated, now);
        world->removeAllEntities();
    }
}

// A restore takes the entities to reset out last first, as clearing does,
// and keeps the others where they stand.
TEST_F(WorldModelTest, ARestoreTakesTheResetEntitiesOutLastFirst)
{
    RefPtr<Statical> a = addStatical("a", Entity::RB_RESET);
    RefPtr<Statical> kept = addStatical("kept", Entity::RB_KEEP);
    RefPtr<Statical> b = addStatical("b", Entity::RB_RESET);
    RefPtr<Statical> debris = addStatical("debris", Entity::RB_REMOVE);
    // Saved before the listener is added, so the listener hears nothing but the restore.
    WorldModelBackup* saved = world->backup();
    RecordingListener listener;
    world->addListener(&listener);
    world->restore(saved);
    // The world stood as a, kept, b, debris. Walked from the end that gives debris, b, a, with
    // kept passed over.
    EXPECT_EQ(listener.removed, (std::vector<Entity*>{debris.get(), b.get(), a.get()}));
    std::vector<std::string> names;
    for (const EntityRefPtr& entity : world->getEntities())
        names.push_back(entity->getName());
    // The saved entities follow in the order they were saved, and debris does not return because
    // it was not stored.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "a", "b"}));
    world->removeListener(&listener);
}

TEST_F(WorldModelTest, ShutdownEmptiesTheWorldAndNamesWhatIsStillHeld)
{
    // The test keeps this pointer beyond the shutdown, while nothing but the world holds the other
    // piece; so only this one may be named in the log.
    RefPtr<Statical> held = addStatical("held", Entity::RB_RESET);
    addStatical("free", Entity::RB_RESET);
    world->backup();
    quarn::test::LogCapture log;
    world->shutdown();
    EXPECT_TRUE(world->getEntities().empty());
    EXPECT_TRUE(world->getBackups().empty());
    EXPECT_EQ(held->getWorldModel(), nullptr);
    EXPECT_TRUE(log.contains("Destroying world model"));
    // The test's own pointer is one of the two references counted at the moment the line is
    // written.
    EXPECT_TRUE(log.contains("Still shared: statical 'held', refcount=2"));
    EXPECT_FALSE(log.contains("'free'"));
}

TEST(WorldModelActivationRange, IsTheClipOverTheHalfFieldOfView)
{
    // 100 / cos(30 degrees) = 100 / 0.8660 = 115.47. The range is longer than the clip because the
    // corner of the view lies farther off than its middle.
    EXPECT_NEAR(WorldModel::activationRange(100.0f, float(M_PI / 3.0)), 115.47f, 0.01f);
    EXPECT_NEAR(WorldModel::activationRange(100.0f, quarn::objects::Camera::DEFAULT_FOV), 115.47f, 0.01f);
    EXPECT_EQ(WorldModel::activationRange(0.0f, 1.0f), 0.0f);
}

TEST_F(WorldModelTest, APileWakesAndSleepsAsOneAsTheCameraPasses)
{
    // At the default field of view a clip of 10 gives a range of about 11.5, small beside the 70
    // units between the pile and the player's start.
    settingsRegistry().setValue("camera.clip", "10");
    addFloor();
    // 20 boxes one unit apart, x from 30 to 33 and z from -2 to 2. The loner stands 23 units
    // beyond the last row, too far to belong to the group.
    std::vector<RefPtr<TestEntity>> pile;
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 5; ++z)
            pile.push_back(addBox(Vector(30.0f + float(x), 0.5f, float(z) - 2.0f)));
    RefPtr<TestEntity> loner = addBox(Vector(30.0f, 0.5f, 25.0f));
    RefPtr<TestPlayer> player = addPlayer(Vector(-40.0f, 2.0f, 0.0f));
    const auto count = [&pile] {
        return std::count_if(pile.begin(), pile.end(), [](const RefPtr<TestEntity>& box) { return box->isEnabled(); });
    };

    // Falling asleep takes a while, so many steps are given; waking below has to happen within a
    // single one.
    step(120);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(loner->isEnabled());

    // Near one corner only: the whole pile wakes, the loner sleeps on.
    player->getCamera()->setTranslation(Vector(22.0f, 2.0f, -2.0f));
    // The nearest box is about 8.1 from the camera and the opposite corner about 11.8. A box out
    // of range has to wake through its neighbours, since a half sleeping pile would not move as
    // one.
    step();
    EXPECT_EQ(count(), 20);
    EXPECT_FALSE(loner->isEnabled());
    // The boxes lie still by now, so it is the camera being near that keeps them awake.
    step(120);
    EXPECT_EQ(count(), 20);

    player->getCamera()->setTranslation(Vector(-40.0f, 2.0f, 0.0f));
    step(120);
    EXPECT_EQ(count(), 0);
}

TEST_F(WorldModelTest, ASlowBodyCountsOnlyWhenAGroupReachesIt)
{
    RefPtr<TestEntity> slow = addBox(Vector(0, 0.5f, 0));
    RefPtr<TestEntity> still = addBox(Vector(0.9f, 0.5f, 0));
    // At 500 units with a range of 1 the camera is never a reason to wake, which leaves speed as
    // the only one.
    const Vector far(500.0f, 0.0f, 0.0f);
    struct Case
    {
        float speed;
        bool slowFirst;
        bool enabled;
    };
    const Case cases[] = {
        {0.5f, true, false},  // the slow one starts the group: its own speed is no reason
        {0.5f, false, true},  // reached from the still one: active
        {0.1f, false, false}, // too slow to count even when reached
        {1.5f, true, true},   // fast enough to start an active group
    };
    for (const Case& c : cases) {
        // Both speeds are set again for each case, so nothing carries over from a body that the
        // case before woke or put to sleep.
        slow->getBody()->setLinearVelocity(Vector(c.speed, 0.0f, 0.0f, 0.0f));
        still->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f, 0.0f));
        // The order of the list decides which body starts the group and which one is reached from
        // it.
        const WorldModel::EntityList list = c.slowFirst ? WorldModel::EntityList{slow.get(), still.get()}
                                                         : WorldModel::EntityList{still.get(), slow.get()};
        // Called directly, without a step, so the physics cannot change the speeds between setting
        // and judging them.
        WorldModel::updateActivation(list, far, 1.0f);
        EXPECT_EQ(slow->isEnabled(), c.enabled) << c.speed << " " << c.slowFirst;
        // Both boxes share one expectation, because a group is enabled or disabled as a whole.
        EXPECT_EQ(still->isEnabled(), c.enabled) << c.speed << " " << c.slowFirst;
    }
}

TEST(WorldModelActivationGroups, AreThoseOfTheSearchOverEveryPair)
{
    // A fixed seed keeps a failing round repeatable. The generator gives the same numbers
    // everywhere, but the distributions may turn them into different values on another standard
    // library.
    std::mt19937 random(71);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        std::vector<RefPtr<TestEntity>> entities;
        // 20 to 139 entities in a spread of 4 to 34 units, so the worlds range from one dense heap
        // to scattered single boxes.
        const int count = 20 + int(random() % 120);
        const float spread = 4.0f + 30.0f * unit(random);
        for (int i = 0; i < count; ++i) {
            RefPtr<TestEntity> entity = new TestEntity(random() % 5 ? Entity::AB_AUTOMATIC : Entity::AB_NEVER,
                                                       Entity::RB_RESET, Entity::BO_DYNAMIC);
            // About one entity in twelve has no node, and so no place; both searches have to treat
            // it alike.
            if (random() % 12) {
                // Sizes run from 0.1 to 1.1, but about one in twenty may reach 6.1, so that some
                // boxes touch others far from their own centre.
                const float size = 0.1f + (random() % 20 ? unit(random) : 6.0f * unit(random));
                // The order in which these arguments draw their numbers is up to the compiler.
                // That does no harm, as both searches see the same finished entities.
                entity->setNode(boxNode(Vector(spread * unit(random), spread * unit(random) * 0.2f,
                                               spread * unit(random)),
                                        size)
                                    .get());
            }
            entity->setBody(new MovingBody);
            // About a third of the bodies move, at up to 1.5, which covers speeds below and above
            // those that start an active group.
            entity->getBody()->setLinearVelocity(Vector(random() % 3 ? 0.0f : 1.5f * unit(random), 0, 0, 0));
            if (random() % 2)
                entity->disable();
            entities.push_back(entity);
        }
        // The list holds plain pointers; entities keeps them alive for the whole round.
        WorldModel::EntityList list;
        for (const RefPtr<TestEntity>& entity : entities)
            list.push_back(entity.get());
        const Vector camera(spread * unit(random), 0, spread * unit(random));
        const float range = 3.0f * unit(random);

        // Enabling wakes a body, so speeds are put back with the states.
        std::vector<bool> start;
        std::vector<Vector> speeds;
        for (const RefPtr<TestEntity>& entity : entities) {
            start.push_back(entity->isEnabled());
            speeds.push_back(entity->getBody()->linearVelocity());
        }
        // The plain search runs first and its result is noted; then the starting states come back,
        // so that updateActivation judges the same situation.
        activateByAllPairs(list, camera, range);
        std::vector<bool> expected;
        for (std::size_t i = 0; i < entities.size(); ++i) {
            expected.push_back(entities[i]->isEnabled());
            // The state comes before the speed, because enabling may change the speed that the
            // next line puts back.
            start[i] ? entities[i]->enable() : entities[i]->disable();
            entities[i]->getBody()->setLinearVelocity(speeds[i]);
        }
        WorldModel::updateActivation(list, camera, range);
        for (std::size_t i = 0; i < entities.size(); ++i)
            ASSERT_EQ(entities[i]->isEnabled(), expected[i]) << "round " << round << " entity " << i;
    }
}

// Neighbouring cells are found from the keys of the grid: piles around
// and below zero on every axis and far from it, so that rows of cells meet
// the edges of each part of a key.
TEST(WorldModelActivationGroups, AreThoseOfTheSearchOverEveryPairOnEveryAxisAndSign)
{
    // The second origin puts a pile across zero on all three axes, and the last three test large
    // values of both signs.
    const Vector origins[] = {Vector(0, 0, 0), Vector(-3.3f, -2.1f, -0.7f), Vector(-900, 40, 1200),
                              Vector(5000, -5000, -5000), Vector(-20000, 0, 20000)};
    std::mt19937 random(1217);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (const Vector& origin : origins)
        for (int round = 0; round < 6; ++round) {
            std::vector<RefPtr<TestEntity>> entities;
            const float spread = 3.0f + 8.0f * std::abs(unit(random));
            // 150 entities within at most 11 units of the origin on each axis, dense enough for
            // groups that run through many cells.
            for (int i = 0; i < 150; ++i) {
                RefPtr<TestEntity> entity = new TestEntity(random() % 5 ? Entity::AB_AUTOMATIC : Entity::AB_NEVER,
                                                           Entity::RB_RESET, Entity::BO_DYNAMIC);
                const Vector at(origin.x + spread * unit(random), origin.y + spread * unit(random),
                                origin.z + spread * unit(random));
                entity->setNode(boxNode(at, 0.3f + 0.5f * std::abs(unit(random))).get());
                entity->setBody(new MovingBody);
                if (random() % 2)
                    entity->disable();
                entities.push_back(entity);
            }
            WorldModel::EntityList list;
            for (const RefPtr<TestEntity>& entity : entities)
                list.push_back(entity.get());
            // The camera stays inside the pile at the height of its origin, and with a range of at
            // most 2 it reaches a part of it, so groups have to spread from there.
            const Vector camera(origin.x + spread * unit(random), origin.y, origin.z + spread * unit(random));
            const float range = 2.0f * std::abs(unit(random));

            std::vector<bool> start;
            for (const RefPtr<TestEntity>& entity : entities)
                start.push_back(entity->isEnabled());
            activateByAllPairs(list, camera, range);
            std::vector<bool> expected;
            for (std::size_t i = 0; i < entities.size(); ++i) {
                expected.push_back(entities[i]->isEnabled());
                start[i] ? entities[i]->enable() : entities[i]->disable();
                // No body was given a speed in this test, so zero is the value to go back to after
                // enabling.
                entities[i]->getBody()->setLinearVelocity(Vector(0, 0, 0, 0));
            }
            WorldModel::updateActivation(list, camera, range);
            for (std::size_t i = 0; i < entities.size(); ++i)
                ASSERT_EQ(entities[i]->isEnabled(), expected[i])
                    << "origin " << origin.x << " " << origin.y << " " << origin.z << " round " << round << " entity " << i;
        }
}

TEST_F(WorldModelTest, ActivationWithoutAPlayerCameraIsSkipped)
{
    RefPtr<TestEntity> box = addBox(Vector(0, 0.5f, 0));
    step();
    EXPECT_TRUE(box->isEnabled());
    // 900 units away, so the box would be out of range if the player's position stood in for the
    // camera that is taken away next.
    RefPtr<TestPlayer> player = addPlayer(Vector(900, 0, 0));
    player->setCamera(nullptr);
    step();
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(WorldModelTest, TheBackwardUpdateWalkSurvivesRemovals)
{
    std::vector<RefPtr<TestEntity>> entities;
    for (int i = 0; i < 6; ++i) {
        entities.push_back(new TestEntity);
        world->addEntity(entities.back().get());
    }
    // The last one removes itself and three others; the walk goes on below.
    entities[5]->onUpdate = [this, &entities](TestEntity& self) {
        world->removeEntity(entities[1].get());
        world->removeEntity(entities[3].get());
        world->removeEntity(entities[4].get());
        world->removeEntity(&self);
    };
    // The walk starts at index 5, and the callback shrinks the list from six to two, entities 0
    // and 2. The next index has to be fitted to the shorter list, or it would read past the end.
    step();
    EXPECT_EQ(entities[5]->updates, 1);
    EXPECT_EQ(entities[4]->updates, 0);
    EXPECT_EQ(entities[3]->updates, 0);
    // Updated exactly once: the removals below it moved it down the list, and the walk must
    // neither skip nor repeat it.
    EXPECT_EQ(entities[2]->updates, 1);
    EXPECT_EQ(entities[1]->updates, 0);
    EXPECT_EQ(entities[0]->updates, 1);
    EXPECT_EQ(world->getEntities().size(), 2u);
}

TEST_F(WorldModelTest, RandomOperationsKeepEveryTableConsistent)
{
    std::mt19937 random(20261217);
    // Holds every entity made here for the whole run, so one that was removed can be added again
    // later.
    std::vector<RefPtr<Entity>> pool;
    for (int i = 0; i < 24; ++i) {
        RefPtr<Entity> entity;
        if (i % 3 == 0) {
            RefPtr<Statical> piece = new Statical;
            // The pieces at 0, 9 and 18 are kept on a restore and the other ones are reset, so
            // restores meet both kinds.
            piece->setResetBehavior(Entity::ResetBehavior(i % 9 == 0 ? Entity::RB_KEEP : Entity::RB_RESET));
            entity = piece;
        } else {
            entity = new TestEntity(Entity::AB_AUTOMATIC, Entity::ResetBehavior(i % 3 == 1 ? 0 : 2),
                                    i % 2 ? Entity::BO_DYNAMIC : Entity::BO_NONE);
        }
        entity->setNode(boxNode(Vector(float(i) * 2.0f, 2.0f, 0.0f)).get());
        pool.push_back(entity);
    }
    // References kept to the end, so that a body taken from an entity is not freed and its address
    // cannot come back as another body.
    std::vector<RefPtr<quarn::physics::Body>> spareBodies;
    const auto inWorld = [this] {
        std::vector<Entity*> list;
        for (const EntityRefPtr& entity : world->getEntities())
            list.push_back(entity.get());
        return list;
    };
    // The list must not be empty, as size() - 1 would wrap around to a huge upper bound; the
    // callers check that first.
    const auto pick = [&random](const std::vector<Entity*>& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };

    for (int operation = 0; operation < 600; ++operation) {
        const std::vector<Entity*> present = inWorld();
        // Seven equally likely outcomes, two of which add, so the world tends to fill up between
        // removals and restores.
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0:
        case 1: {
            // The entity may be in the world already. Such an add must not give it a second entry,
            // which the check on members below would catch.
            Entity* entity = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)].get();
            world->addEntity(entity);
            break;
        }
        case 2:
            if (!present.empty())
                world->removeEntity(pick(present));
            break;
        case 3:
            world->backup();
            break;
        case 4:
            if (random() % 2)
                world->restoreLast();
            else
                world->restoreFirst();
            // Carries out the request just made, so the checks below see the restored world and
            // not one with a restore still to come.
            step();
            break;
        case 5:
            if (!present.empty()) {
                spareBodies.push_back(stage.space().createBody());
                // One time in four the entity loses its body, which has to clear its entry in the
                // body table.
                pick(present)->setBody(random() % 4 ? spareBodies.back().get() : nullptr);
            }
            break;
        default:
            // Only eight ids for many entities, so several often share one and the id table is
            // overwritten again and again.
            if (!present.empty())
                pick(present)->setId(std::uniform_int_distribution<std::uint32_t>(1, 8)(random));
            break;
        }

        const std::vector<Entity*> now = inWorld();
        const std::set<Entity*> members(now.begin(), now.end());
        // A set drops repeats, so equal sizes mean that no entity is listed twice.
        ASSERT_EQ(members.size(), now.size()) << operation;
        std::size_t typed = 0;
        for (const auto& [type, list] : world->getTypeLists()) {
            typed += list.size();
            for (Entity* entity : list) {
                ASSERT_TRUE(members.count(entity)) << operation;
                ASSERT_EQ(entity->identifier().code(), type) << operation;
            }
        }
        // Each class list was checked for strangers above; the sum shows that the lists together
        // are as long as the world's.
        ASSERT_EQ(typed, now.size()) << operation;
        ASSERT_EQ(std::set<Entity*>(world->getActivationList().begin(), world->getActivationList().end()), members);
        ASSERT_EQ(world->getActivationList().size(), now.size()) << operation;
        // For ids and nodes the check runs one way only: no entry may point to an entity that has
        // left. An entity need not be found by its id, since another may have taken it over.
        for (const auto& [id, entity] : world->getIdMap())
            ASSERT_TRUE(members.count(entity)) << operation;
        for (const auto& [node, entity] : world->getNodeMap())
            ASSERT_TRUE(members.count(entity)) << operation;
        for (const auto& [body, entity] : world->getBodyMap())
            ASSERT_TRUE(members.count(entity)) << operation;
        // Bodies are checked the other way too: each entity in the world that has a body must be
        // the one found by it.
        for (Entity* entity : now) {
            ASSERT_EQ(entity->getWorldModel(), world) << operation;
            if (entity->getBody()) {
                ASSERT_EQ(world->getEntityByBody(entity->getBody()), entity) << operation;
            }
        }
    }
}

} // namespace
} // namespace quarn::pebblewick::test
