/*
 * Steps small physics scenes and checks the state that crystals, cut boxes, cutting volumes and
 * stone boxes are left in. The CrystalFixture base seeds the game generators and adds crystals;
 * two fixtures derived from it also register a resource provider with the shared ResourceManager
 * and take it out again after the test. Most scenes add entities, call step for a number of
 * sixtieths of a second, then read state back from the entity, its body or its node. Crushing and
 * stone density depend on string settings, so the tests that write them set them again before they
 * finish.
 */
#include <cmath>

#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/cuttingvolume.h"
#include "apps/pebblewick/model/nodevolume.h"
#include "apps/pebblewick/model/stonebox.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/texture.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using CrystalTest = CrystalFixture;

TEST_F(CrystalTest, AFrozenCrystalHitByABoxStaysThenResumesItsVelocity)
{
    // Falling in the open, then held while a box drops onto it.
    RefPtr<Crystal> crystal = addCrystal(Vector(0.0f, 20.0f, 0.0f), 1.0f);
    step(20);
    // Twenty steps are a third of a second, so the fall has reached about 3.3 m/s, clear of the 2
    // m/s asserted below. The value is read before the freeze because the stored and the restored
    // velocity are both compared with it.
    const Vector before = crystal->getBody()->linearVelocity();
    ASSERT_LT(before.y, -2.0f);
    crystal->freezeMotion();
    const Vector held = crystal->getStoredPosition();
    addBox(Vector(0.0f, held.y + 1.5f, 0.0f));
    step(60);
    const Vector at = crystal->getBody()->position();
    EXPECT_NEAR(at.y, held.y, 1e-3f);
    EXPECT_NEAR(at.x, held.x, 1e-3f);
    EXPECT_NEAR(crystal->getStoredLinearVelocity().y, before.y, 1e-4f);

    crystal->restoreMotion();
    EXPECT_FALSE(crystal->isFrozen());
    // No step may come between the restore and this check: one step of gravity adds about 0.16
    // m/s, far more than the 1e-4 tolerance.
    EXPECT_NEAR(crystal->getBody()->linearVelocity().y, before.y, 1e-4f) << "the motion resumes";
    step(1);
    EXPECT_LT(crystal->getBody()->position().y, held.y);
}

TEST_F(CrystalTest, AHeavyCrystalCrushesALightOneOnlyAboveCrushVelocity)
{
    // The setting is on before the crystals are added; a crystal added without it carries the dust
    // handler alone, as the next test checks.
    settingsRegistry().setValue("game.performator.active", "1");
    Performator& performator = world->getPerformator();
    performator.setActive(true);
    // The light mass over the heavy one has to fall below this: 1/20 = 0.05 does, 1/5 = 0.2 does
    // not. The crush velocity of 5 lies between the two hit speeds in the table.
    performator.setCrushMassRatio(0.1f);
    performator.setCrushVelocity(5.0f);
    performator.setMaxIslandSize(100);
    const struct {
        float dropHeight;
        float heavyMass;
        bool zeroMasses;
        bool crushed;
    } cases[] = {
        {0.3f, 20.0f, false, false}, // about 2.4 m/s at the hit
        {4.0f, 20.0f, false, true},  // about 8.9 m/s
        {4.0f, 5.0f, false, false},  // fast, but not heavy enough
        {4.0f, 20.0f, true, false},  // fast, but neither is lighter: the ratio is no number
    };
    for (const auto& c : cases) {
        // Bullet reports the normal on the second body of a pair: with the
        // heavy one first it points up from the light one.
        RefPtr<Crystal> heavy =
            addCrystal(Vector(0.0f, 1.5f + c.dropHeight, 0.0f), c.heavyMass, Entity::BO_DYNAMIC, 0.5f, "heavy");
        RefPtr<Crystal> light = addCrystal(Vector(0.0f, 0.5f, 0.0f), 1.0f, Entity::BO_DYNAMIC, 0.5f, "light");
        // 0/0 gives NaN, and an ordered comparison with NaN is false, so the pair cannot pass as
        // below the ratio. Both crystals still enter the world with positive masses.
        if (c.zeroMasses) {
            heavy->setMass(0.0f);
            light->setMass(0.0f);
        }
        addFloor();
        step(90);
        EXPECT_EQ(light->getWorldModel() == nullptr, c.crushed)
            << "drop " << c.dropHeight << ", mass " << c.heavyMass;
        EXPECT_NE(heavy->getWorldModel(), nullptr) << "the heavy one never breaks";
        world->removeAllEntities();
    }
    settingsRegistry().setValue("game.performator.active", "0");
}

