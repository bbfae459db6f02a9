// The creature itself: how it enters the world, what kills it, its two
// sight testers and its choice of holes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "tests/apps/pebblewick/dottie/dottietestsupport.h"

namespace quarn::pebblewick::test {
namespace {

class DottieTest : public quarn::pebblewick::test::DottieFixture
{
protected:
    // GoogleTest makes a new fixture object for each test and constructs it before SetUp, so the
    // folder is set by the time anything is loaded.
    DottieTest() { scriptFolder = QUARN_TEST_DATA_DIR "/pebblewick/dottie"; }
};

TEST_F(DottieTest, EntersAsAGhostThatItsScriptFillsWithStates)
{
    RefPtr<Dottie> creature = addDottie(Vector(2, 1, 3), "watch");
    ASSERT_NE(creature->getBody(), nullptr);
    EXPECT_FALSE(creature->getBody()->isEnabled()) << "no physical presence of its own";
    EXPECT_FALSE(creature->getCharacterController()->isEnabled());
    EXPECT_FALSE(creature->getCharacterController()->isDriving());
    EXPECT_NEAR(creature->bodyPosition().z, 3.0f, 1e-4f);
    EXPECT_NEAR(creature->getNode()->getTranslation().x, 2.0f, 1e-4f);

    ASSERT_NE(creature->getDottieAnimationController(), nullptr);
    EXPECT_TRUE(creature->getCal3DAnimationController()->getControllers().empty())
        << "the creature's own update drives its animation";
    // The count and the loop's limit belong together: a state added to the creature changes both.
    EXPECT_EQ(creature->getStateCount(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(creature->getState(i), nullptr) << i;
    EXPECT_TRUE(creature->stateIs(Dottie::STATE_WATCH)) << "the script chose the first state";
    // A sight ray must not report the creature that casts it, so its own body is on the ignore
    // list.
    EXPECT_EQ(creature->getLowerRayTester()->ignored.size(), 1u);
    EXPECT_EQ(creature->getUpperRayTester()->ignored.front(), creature->getBody());
    EXPECT_NEAR(creature->getUpperRayTester()->position.y, 2.0f, 1e-4f);
    EXPECT_NE(creature->getMaterial(), nullptr);

    // A jump of the switched-off character ends at once.
    creature->getCharacterController()->jump(0.3f, 1.0);
    frame();
    EXPECT_EQ(creature->getCharacterController()->getMovementState(),
              quarn::physics::CharacterController::MS_GROUNDED);

    // Set before cloning, so that the checks show the flags and the scale reaching the copy
    // together with the range. The copy itself is not added to the world.
    creature->setIsPacifist(true);
    creature->setTestForStationary(true);
    creature->setScale(0.5f);
    RefPtr<Dottie> copy = static_cast<Dottie*>(creature->clone());
    EXPECT_TRUE(copy->getIsPacifist());
    EXPECT_TRUE(copy->getTestForStationary());
    EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(copy->getRange(), R);
    EXPECT_TRUE(copy->isPoi());
    EXPECT_EQ(copy->getTargetDottieHole(), nullptr);
}

// The tile an animation of a 2 x 2 eye sheet shows after the time.
std::pair<float, float> tileAfter(quarn::animate::TileSheetAnimationController& sheet, const std::string& name,
                                  double seconds)
{
    // The animation is moved forward in place, so calls add up: a second call goes on from where
    // the first one stopped. The tile is read from the translation of the texture matrix, and an
    // unknown name gives -1, -1 as a marker.
    for (std::size_t i = 0; i < sheet.getAnimations().size(); ++i)
        if (sheet.getAnimations()[i]->getName() == name) {
            const quarn::math::Matrix m = sheet.animationAt(i)->advance(seconds, 2, 2);
            return {m.translation()[0], m.translation()[1]};
        }
    return {-1.0f, -1.0f};
}

TEST_F(DottieTest, TheEyesStareAngryOrBlinkThroughTheirSheet)
{
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    DottieAnimationController& face = *creature->getDottieAnimationController();
    ASSERT_EQ(face.getEyeAnimations().size(), 2u);
    ASSERT_EQ(face.getMouthAnimations().size(), 1u);
    EXPECT_EQ(face.blinkExpression(), "blink");
    quarn::animate::TileSheetAnimationController& eye = *face.getEyeAnimations()[1];
    const auto normal = tileAfter(eye, "normal", 0.0);
    const auto stare = tileAfter(eye, "stare", 0.0);
    EXPECT_NE(normal, stare);
    // Five seconds would carry a running animation past many tiles, so the same offset shows that
    // this one does not move.
    EXPECT_EQ(tileAfter(eye, "stare", 5.0), stare) << "a still tile";
    EXPECT_EQ(tileAfter(eye, "angry", 0.0), stare);
    // Blinking shows the four tiles at ten a second, the first two being
    // the open and the staring eye.
    std::set<std::pair<float, float>> blink;
    // A tile lasts 0.1 s, and steps of 0.105 pass each boundary with a little to spare. The five
    // calls from here reach 0, 0.105, 0.21, 0.315 and 0.42 s, which are tiles 0, 1, 2, 3 and then
    // 0 again.
    EXPECT_EQ(tileAfter(eye, "blink", 0.0), normal);
    EXPECT_EQ(tileAfter(eye, "blink", 0.105), stare);
    // A set drops duplicates, so a size of 4 proves that the last two tiles differ from each other
    // and from the first two. The calls in the braces run from left to right.
    blink.insert({normal, stare, tileAfter(eye, "blink", 0.105), tileAfter(eye, "blink", 0.105)});
    EXPECT_EQ(blink.size(), 4u);
    EXPECT_EQ(tileAfter(eye, "blink", 0.105), normal) << "and again";

    face.playStar();
    EXPECT_EQ(face.currentEyeExpression(), "stare");
    EXPECT_EQ(face.getMouthExpression(), "angry");
    // One mouth animation carries the full weight and the others none, so no second expression is
    // mixed in.
    for (const auto& animation : face.getMouthAnimations()[0]->getAnimations())
        EXPECT_FLOAT_EQ(animation->getWeight(), animation->getName() == "angry" ? 1.0f : 0.0f);
}

TEST_F(DottieTest, AScriptThatFailsKeepsTheCreatureOutOfTheWorld)
{
    RefPtr<Dottie> creature = new Dottie;
    // Adding the creature runs its script, so the missing file comes to light in the return value
    // of addEntity, and the creature must be left without a world.
    creature->setEntityScript("missing.lua");
    EXPECT_FALSE(world->addEntity(creature.get()));
    EXPECT_EQ(creature->getWorldModel(), nullptr);
}

TEST_F(DottieTest, AStoneOnItOrBesideItKillsIt)
{
    RefPtr<persistence::PlayerProfile> profile = new persistence::PlayerProfile("hunter");
    // The current profile is global, and the kills checked below are counted in it.
    persistence::PlayerProfile::setCurrent(profile.get());
    struct Restore
    {
        // Clears the global profile on leaving the test, also when an assertion returns early.
        // Declared after the profile, this object is destroyed first, while the profile still
        // exists.
        ~Restore() { persistence::PlayerProfile::setCurrent(nullptr); }
    } restore;
    addFloor();
    placePlayer(Vector(30, 1, 0));
    struct Case
    {
        const char* what;
        bool testForStationary;
        bool solid; // the body back in the world, as a script may choose
        bool dies;
    };
    // The first two rows differ only in the flag that makes a resting stone count. The last leaves
    // that flag off and relies on the stone's impact on an enabled body.
    const Case cases[] = {
        {"a stone lying beside a ghost", false, false, false},
        {"a stone lying beside a watchful ghost", true, false, true},
        {"a stone falling on a solid creature", false, true, true},
    };
    int deaths = 0;
    for (const Case& c : cases) {
        RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0));
        creature->setTestForStationary(c.testForStationary);
        if (c.solid)
            creature->getBody()->setEnabled(true);
        // For the solid creature the stone starts at 3.5 and arrives with speed. For a ghost it
        // starts at 0.6, beside the creature and already near the floor.
        RefPtr<Crystal> stone = addCrystal(Vector(0.3f, c.solid ? 3.5f : 0.6f, 0), 20.0f, Entity::BO_DYNAMIC, 0.4f);
        // Death shows as the creature leaving the world, so the loop stops there. A survivor has
        // to last all 60 frames.
        for (int i = 0; i < 60 && creature->getWorldModel(); ++i)
            frame();
        EXPECT_EQ(creature->getWorldModel() == nullptr, c.dies) << c.what;
        // The profile is kept from row to row, so the expected total runs 0, 1, 2 rather than
        // starting anew.
        deaths += c.dies ? 1 : 0;
        EXPECT_EQ(profile->getStat(pellix::PlayerProgress::STAT_DOTTIES), deaths) << c.what;
        // A killed creature is out of the world already, so only a survivor has to be taken away
        // before the next row uses the same spot.
        if (creature->getWorldModel())
            world->removeEntity(creature.get());
        world->removeEntity(stone.get());
    }
}

TEST_F(DottieTest, TellsAWallFromALowObstacleAndIgnoresOtherCreatures)
{
    addFloor();
    placePlayer(Vector(30, 1, 0));
    struct Case
    {
        const char* what;
        float height; // of a box standing on the floor 1.5 ahead
        bool blocked;
        bool low;
    };
    // The height decides which ray is stopped. With the body at height 1 the upper tester sits at
    // 2: a box of 6 reaches it, while a box of 1 stays below and is met by the lower ray only.
    const Case cases[] = {
        {"nothing", 0.0f, false, false},
        {"a wall", 6.0f, true, false},
        {"a low box", 1.0f, false, true},
    };
    for (const Case& c : cases) {
        RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
        RefPtr<TestEntity> box;
        if (c.height > 0.0f) {
            box = new TestEntity(Entity::AB_NEVER, Entity::RB_KEEP, Entity::BO_STATIC);
            // Half the height serves as the box's half extent and as the height of its centre, so
            // the box stands on 0. A height of 6 gives a centre at 3 and a box from 0 to 6.
            quarn::objects::NodeRefPtr node = new quarn::objects::Node(
                quarn::bullet::test::boxMesh(0.3f, c.height * 0.5f, 3.0f).get());
            node->setTranslation(Vector(1.5f, c.height * 0.5f, 0));
            box->setNode(node.get());
            world->addEntity(box.get());
        }
        const Vector ahead(1, 0, 0);
        // This answer is ignored. The call gives the creature the direction to look in, and the
        // frames after it let the testers gather hits.
        creature->isBlockedAhead(ahead);
        frame(40);
        // Asked before the low obstacle, because that question empties the lower tester's results
        // when the answer is yes.
        EXPECT_EQ(creature->isBlockedAhead(ahead), c.blocked) << c.what;
        EXPECT_EQ(creature->isLowObstacleAhead(ahead), c.low) << c.what;
        if (c.low) {
            EXPECT_TRUE(creature->getLowerRayTester()->hits.empty()) << "a low obstacle empties the results";
        }
        world->removeEntity(creature.get());
        if (box)
            world->removeEntity(box.get());
    }

    // Another creature with a body in the world, low ahead, does not count.
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    RefPtr<Dottie> other = addDottie(Vector(1.5f, 0.4f, 0), "cutscene");
    // With its body disabled the other creature would not be there for the rays at all, and the
    // check would not show that creatures are ignored.
    other->getBody()->setEnabled(true);
    creature->isLowObstacleAhead(Vector(1, 0, 0));
    frame(40);
    // Puts the body back in the line of sight, whatever the 40 frames of physics did to it.
    other->getBody()->setPosition(Vector(1.5f, 0.4f, 0, 1));
    EXPECT_FALSE(creature->isLowObstacleAhead(Vector(1, 0, 0)));
}

TEST_F(DottieTest, OtherHolesAreShuffledAwayFromThePlayerAndFreeOfHeavyStones)
{
    placePlayer(Vector(0, 1, 0));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 20), "cutscene");
    RefPtr<DottieHole> near = addHole(Vector(2, 0, 0));
    RefPtr<DottieHole> target = addHole(Vector(20, 0, 20));
    EXPECT_EQ(creature->findOtherHole(), target.get()) << "the only hole away from the player";
    creature->setTargetDottieHole(target.get());
    // One hole is too near the player and the other is now the target. The search still answers
    // with a hole instead of null.
    EXPECT_NE(creature->findOtherHole(), nullptr) << "none qualifies: the last shuffled";

