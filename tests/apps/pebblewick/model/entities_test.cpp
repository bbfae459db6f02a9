// The small entity classes: script and generic entities, statical pieces,
// shadow ghosts and cutscene cameras.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/genericentity.h"
#include "apps/pebblewick/model/scriptentity.h"
#include "apps/pebblewick/model/shadowghostobject.h"
#include "apps/pebblewick/model/statical.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/controller.h"
#include "quarn/physics/rigidbodycontroller.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

// Does nothing when evaluated. It serves as a controller that is not a RigidBodyController, so a
// test can see which of the two kinds a clone takes over.
class SpinController : public quarn::core::Controller
{
public:
    void evaluate(double, double) override {}
    Controller* clone() const override { return new SpinController(*this); }
};

class ScriptEntityTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the script provider and torn down after it, so the
        // world exists for as long as the provider is registered.
        WorldFixture::SetUp();
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        m_assets->addBuffer("counter.lua", SCRIPT, std::uint32_t(std::char_traits<char>::length(SCRIPT)));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
    }
    void TearDown() override
    {
        // The asset manager is a single shared instance. A provider left registered would still
        // offer counter.lua to tests that run later in the same process.
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
        WorldFixture::TearDown();
    }

    // Reads the running total by calling into the entity's own script. The script must have been
    // loaded by entering a world, as an entity that has not entered one can have a null script.
    static double count(ScriptEntity& entity)
    {
        return entity.getScript()->call("count", {}).getValue<double>();
    }

    // The first line keeps an existing total, so running the whole text again does not reset it.
    // "remove" takes off twice its argument, which tells its effect apart from simply undoing
    // "apply": 5 - 2 * 5 = -5, while a total that had been reset would give -10.
    static constexpr const char* SCRIPT = "total = total or 0\n"
                                          "function apply(n) total = total + n end\n"
                                          "function remove(n) total = total - 2 * n end\n"
                                          "function count() return total end\n";
    RefPtr<quarn::assets::providers::VirtualAssetProvider> m_assets;
};

TEST_F(ScriptEntityTest, ScriptsApplyAndRemove)
{
    // The value list becomes the arguments of the script functions, so n is 5 in both "apply" and
    // "remove".
    RefPtr<ScriptEntity> entity = new ScriptEntity("counter.lua", {quarn::reflect::Value(5.0)});
    ASSERT_TRUE(world->addEntity(entity.get()));
    EXPECT_EQ(count(*entity), 5.0);
    world->removeEntity(entity.get());
    // "remove" runs on the script run once more, which keeps its total.
    EXPECT_EQ(count(*entity), -5.0);

    RefPtr<ScriptEntity> missing = new ScriptEntity("nowhere.lua", {});
    EXPECT_FALSE(world->addEntity(missing.get()));
    EXPECT_EQ(missing->getWorldModel(), nullptr);
}

TEST_F(ScriptEntityTest, ALifeTimeRunsOutBelowZero)
{
    struct Case
    {
        double lifeTime;
        double step;
        int removedAt; // 0: never
    };
    // By 0.6, a life of 2.0 has 0.2 left after three updates and is at -0.4 after the fourth,
    // which removes the entity. By 0.5 it lands on exactly 0 at the fourth update, and the entity
    // is expected to stay through the later ones too. A negative life time is expected never to
    // run out.
    const Case cases[] = {{2.0, 0.6, 4}, {2.0, 0.5, 0}, {-1.0, 0.5, 0}};
    for (const Case& c : cases) {
        RefPtr<ScriptEntity> entity = new ScriptEntity("counter.lua", {quarn::reflect::Value(1.0)});
        entity->setLifeTime(c.lifeTime);
        world->addEntity(entity.get());
        int removedAt = 0;
        for (int update = 1; update <= 8 && !removedAt; ++update) {
            entity->update(0.0, c.step);
            if (!entity->getWorldModel())
                removedAt = update;
        }
        EXPECT_EQ(removedAt, c.removedAt) << c.lifeTime << " by " << c.step;
        // In the first case the entity has already left by itself, so this also covers removing
        // one that is no longer in the world.
        world->removeEntity(entity.get());
    }
    // The original is a temporary that is gone after this statement, so the copy needs a script
    // name of its own. The script itself is not carried over.
    RefPtr<ScriptEntity> copy = static_cast<ScriptEntity*>(ScriptEntity("counter.lua", {}).clone());
    EXPECT_EQ(copy->getScriptName(), "counter.lua");
    EXPECT_EQ(copy->getScript(), nullptr);
}