TEST_F(CrystalTest, CrushRuleIsOffWithoutTheSettingAndTheDustHandlerAlwaysOn)
{
    RefPtr<Crystal> crystal = addCrystal(Vector(0.0f, 0.5f, 0.0f), 1.0f);
    ASSERT_EQ(crystal->getContactHandlers().size(), 1u);
    EXPECT_EQ(crystal->getContactHandlers()[0].get(), crystal->getDustHandler());
}

TEST_F(CrystalTest, CutBoxIsAFilteredGhostThatLeavesTheBodyMap)
{
    RefPtr<CutBox> box = new CutBox;
    quarn::math::OrientedBox oriented;
    oriented.transform = quarn::math::Matrix::translationMatrix(1.0f, 2.0f, 3.0f);
    box->setBox(oriented); // half lengths 0: a box of no size still gets its ghost
    world->addEntity(box.get());
    quarn::physics::Body* body = box->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getObjectKind(), quarn::physics::Body::OBJECT_GHOST);
    EXPECT_EQ(body->getCollisionGroup(), 64);
    EXPECT_EQ(body->getCollisionMask(), 128);
    EXPECT_EQ(body->getReportMask(), 0);
    EXPECT_NEAR(body->position().z, 3.0f, 1e-5f);
    EXPECT_EQ(world->getEntityByBody(body), box.get());

    RefPtr<Crystal> crystal = addCrystal(Vector(5.0f, 0.5f, 0.0f), 1.0f);
    crystal->setCutBox(box.get());
    EXPECT_EQ(crystal->getCutBox(), box.get());
    // The crystal's own id does belong to an entity in the world, so this covers an id that is
    // found but has the wrong class, not an unknown id.
    crystal->setInternalCutBoxId(crystal->getId());
    EXPECT_EQ(crystal->getCutBox(), nullptr) << "an id of another class is no cut box";

    world->removeEntity(box.get());
    EXPECT_EQ(box->getBody(), nullptr);
    EXPECT_EQ(world->getEntityByBody(body), nullptr);
}

TEST_F(CrystalTest, CuttingVolumeFadesFollowsItsPieceAndLeaves)
{
    // The three values fit 1 - cos(pi * t / 4): 0 at the start, 1 - 0.707 = 0.293 halfway and 1 at
    // two seconds, so the fade starts slowly and speeds up.
    EXPECT_NEAR(CuttingVolume::opacityAt(1.0), 0.293f, 1e-3f);
    EXPECT_NEAR(CuttingVolume::opacityAt(2.0), 1.0f, 1e-6f);
    EXPECT_NEAR(CuttingVolume::opacityAt(0.0), 0.0f, 1e-6f);

    RefPtr<Crystal> piece = addCrystal(Vector(2.0f, 5.0f, 0.0f), 1.0f);
    RefPtr<CuttingVolume> volume = new CuttingVolume;
    volume->setNode(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.5f, "glow").get());
    volume->setCrystal(piece.get());
    world->addEntity(volume.get());
    ASSERT_NE(volume->getShader(), nullptr);
    // One second on (60 steps): opacity about 0.29, node at the piece.
    step(60);
    const auto* blend = volume->getShader()->getAlphaBlendState();
    // The alpha belongs to a moment one STEP past what getLifetime reports, hence the added STEP.
    EXPECT_NEAR(blend->getBlendColor().a, CuttingVolume::opacityAt(volume->getLifetime() + STEP), 1e-4f);
    // The curve climbs about 0.55 per second here, so one step changes it by about 0.009 and the
    // tolerance absorbs a step either way.
    EXPECT_NEAR(blend->getBlendColor().a, 0.293f, 0.02f);
    // Only x is compared: it stays at 2 while the piece falls, whereas y changes with each step.
    // The node was built at x 0, so a match means it was moved.
    EXPECT_NEAR(volume->getNode()->getTranslation().x, piece->getNode()->translationAbsolute().x, 1e-4f);
    EXPECT_EQ(volume->getNode()->getParent(), &stage.root());

    // Its piece leaves: so does the volume on its next update, with its
    // node and its controller.
    world->removeEntity(piece.get());
    step(1);
    EXPECT_EQ(volume->getWorldModel(), nullptr);
    EXPECT_EQ(volume->getNode()->getParent(), nullptr);
    EXPECT_EQ(volume->getPositionController(), nullptr);
    EXPECT_TRUE(piece->getNode()->getControllers().empty() ||
                dynamic_cast<CuttingVolumePositionController*>(piece->getNode()->getControllers().back()) == nullptr);

    // A step longer than its life removes it in that step.
    RefPtr<CuttingVolume> brief = new CuttingVolume;
    brief->setNode(boxNode(Vector(0.0f, 0.0f, 0.0f)).get());
    world->addEntity(brief.get());
    // No crystal is set here, so there is no piece whose leaving could end the volume; 2.5 s is
    // past the 2 s at which the fade is complete.
    brief->update(0.0, 2.5);
    EXPECT_EQ(brief->getWorldModel(), nullptr);
}