    RefPtr<DottieHole> free = addHole(Vector(-20, 0, 20));
    RefPtr<DottieHole> covered = addHole(Vector(-20, 0, -20));
    // The limit is 200: this stone of 250 closes its hole, and the one of 150 below leaves its
    // hole open.
    addCrystal(Vector(-20, 0.5f, -20), 250.0f);
    RefPtr<Crystal> light = addCrystal(Vector(-20, 0.5f, 20), 150.0f);
    // A step brings the stones' bounds where the box query looks.
    frame();
    EXPECT_TRUE(creature->isHoleBlocked(covered.get()));
    EXPECT_FALSE(creature->isHoleBlocked(free.get())) << "200 or less does not block";
    std::set<DottieHole*> picked;
    // Each seed gives another shuffle, so 39 equal answers show that the rules decide and not
    // luck. Of the four holes one is near the player, one is the target and one is covered, which
    // leaves a single choice.
    for (unsigned seed = 1; seed < 40; ++seed) {
        std::srand(seed);
        picked.insert(creature->findOtherHole());
    }
    EXPECT_EQ(picked, std::set<DottieHole*>({free.get()}));

    world->removeAllEntities();
    RefPtr<Dottie> alone = addDottie(Vector(0, 1, 0), "cutscene");
    EXPECT_EQ(alone->findOtherHole(), nullptr) << "no holes";
    RefPtr<DottieHole> only = addHole(Vector(5, 0, 5));
    // With no other hole to offer, the search falls back to the target itself, whereas an empty
    // world gives null.
    alone->setTargetDottieHole(only.get());
    EXPECT_EQ(alone->findOtherHole(), only.get()) << "a single hole that is the target";
}