TEST(GenericEntityTest, TheTypeIsTheIdentifier)
{
    struct Case
    {
        const char* type;
        const char* stored;
        bool warned;
    };
    // The refused types are one that starts with a digit, one of 13 characters and an empty one.
    // Each is stored as "invalid" rather than cut short or left as it was.
    const Case cases[] = {
        {"rocket", "rocket", false},
        {"2rocket", "invalid", true},
        {"thirteenchars", "invalid", true},
        {"", "invalid", true},
    };
    for (const Case& c : cases) {
        quarn::test::LogCapture log;
        RefPtr<GenericEntity> entity = new GenericEntity;
        entity->setType(c.type);
        EXPECT_EQ(entity->getType(), c.stored) << c.type;
        EXPECT_EQ(entity->identifier(), quarn::core::Identifier(c.stored)) << c.type;
        EXPECT_EQ(log.contains(std::string(c.type) + " isnt a valid identifier"), c.warned) << c.type;
        EXPECT_EQ(RefPtr<Entity>(entity->clone())->identifier(), entity->identifier());
    }
}

class StaticalTest : public WorldFixture
{
};

TEST_F(StaticalTest, ClonesBuildANodeWithoutRigidBodyControllers)
{
    RefPtr<Statical> piece = new Statical;
    // Name, place, rotation, scale and shadow mode are all set to particular values, so a property
    // that the clone forgets shows up as a difference below.
    quarn::objects::NodeRefPtr node = boxNode(Vector(1, 2, 3), 0.5f, "pillar");
    node->setRotation(quarn::math::Quaternion(Vector(0, 1, 0), 0.5f));
    node->setScale(Vector(2, 2, 2));
    node->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    node->addController(RefPtr<quarn::physics::RigidBodyController>(new quarn::physics::RigidBodyController).get());
    RefPtr<SpinController> spin = new SpinController;
    node->addController(spin.get());
    piece->setNode(node.get());

    RefPtr<Statical> copy = static_cast<Statical*>(piece->clone());
    quarn::objects::Node* made = copy->getNode();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, node.get());
    EXPECT_EQ(made->getName(), "pillar");
    // The node is new but the visual is the same object, so a change to the visual shows on both
    // pieces.
    EXPECT_EQ(made->getVisual(), node->getVisual());
    EXPECT_EQ(made->getTranslation().z, 3.0f);
    EXPECT_EQ(made->getRotation().y, node->getRotation().y);
    EXPECT_EQ(made->getScale().x, 2.0f);
    EXPECT_EQ(made->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);
    // The source node has two controllers. The one for the rigid body is left out, as it belongs
    // to the original's body, and the other is cloned instead of shared.
    ASSERT_EQ(made->getControllers().size(), 1u);
    EXPECT_NE(dynamic_cast<SpinController*>(made->getControllers()[0]), nullptr);
    EXPECT_NE(made->getControllers()[0], spin.get());

    EXPECT_EQ(RefPtr<Entity>(Statical().clone())->getNode(), nullptr);
}

TEST_F(StaticalTest, PiecesHangUnderTheirParentNode)
{
    quarn::objects::NodeRefPtr parent = new quarn::objects::Node;
    RefPtr<Statical> hung = new Statical;
    hung->setNode(boxNode(Vector()).get());
    // The parent is given before the piece enters the world, since entering is what hangs the
    // node; without a parent the node goes under the stage root.
    hung->setParentNode(parent.get());
    RefPtr<Statical> plain = new Statical;
    plain->setNode(boxNode(Vector()).get());
    world->addEntity(hung.get());
    world->addEntity(plain.get());
    EXPECT_EQ(hung->getNode()->getParent(), parent.get());
    EXPECT_EQ(plain->getNode()->getParent(), &stage.root());

    quarn::test::LogCapture log;
    RefPtr<Statical> bare = new Statical;
    bare->setNode(new quarn::objects::Node);
    bare->getNode()->setName("bare");
    // A missing visual costs a warning but does not keep the piece out of the world.
    EXPECT_TRUE(world->addEntity(bare.get()));
    EXPECT_TRUE(log.contains("bare has no visual!"));
}