// Gives each test a StoneBox at height 10 and two node resources, one with a cube of edge 1 and
// one without a visual. The cube has volume 1, so the cube root of a stone's volume is its scale.
class StoneBoxTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        provider.addResource("stones.test", new NodeResource(boxNode(Vector(0.0f, 0.0f, 0.0f), 0.5f, "stone").get()));
        quarn::objects::NodeRefPtr empty = new quarn::objects::Node;
        provider.addResource("stones.empty", new NodeResource(empty.get()));
        box = new StoneBox;
        box->setResourceId("stones.test");
        box->setPosition(Vector(0.0f, 10.0f, 0.0f, 1.0f));
        world->addEntity(box.get());
    }
    void TearDown() override
    {
        // The manager is shared and was handed the address of a fixture member, so the provider
        // must be unregistered before the fixture is destroyed.
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
        CrystalFixture::TearDown();
    }

    quarn::assets::providers::DefaultResourceProvider provider;
    RefPtr<StoneBox> box;
};

TEST_F(StoneBoxTest, StonesWeighTheirVolumeTimesDensityInsideTheBox)
{
    settingsRegistry().setValue("physics.crystalDensity", "2.5");
    // In the last row the minimum exceeds the maximum; its bounds then only ask that the scale
    // does not go above 1.
    const struct {
        float minScale, maxScale;
        float low, high;
    } cases[] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 0.0f, 1.0f}};
    box->setAabox(quarn::math::AxisAlignedBox(-1.0f, 0.0f, -1.0f, 1.0f, 2.0f, 1.0f));
    for (const auto& c : cases) {
        box->setMinScale(c.minScale);
        box->setMaxScale(c.maxScale);
        RefPtr<Crystal> stone = box->createStone();
        ASSERT_NE(stone, nullptr);
        const float volume = maya::nodeVolume(stone->getNode());
        const float scale = std::cbrt(volume);
        EXPECT_GE(scale, c.low - 1e-3f);
        EXPECT_LE(scale, c.high + 1e-3f);
        // A stone of scale 2 has volume 8 and so mass 8 * 2.5 = 20. The tolerance grows with the
        // volume, which keeps it relative.
        EXPECT_NEAR(stone->getMass(), volume * 2.5f, 1e-3f * volume);
        EXPECT_EQ(stone->getBodyBehavior(), Entity::BO_DYNAMIC);
        ASSERT_NE(stone->getBody(), nullptr);
        const Vector at = stone->getNode()->getTranslation();
        EXPECT_TRUE(at.x >= -1.0f && at.x <= 1.0f && at.y >= 10.0f && at.y <= 12.0f) << at.x << " " << at.y;
        EXPECT_NEAR(stone->getPhysicsSurface()->getLinearDamping(), 0.2f, 1e-6f);
    }
    settingsRegistry().setValue("physics.crystalDensity", "");
}

TEST_F(StoneBoxTest, NoStoneWithoutVisualPositiveScaleOrDensity)
{
    settingsRegistry().setValue("physics.crystalDensity", "2.5");
    box->setResourceId("stones.empty");
    EXPECT_EQ(box->createStone(), nullptr);
    box->setResourceId("stones.test");
    box->setMinScale(0.0f);
    box->setMaxScale(0.0f);
    EXPECT_EQ(box->createStone(), nullptr) << "scale 0";
    box->setMinScale(1.0f);
    box->setMaxScale(1.0f);
    settingsRegistry().setValue("physics.crystalDensity", "");
    const std::size_t before = world->getEntities().size();
    EXPECT_EQ(box->createStone(), nullptr) << "no density, no mass";
    EXPECT_EQ(world->getEntities().size(), before);
}