TEST_F(DottieTest, TheNearestHoleLeadsAwayFromThePlayerAndIsNotTheOneItStandsIn)
{
    addNavigationFloor();
    placePlayer(Vector(-8, 1, 0));
    RefPtr<Dottie> creature = addDottie(Vector(0, 1, 0), "cutscene");
    EXPECT_EQ(creature->findNearestHole(), nullptr) << "no holes";
    // The creature stands at 0 with the player at -8. The hole at -3 leads towards the player, the
    // one at 0 is underfoot and the one at 4 gets a stone of 400. That leaves the hole at (6, 1),
    // about 6.1 away, ahead of the one at 12.
    RefPtr<DottieHole> towards = addHole(Vector(-3, 0, 0));
    RefPtr<DottieHole> under = addHole(Vector(0, 0, 0));
    RefPtr<DottieHole> far = addHole(Vector(12, 0, 0));
    RefPtr<DottieHole> away = addHole(Vector(6, 0, 1));
    RefPtr<DottieHole> blocked = addHole(Vector(4, 0, -1));
    addCrystal(Vector(4, 0.5f, -1), 400.0f);
    frame();
    EXPECT_EQ(creature->findNearestHole(), away.get());
    EXPECT_TRUE(under->getEnteredQueue().empty()) << "asking does not queue the creature as entering";

    // Without the nearest fitting hole the answer moves on to the next one that fits, not to a
    // closer hole that was ruled out.
    world->removeEntity(away.get());
    EXPECT_EQ(creature->findNearestHole(), far.get());
}

TEST_F(DottieTest, RoutesNeedANavigationBoxHoldingBothEnds)
{
    addNavigationFloor(10.0f);
    RefPtr<Dottie> creature = addDottie(Vector(-5, 0.2f, -5), "cutscene");
    const quarn::navigation::Route route = creature->createRoute(Vector(5, 0, 5, 1));
    // An assertion rather than an expectation, since calling back() on an empty list below would
    // be undefined.
    ASSERT_GE(route.waypoints.size(), 2u);
    EXPECT_NEAR(route.waypoints.back().x, 5.0f, 0.3f);
    EXPECT_TRUE(creature->createRoute(Vector(30, 0, 0, 1)).waypoints.empty()) << "outside every box";
    EXPECT_TRUE(creature->routeToFirstWaypoint().waypoints.empty()) << "no waypoint";
    RefPtr<Waypoint> waypoint = new Waypoint;
    // The last component is 1 because this is a point, as with the route goals above.
    waypoint->setPosition(Vector(4, 0, -4, 1));
    world->addEntity(waypoint.get());
    EXPECT_FALSE(creature->routeToFirstWaypoint().waypoints.empty());
}

} // namespace
} // namespace quarn::pebblewick::test