TEST_F(StaticalTest, ShadowGhostsAreHiddenCastersWithoutBodies)
{
    RefPtr<ShadowGhostObject> ghost = new ShadowGhostObject;
    quarn::objects::NodeRefPtr node = boxNode(Vector(), 0.5f, "ghost");
    quarn::objects::NodeRefPtr child = boxNode(Vector(), 0.2f, "child");
    quarn::objects::NodeRefPtr grandchild = boxNode(Vector(), 0.1f, "grandchild");
    // Three levels are needed to show that hiding goes down the whole tree and does not stop at
    // the direct children.
    child->addChild(grandchild.get());
    node->addChild(child.get());
    ghost->setNode(node.get());
    // A static body is asked for on purpose: the ghost must still end up without one after it
    // enters.
    ghost->setBodyBehavior(Entity::BO_STATIC);
    EXPECT_EQ(ghost->getResetBehavior(), Entity::RB_KEEP);
    EXPECT_EQ(ghost->getActivationBehaviour(), Entity::AB_NEVER);
    EXPECT_EQ(ghost->getUpdateBehaviour(), Entity::UB_NOUPDATES);

    world->addEntity(ghost.get());
    EXPECT_TRUE(node->isHidden());
    EXPECT_TRUE(child->isHidden());
    EXPECT_TRUE(grandchild->isHidden());
    EXPECT_EQ(node->getShadowMode(), quarn::objects::Node::SHADOW_CASTER_HIDDEN);
    EXPECT_EQ(ghost->getBody(), nullptr);
    EXPECT_EQ(node->getParent(), &stage.root());
    // A ghost counts as a Statical both for the cast and for the world's lookup by type, so code
    // that walks the staticals meets ghosts as well.
    EXPECT_EQ(Entity::entityCast<Statical>(ghost.get()), ghost.get());
    EXPECT_EQ(world->getEntitiesOfType(Statical::IDENTIFIER).size(), 1u);
    world->removeEntity(ghost.get());
    EXPECT_EQ(node->getParent(), nullptr);

    // The warning looks at the ghost's own node, not at the visuals below.
    quarn::test::LogCapture log;
    RefPtr<ShadowGhostObject> group = new ShadowGhostObject;
    group->setNode(new quarn::objects::Node);
    group->getNode()->setName("group");
    group->getNode()->addChild(boxNode(Vector(), 0.2f, "part").get());
    world->addEntity(group.get());
    EXPECT_TRUE(log.contains("group has no visual!"));
}

TEST_F(StaticalTest, CutsceneCamerasHangInTheLevelScene)
{
    RefPtr<CutSceneCamera> empty = new CutSceneCamera;
    // A camera entity without a camera may enter and leave, and hangs nothing in the level scene.
    EXPECT_TRUE(world->addEntity(empty.get()));
    world->removeEntity(empty.get());
    EXPECT_EQ(stage.levelScene().getChildren().size(), 0u);

    RefPtr<CutSceneCamera> placed = new CutSceneCamera;
    quarn::objects::NodeRefPtr camera = new quarn::objects::Camera;
    placed->setCamera(camera.get());
    world->addEntity(placed.get());
    EXPECT_EQ(camera->getParent(), &stage.levelScene());
    RefPtr<CutSceneCamera> copy = static_cast<CutSceneCamera*>(placed->clone());
    // Unlike a Statical, whose clone builds a new node, the copy refers to the same camera node as
    // the original.
    EXPECT_EQ(copy->getCamera(), camera.get());
    world->removeEntity(placed.get());
    EXPECT_EQ(camera->getParent(), nullptr);
}

} // namespace
} // namespace quarn::pebblewick::test