TEST(NodeVolumeTest, BoxesAndNoNode)
{
    EXPECT_EQ(maya::nodeVolume(nullptr), 0.0f);
    quarn::objects::NodeRefPtr node = boxNode(Vector(3.0f, 0.0f, 0.0f), 1.0f);
    // Half extent 1 means edge 2, hence 2 * 2 * 2 = 8; the offset of 3 along x adds nothing.
    // Doubling the x scale then doubles the volume.
    EXPECT_NEAR(maya::nodeVolume(node.get()), 8.0f, 1e-4f);
    node->setScale(Vector(2.0f, 1.0f, 1.0f));
    EXPECT_NEAR(maya::nodeVolume(node.get()), 16.0f, 1e-4f);
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

class CrystalMaterialTest : public CrystalFixture
{
protected:
    void SetUp() override
    {
        CrystalFixture::SetUp();
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        provider.addResource("textures.cuta", new quarn::graphics::Texture);
        provider.addResource("textures.cutb", new quarn::graphics::Texture);
    }
    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        provider.clear();
        CrystalFixture::TearDown();
    }

    quarn::assets::providers::DefaultResourceProvider provider;
};

TEST_F(CrystalMaterialTest, CutMaterialIsBuiltOnceSharedByCopiesAndDroppedWithItsTexture)
{
    RefPtr<Crystal> crystal = new Crystal;
    crystal->setCuttingEdgeTexture("textures.cuta");
    // Holding a reference keeps this material alive, so a later material cannot reuse its address
    // and the inequality check below stays meaningful.
    const quarn::graphics::MaterialRefPtr first = crystal->getCutMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(crystal->getCutMaterial(), first);
    RefPtr<Crystal> copy = static_cast<Crystal*>(crystal->clone());
    EXPECT_EQ(copy->getCutMaterial(), first) << "copies share it";
    copy->setCuttingEdgeTexture("textures.cutb");
    EXPECT_NE(copy->getCutMaterial(), first);
    EXPECT_EQ(crystal->getCutMaterial(), first) << "until one changes its texture";

    // Setting an unknown name does not throw; the exception comes only when the material is asked
    // for.
    copy->setCuttingEdgeTexture("textures/no such file.png");
    EXPECT_THROW(copy->getCutMaterial(), quarn::core::Exception);
}

TEST_F(CrystalTest, GroupsHideAndFallTogether)
{
    addFloor();
    RefPtr<Crystal> a = addCrystal(Vector(0.0f, 3.0f, 0.0f), 1.0f, Entity::BO_STATIC, 0.5f, "a");
    RefPtr<Crystal> b = addCrystal(Vector(3.0f, 3.0f, 0.0f), 1.0f, Entity::BO_STATIC, 0.5f, "b");
    RefPtr<Crystal> other = addCrystal(Vector(6.0f, 3.0f, 0.0f), 1.0f, Entity::BO_STATIC, 0.5f, "other");
    a->setGroupId(3);
    b->setGroupId(3);
    other->setGroupId(4);
    EXPECT_EQ(Crystal::collectGroup(3).size(), 2u);
    EXPECT_TRUE(Crystal::collectGroup(9).empty());

    Crystal::setHiddenToGroup(3, true);
    EXPECT_TRUE(a->isHidden() && a->getNode()->isHidden() && b->isHidden());
    EXPECT_FALSE(other->isHidden());
    Crystal::setHiddenToGroup(3, false);

    Crystal::activateGroup(3);
    // Half a second of free fall covers about 1.2 m, so the crystals are near height 1.8, below
    // the 2.5 asked for and still above the floor.
    step(30);
    EXPECT_EQ(a->getBodyBehavior(), Entity::BO_DYNAMIC);
    EXPECT_LT(a->getNode()->getTranslation().y, 2.5f) << "it falls";
    EXPECT_NEAR(other->getNode()->getTranslation().y, 3.0f, 1e-4f);
    EXPECT_EQ(world->getPerformator().getDynamicCrystals().size(), 2u);
}

} // namespace
} // namespace quarn::pebblewick::test
