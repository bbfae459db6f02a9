/*
 * Feeds hand-made attribute maps and box nodes straight to the entity builders and checks the
 * entities that land in the fixture's world. Most tests run build(), which hands the map, the node
 * and optional conversions to the builder, and then last(), which reads the newest entity of a
 * type back from the world. Entities stay in that world for the rest of a test, so later checks
 * must tell a new one from those before it. Ropes add a dependence on order: a rope whose anchor
 * is absent waits in its builder until an entity of that name is added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/dottie/dottiespawn.h"
#include "apps/pebblewick/maya/mayabuilders.h"
#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/item.h"
#include "apps/pebblewick/model/rope.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/tape.h"
#include "apps/pebblewick/model/waypoint.h"
#include "quarn/core/exception.h"
#include "quarn/modules/maya/mayaattribute.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "tests/apps/pebblewick/maya/mayatestsupport.h"

namespace quarn::pebblewick::maya::test {
namespace {

using quarn::math::Vector;
using quarn::objects::NodeRefPtr;

class MayaBuilderTest : public MayaWorldFixture
{
protected:
    // The entity the builder added last, of the type.
    template <class T> T* last()
    {
        // The cast is unchecked and relies on the list for T::IDENTIFIER holding T objects. An
        // empty list gives null, which some tests use to show that nothing was built.
        const auto& list = world->getEntitiesOfType(T::IDENTIFIER);
        return list.empty() ? nullptr : static_cast<T*>(&*list.back());
    }
    // Callers pass boxNode(...).get() from a temporary reference. That reference lasts until the
    // end of the calling statement, so the node outlives this call, but afterwards it lives on
    // only if something else holds it. Only the proxy test passes conversions.
    void build(EntityBuilder& builder, const Attributes& attributes, quarn::objects::Node* node,
               const quarn::maya::MayaConversion* conversions = nullptr)
    {
        builder.buildEntity(conversions, world, attributes.map, node);
    }
};

TEST(AttributeReaders, MissingGivesTheDefaultAndAnotherKindThrows)
{
    Attributes a;
    a.text("name", "rock").flag("dynamic", true).integer("id", 7).number("mass", 2.5);
    EXPECT_EQ(getStringAttribute(a.map, "name", "x"), "rock");
    EXPECT_EQ(getStringAttribute(a.map, "missing", "x"), "x");
    EXPECT_TRUE(getBoolAttribute(a.map, "dynamic", false));
    EXPECT_EQ(getLongAttribute(a.map, "id", 0), 7);
    EXPECT_DOUBLE_EQ(getDoubleAttribute(a.map, "mass", 0.0), 2.5);
    // The kind must match exactly: even the integer 7 is not widened to a double.
    EXPECT_THROW(getDoubleAttribute(a.map, "id", 0.0), quarn::maya::WrongAttributeTypeException);
    EXPECT_THROW(getStringAttribute(a.map, "dynamic", ""), quarn::maya::WrongAttributeTypeException);
    // The id of any kind reads as its text.
    EXPECT_EQ(getIdAttribute(a.map, "none"), "7");
    EXPECT_EQ(getIdAttribute(Attributes().map, "none"), "none");
}

TEST_F(MayaBuilderTest, StaticalTextsFollowItsBodyAndAnEmptyMaterialIsTheHatch)
{
    StaticalBuilder builder;
    Attributes still;
    // The attribute is present but empty, so a default for a missing attribute would not be enough
    // to reach the hatch.
    still.text("material", "");
    build(builder, still, boxNode(Vector(0, 0, 0)).get());
    Statical* a = last<Statical>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getMaterialName(), "materials.hatch");
    EXPECT_EQ(a->getBodyBehavior(), Entity::BO_STATIC);
    EXPECT_EQ(std::vector<std::string>({a->getCantCutText(), a->getCantRocketizeText(), a->getCantPullText()}),
              std::vector<std::string>({"Can't cut this!", "Can't rocketize this!", "Can't pull this!"}));
    EXPECT_EQ(a->getName(), "box");

    Attributes moving;
    moving.flag("dynamic", true).text("name", "rolling");
    build(builder, moving, boxNode(Vector(3, 0, 0)).get());
    Statical* b = last<Statical>();
    // Compared with the first statical and not with null, because last() would return that one
    // again if this build had made nothing.
    ASSERT_NE(b, a);
    EXPECT_EQ(b->getBodyBehavior(), Entity::BO_DYNAMIC);
    EXPECT_EQ(b->getCantCutText(), "Can't cut this!");
    // Only the cut text survives on a dynamic body, where the static one above had all three.
    EXPECT_EQ(b->getCantRocketizeText(), "");
    EXPECT_EQ(b->getCantPullText(), "");
    EXPECT_EQ(b->getName(), "rolling");
    // The name attribute must also rename the node, which was not made under this name.
    EXPECT_EQ(b->getNode()->getName(), "rolling");
    EXPECT_EQ(b->getNode()->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);

    // Nothing for an empty node.
    const std::size_t count = world->getEntities().size();
    // The total count is compared because last() would still find the rolling statical, whether or
    // not this build added something.
    build(builder, Attributes(), NodeRefPtr(new quarn::objects::Node()).get());
    EXPECT_EQ(world->getEntities().size(), count);
}

TEST_F(MayaBuilderTest, ColliderNamesAreLowerCaseAndABoxMovesTheOriginToTheCentre)
{
    StaticalBuilder builder;
    // Vertices from 2 to 4 on x about a node at the origin: the centre is 3.
    NodeRefPtr node = boxNode(Vector(0, 0, 0));
    node->setTranslation(Vector(3, 0, 0));
    Attributes cube;
    cube.text("collider", "cube");
    build(builder, cube, node.get());
    Statical* built = last<Statical>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getCollider(), Entity::CO_BOX);
    EXPECT_FLOAT_EQ(built->getNode()->getTranslation().x, 3.0f);

    // "Cube" differs from the accepted "cube" only in its capital, so its rejection shows that
    // collider names are matched case by case.
    for (const char* invalid : {"Cube", "Box", "capsule"}) {
        Attributes bad;
        bad.text("collider", invalid);
        // Caught by hand because the message matters too: it quotes the name as the attribute gave
        // it, such as 'Cube'.
        try {
            build(builder, bad, boxNode(Vector(0, 0, 0)).get());
            // Reached only if nothing was thrown. It does not end the test, so the remaining names
            // are still tried.
            ADD_FAILURE() << invalid;
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), std::string("Invalid collider type '") + invalid + "'");
        }
    }
}

TEST_F(MayaBuilderTest, AProxyInAnyCaseIsNotBuiltAndBecomesTheColliderOfItsNamesake)
{
    quarn::maya::MayaConversion conversions;
    NodeRefPtr rock = boxNode(Vector(0, 0, 0), 0.5f, "rock");
    NodeRefPtr proxy = boxNode(Vector(0, 0, 0), 0.25f, "rockPROXY");
    NodeRefPtr other = boxNode(Vector(0, 0, 0), 0.25f, "stoneProxy");
    // The unrelated stoneProxy goes first, so a search that took the first proxy it met, without
    // comparing names, would fail below.
    for (const NodeRefPtr& node : {other, proxy, rock}) {
        conversions.converted.emplace_back(new quarn::maya::ConvertedNode);
        conversions.converted.back()->sceneNode = node;
    }
    StaticalBuilder builder;
    build(builder, Attributes(), proxy.get(), &conversions);
    EXPECT_EQ(last<Statical>(), nullptr);
    build(builder, Attributes(), rock.get(), &conversions);
    Statical* built = last<Statical>();
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->getColliderProxy(), nullptr);
    // The collider is a node of its own, with the proxy's name, that shares the proxy's visual
    // object.
    EXPECT_NE(built->getColliderProxy(), proxy.get());
    EXPECT_EQ(built->getColliderProxy()->getName(), "rockPROXY");
    EXPECT_EQ(built->getColliderProxy()->getVisual(), proxy->getVisual());
}

TEST_F(MayaBuilderTest, ItemsAndTapesCarryTheirOwnTextsAndPosition)
{
    ItemBuilder items;
    Attributes a;
    // Only the pull text is overridden; the cut and rocketize texts must keep the item's defaults.
    a.text("name", "key").text("id", "gate").text("cantpulltext", "No");
    build(items, a, boxNode(Vector(1, 2, 3)).get());
    Item* item = last<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getCantCutText(), "Can't cut this useful item!");
    EXPECT_EQ(item->getCantRocketizeText(), "Can't rocketize this useful item!");
    EXPECT_EQ(item->getCantPullText(), "No");
    EXPECT_EQ(item->getItemIcon(), "key");
    EXPECT_EQ(item->getIdString(), "gate");
    EXPECT_TRUE(item->isPoi());
    EXPECT_EQ(item->getInitialPosition().y, 2.0f);

    TapeBuilder tapes;
    build(tapes, Attributes(), boxNode(Vector(0, 0, 0), 0.5f, "tape1").get());
    Tape* tape = last<Tape>();
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(tape->getCantCutText(), "Can't cut this nice tape!");
    // Without an id attribute the id falls back to the tape's name, whereas the item above had its
    // own id, "gate".
    EXPECT_EQ(tape->getIdString(), tape->getName());
}

TEST_F(MayaBuilderTest, TriggerScriptsParametersAndTheCutsceneCheck)
{
    TriggerBuilder builder;
    Attributes a;
    // color comes out ahead of Type in the parameters though it is added after it, so their order
    // is not that of these calls. script and event are used by the trigger itself and are left
    // out.
    a.text("script", "Doors").text("Type", "trigger").text("color", "red").text("event", "leave");
    build(builder, a, boxNode(Vector(0, 0, 0), 0.5f, "door").get());
    ScriptTrigger* trigger = last<ScriptTrigger>();
    ASSERT_NE(trigger, nullptr);
    // "Doors" is put in lower case and then gets the ending: "doors.lua".
    EXPECT_EQ(trigger->getEntityScript(), "doors.lua");
    EXPECT_EQ(trigger->getEvent(), "leave");
    // In map order; "Type" as written is no own name of the trigger.
    EXPECT_EQ(trigger->getParameters(), std::vector<std::string>({"red", "trigger"}));
    // The trigger keeps its node but no visual, so the box is not drawn.
    EXPECT_EQ(trigger->getNode()->getVisual(), nullptr);

    Attributes own;
    // In lower case "type" is one of the trigger's own names, so no parameter is left. The script
    // already contains ".lua" and gets nothing appended, even though it ends in ".old".
    own.text("type", "trigger").text("script", "a.lua.old");
    build(builder, own, boxNode(Vector(0, 0, 0)).get());
    EXPECT_TRUE(last<ScriptTrigger>()->getParameters().empty());
    EXPECT_EQ(last<ScriptTrigger>()->getEntityScript(), "a.lua.old");

    struct Case
    {
        const char* script;
        const char* id;
        const char* message;
    };
    // The two spellings of the script must both reach the cutscene check. An empty id has its own
    // message, while "Intro" is put in lower case and looked up as "cutscenes.intro".
    for (const Case& c : {Case{"TriggerCutscene", "", "Empty cutscene identifier"},
                          Case{"triggercutscene.lua", "Intro", "Missing cutscene script cutscenes.intro"}}) {
        Attributes cut;
        cut.text("script", c.script).text("id", c.id);
        try {
            build(builder, cut, boxNode(Vector(0, 0, 0)).get());
            ADD_FAILURE() << c.script;
        } catch (const quarn::core::Exception& error) {
            EXPECT_EQ(error.getMessage(), c.message);
        }
    }
}

TEST_F(MayaBuilderTest, WaypointsDefaultToTheDyingScript)
{
    WaypointBuilder builder;
    build(builder, Attributes(), boxNode(Vector(0, 0, 0)).get());
    const auto& list = world->getEntitiesOfType(Waypoint::IDENTIFIER);
    // Stops the test before list[0] is read from an empty list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getEntityScript(), "triggerdottiedie.lua");
}

TEST_F(MayaBuilderTest, CloudsAndSpawnPointsTakeTheirDefaultsAndHoldCountsWithinLimits)
{
    CloudBuilder clouds;
    Attributes negative;
    // The single number goes to x and z alike, sign included, and leaves y at zero: -4 gives (-4,
    // 0, -4).
    negative.number("velocity", -4.0);
    build(clouds, negative, boxNode(Vector(0, 0, 0)).get());
    Cloud* cloud = last<Cloud>();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getDensity(), 500);
    EXPECT_EQ(cloud->getLinearVelocity().x, -4.0f);
    EXPECT_EQ(cloud->getLinearVelocity().y, 0.0f);
    EXPECT_EQ(cloud->getLinearVelocity().z, -4.0f);

    DottieSpawnBuilder spawns;
    build(spawns, Attributes(), boxNode(Vector(0, 0, 0)).get());
    EXPECT_FLOAT_EQ(last<dottie::DottieSpawn>()->getSpawnInterval(), 5.0f);

    LogCapture log;
    Attributes dense;
    // Still fits a signed 32-bit integer, whose largest value is 2147483647, so it is the limit
    // that lowers it and not an overflow.
    dense.integer("density", 2000000000);
    build(clouds, dense, boxNode(Vector(0, 0, 0), 0.5f, "fog").get());
    EXPECT_EQ(last<Cloud>()->getDensity(), MAX_CLOUD_DENSITY);
    Attributes sparse;
    sparse.integer("density", -3);
    build(clouds, sparse, boxNode(Vector(0, 0, 0)).get());
    EXPECT_EQ(last<Cloud>()->getDensity(), 0);
    Attributes never;
    // Zero is raised to the smallest interval, not replaced by the default of 5 that a missing
    // attribute gives.
    never.number("spawninterval", 0.0);
    build(spawns, never, boxNode(Vector(0, 0, 0), 0.5f, "nest").get());
    EXPECT_FLOAT_EQ(last<dottie::DottieSpawn>()->getSpawnInterval(), float(MIN_SPAWN_INTERVAL));
    // No name attribute is set, so 'fog' in the warning is the node's name.
    EXPECT_TRUE(log.contains("ZZZZ: 'fog' has density 2000000000, using 100000")) << log.text();
    EXPECT_TRUE(log.contains("ZZZZ: 'nest' has spawninterval 0")) << log.text();
}

TEST(NodeHeading, TurnsTowardMinusXArePositive)
{
    using quarn::math::Quaternion;
    // The fourth component is 0 because these are directions, not points.
    const Vector z(0, 0, 1, 0);
    NodeRefPtr node = new quarn::objects::Node();
    // By the right-hand rule, turning z onto +x is a quarter turn of +90 degrees about y. The
    // heading counts the other way, hence minus half pi.
    node->setRotation(Quaternion::quaternionFromVectors(z, Vector(1, 0, 0, 0)));
    EXPECT_NEAR(nodeHeading(node.get()), -1.5707963f, 1e-5f);
    node->setRotation(Quaternion::quaternionFromVectors(z, Vector(-1, 0, 0, 0)));
    EXPECT_NEAR(nodeHeading(node.get()), 1.5707963f, 1e-5f);
    node->setRotation(Quaternion::IDENTITY);
    EXPECT_NEAR(nodeHeading(node.get()), 0.0f, 1e-5f);
}

// Ropes hang between named entities; the anchors are plain statics.
class RopeBuilderTest : public MayaBuilderTest
{
protected:
    void addAnchor(const std::string& name, const Vector& at)
    {
        StaticalBuilder statics;
        // With no attributes the statical takes its name from the node, and that is the name a
        // rope's anchor1 or anchor2 must match.
        build(statics, Attributes(), boxNode(at, 0.5f, name).get());
    }
    Attributes rope(const std::string& a1, const std::string& a2, std::int32_t segments = 5)
    {
        Attributes a;
        // The anchors are given by name only, so they need not exist yet when the rope is built.
        a.text("anchor1", a1).text("anchor2", a2).integer("segments", segments);
        return a;
    }
    NodeRefPtr ropeNode(const std::string& name)
    {
        NodeRefPtr node = boxNode(Vector(0, 5, 0), 0.5f, name);
        return node;
    }
};

TEST_F(RopeBuilderTest, WithBothAnchorsItIsBuiltAtOnceAndWaitsOtherwise)
{
    quarn::core::RefPtr<RopeBuilder> held(new RopeBuilder());
    RopeBuilder& builder = *held;
    addAnchor("top", Vector(0, 10, 0));
    addAnchor("bottom", Vector(0, 0, 0));
    build(builder, rope("top", "bottom"), ropeNode("r1").get());
    Rope* first = last<Rope>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "r1");
    EXPECT_EQ(first->getEntity1()->getName(), "top");

    {
        // The map dies with this block, before the anchor arrives, so the waiting build must keep
        // its own copy. The 7 checked later differs from the default 5 to prove it.
        Attributes waiting = rope("top", "late", 7);
        build(builder, waiting, ropeNode("r2").get());
    }
    EXPECT_EQ(last<Rope>(), first);
    ASSERT_EQ(builder.getWaiting().size(), 1u);
    // The waiting rope is built inside this call, as the new entity enters the world.
    addAnchor("late", Vector(4, 0, 0));
    Rope* second = last<Rope>();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->getName(), "r2");
    EXPECT_EQ(second->getSegments(), 7);
    EXPECT_EQ(second->getEntity2()->getName(), "late");
    // A finished build stays in the list marked as done, and dropWaiting() counts only unfinished
    // ones, hence the 0.
    EXPECT_TRUE(builder.getWaiting()[0]->isDone());
    EXPECT_EQ(builder.dropWaiting(), 0u);
}

TEST_F(RopeBuilderTest, ABuildWhoseAnchorNeverCameIsDroppedWithAWarning)
{
    quarn::core::RefPtr<RopeBuilder> held(new RopeBuilder());
    RopeBuilder& builder = *held;
    addAnchor("top", Vector(0, 10, 0));
    // Taken before the build, because a waiting rope adds one listener to the world and dropping
    // it must bring the count back to this.
    const std::size_t listeners = world->getListeners().size();
    build(builder, rope("top", "nowhere"), ropeNode("dangling").get());
    EXPECT_EQ(world->getListeners().size(), listeners + 1);
    LogCapture log;
    EXPECT_EQ(builder.dropWaiting(), 1u);
    EXPECT_EQ(world->getListeners().size(), listeners);
    EXPECT_TRUE(log.contains("ZZZZ: Rope 'dangling' not built: no entity 'nowhere'")) << log.text();
    // An entity of that name later builds nothing.
    addAnchor("nowhere", Vector(0, 0, 0));
    EXPECT_EQ(last<Rope>(), nullptr);
}

TEST_F(RopeBuilderTest, SegmentCountsAreHeldWithinLimits)
{
    quarn::core::RefPtr<RopeBuilder> held(new RopeBuilder());
    RopeBuilder& builder = *held;
    addAnchor("a", Vector(0, 10, 0));
    addAnchor("b", Vector(0, 0, 0));
    LogCapture log;
    // Both anchors already exist, so each rope is built at once and last() returns it.
    build(builder, rope("a", "b", 1000000), ropeNode("long").get());
    EXPECT_EQ(last<Rope>()->getSegments(), MAX_ROPE_SEGMENTS);
    build(builder, rope("a", "b", -1), ropeNode("short").get());
    EXPECT_EQ(last<Rope>()->getSegments(), MIN_ROPE_SEGMENTS);
    EXPECT_TRUE(log.contains("ZZZZ: 'long' has segments 1000000")) << log.text();
}

} // namespace
} // namespace quarn::pebblewick::maya::test
