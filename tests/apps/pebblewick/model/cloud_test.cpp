// Clouds and particle-system entities: the engine particle systems they set
// up, drawn by nodes that the particle scripts of a scratch folder prepare.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "apps/pebblewick/model/cloud.h"
#include "apps/pebblewick/model/particlesystem.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/physics/particlesystem/triangleemitter.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::test {
namespace {

namespace engine = quarn::physics::particlesystem;

// The engine system a particle node draws.
engine::ParticleSystem* drawnSystem(quarn::objects::Node* node)
{
    // Follows node, visual, crowd and controller down to the system. A null node or a link of
    // another type gives null, so callers can pass the result of particleNode unchecked and assert
    // once on the system.
    auto* crowd = node ? dynamic_cast<quarn::visuals::QuadSpriteCrowd*>(node->getVisual()) : nullptr;
    auto* controller = crowd ? dynamic_cast<engine::ParticleCrowdController*>(crowd->getController()) : nullptr;
    return controller ? controller->getSystem() : nullptr;
}

// Gives each test a fresh scratch folder of particle scripts, a file provider that reads it and a
// resource provider that maps script keys to its files. The scripts must be registered before an
// entity enters a world, as its particle node is prepared by them.
class ParticleEntityTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        m_directory = quarn::test::freshScratchDirectory("particleentities");
        quarn::test::writeFile(m_directory / "pebblewick.lua", "");
        // The cloud's script does nothing, so the values read in the cloud tests come from the
        // entity itself. The one for sparks sets a lifetime of 7, by which a test can tell that it
        // ran.
        quarn::test::writeFile(m_directory / "cloud.lua", "function init(system, crowd, level) end\n");
        quarn::test::writeFile(m_directory / "sparks.lua",
                               "function init(system, crowd, level) system.lifetime = 7.0 end\n");
        m_files = new quarn::assets::providers::FileSystemProvider(m_directory.string());
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_files);
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
        addScript(Cloud::SCRIPT, "cloud.lua");
        addScript("scripts.particles.sparks", "sparks.lua");
    }
    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        // Released after the script resources are cleared and while the file provider is still
        // registered, so the next test does not start with this one's script state.
        LuaScriptResource::releaseSharedState();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_files.get());
        WorldFixture::TearDown();
    }
    void addScript(const std::string& key, const std::string& file)
    {
        RefPtr<LuaFunctionResource> resource(new LuaFunctionResource(file));
        m_resources.addResource(key, resource.get());
    }

    // A cloud over a flat square 8 wide at height 3.
    RefPtr<Cloud> makeCloud()
    {
        RefPtr<Cloud> cloud = new Cloud;
        // The mesh reaches 4 to each side of its centre, the bound the particle positions are
        // checked against. The fixture keeps a reference, so the surface lives as long as the
        // test.
        m_surface = quarn::bullet::test::floorMesh(4.0f, 2);
        cloud->setVisual(m_surface.get());
        return cloud;
    }

    // The particle node under the cloud's carrier node.
    static quarn::objects::Node* particleNode(Cloud& cloud)
    {
        quarn::objects::Node* carrier = cloud.getCloudNode();
        // Gives null unless the carrier has exactly one child, so a missing or a doubled particle
        // node fails the caller's assertion on the system.
        return carrier && carrier->getChildren().size() == 1 ? carrier->getChildren().front().get() : nullptr;
    }

    std::filesystem::path m_directory;
    quarn::assets::AssetProviderRefPtr m_files;
    quarn::assets::providers::DefaultResourceProvider m_resources;
    RefPtr<quarn::objects::Visual> m_surface;
};

TEST_F(ParticleEntityTest, ACloudWithTheDefaultsEmitsHalfAParticleASecondAndStartsWithFifty)
{
    // Counted before the cloud enters, to show at the end that its removal leaves the particle
    // scene as it was.
    const std::size_t children = stage.getParticleScene()->getChildren().size();
    RefPtr<Cloud> cloud = makeCloud();
    ASSERT_TRUE(world->addEntity(cloud.get()));
    ASSERT_NE(cloud->getCloudNode(), nullptr);
    EXPECT_EQ(cloud->getCloudNode()->getParent(), stage.getParticleScene());
    engine::ParticleSystem* system = drawnSystem(particleNode(*cloud));
    ASSERT_NE(system, nullptr);

    // 100 particles over a lifetime of 200 seconds make 0.5 a second, which keeps the cloud at its
    // maximum once it has run that long.
    EXPECT_FLOAT_EQ(system->getOutput(), 0.5f);
    EXPECT_EQ(system->getMaxParticleCount(), 100u);
    // Half a lifetime is 100 seconds, and 100 x 0.5 = 50.
    EXPECT_EQ(system->getParticles().size(), 50u) << "filled for half a lifetime";
    EXPECT_FLOAT_EQ(system->getLifetime(), 200.0f);
    EXPECT_FLOAT_EQ(system->getScaleMin(), 2.0f);
    EXPECT_FLOAT_EQ(system->getScaleMax(), 3.0f);
    EXPECT_FLOAT_EQ(system->getGravity().y, 0.0f);
    EXPECT_TRUE(system->getAlphaInFading());
    EXPECT_TRUE(system->getAlphaOutFading());
    ASSERT_NE(dynamic_cast<engine::TriangleEmitter*>(system->getEmitter()), nullptr);
    for (const engine::Particle& p : system->getParticles()) {
        // Still: born on the mesh, ages spread over the hundred seconds.
        EXPECT_FLOAT_EQ(p.position.y, 0.0f);
        EXPECT_LE(std::abs(p.position.x), 4.0f);
        EXPECT_LE(std::abs(p.position.z), 4.0f);
        // life is the time left: the oldest of the fifty has used up 100 of its 200 seconds, the
        // youngest next to none. The small margin allows for rounding.
        EXPECT_GE(p.life, 100.0f - 1e-3f);
        EXPECT_LE(p.life, 200.0f);
        // Half a turn either way, with the bound rounded up a little from pi.
        EXPECT_LE(std::abs(p.rotation), 3.1416f);
    }

    world->removeEntity(cloud.get());
    EXPECT_EQ(cloud->getCloudNode(), nullptr);
    EXPECT_EQ(stage.getParticleScene()->getChildren().size(), children);
}

TEST_F(ParticleEntityTest, ACloudsVelocityRangeIsHalfItsVelocity)
{
    RefPtr<Cloud> cloud = makeCloud();
    // Components of both signs and a zero: half of (2, 0, -4) is (1, 0, -2), so the range keeps
    // the sign of the velocity.
    cloud->setLinearVelocity(Vector(2, 0, -4));
    cloud->setAngularVelocity(0.25f);
    ASSERT_TRUE(world->addEntity(cloud.get()));
    engine::ParticleSystem* system = drawnSystem(particleNode(*cloud));
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getVelocityRange().x, 1.0f);
    EXPECT_FLOAT_EQ(system->getVelocityRange().y, 0.0f);
    EXPECT_FLOAT_EQ(system->getVelocityRange().z, -2.0f);
    EXPECT_FLOAT_EQ(system->getVelocity().x, 2.0f);
    // The angular velocity is passed on whole, unlike the range.
    EXPECT_FLOAT_EQ(system->getRotationSpeed(), 0.25f);
}

TEST_F(ParticleEntityTest, ACloudWithoutALifetimeIsLoggedAndLeftOut)
{
    const std::size_t children = stage.getParticleScene()->getChildren().size();
    // Zero, negative and NaN are all refused. NaN needs a check that asks for a lifetime above 0,
    // as it is neither below nor equal to it.
    for (float lifetime : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A new capture for each round, so a message from an earlier lifetime cannot satisfy the
        // check of a later one.
        quarn::test::LogCapture log;
        RefPtr<Cloud> cloud = makeCloud();
        cloud->setLifetime(lifetime);
        // The entity itself is still accepted by the world. Only its particles are left out, so it
        // has to be removed like any other.
        EXPECT_TRUE(world->addEntity(cloud.get())) << lifetime;
        EXPECT_EQ(cloud->getCloudNode(), nullptr) << lifetime;
        EXPECT_EQ(stage.getParticleScene()->getChildren().size(), children) << lifetime;
        EXPECT_TRUE(log.contains("lifetime")) << lifetime << ": " << log.text();
        world->removeEntity(cloud.get());
    }
}

TEST_F(ParticleEntityTest, ANegativeDensityMakesAnEmptyCloudNotAnUnboundedOne)
{
    RefPtr<Cloud> cloud = makeCloud();
    // Converted to an unsigned 32-bit count, -3 would become 4294967293, so it has to be brought
    // up to 0 before it serves as a maximum.
    cloud->setDensity(-3);
    ASSERT_TRUE(world->addEntity(cloud.get()));
    engine::ParticleSystem* system = drawnSystem(particleNode(*cloud));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getMaxParticleCount(), 0u);
    EXPECT_FLOAT_EQ(system->getOutput(), 0.0f);
    EXPECT_TRUE(system->getParticles().empty());
}

TEST_F(ParticleEntityTest, ACloudThatNeverEnteredAWorldLeavesNothing)
{
    RefPtr<Cloud> cloud = makeCloud();
    const std::size_t children = stage.getParticleScene()->getChildren().size();
    // Called directly, without addEntity before it, so there is no carrier node to take out of the
    // scene. The call must cope with that and leave the other children alone.
    cloud->removeFromWorld(&stage);
    EXPECT_EQ(cloud->getCloudNode(), nullptr);
    EXPECT_EQ(stage.getParticleScene()->getChildren().size(), children);
}

TEST_F(ParticleEntityTest, AParticleEntitysNodeStandsAtItsPositionUntilItLeaves)
{
    RefPtr<ParticleSystem> effect = new ParticleSystem;
    effect->setInitScript("scripts.particles.sparks");
    effect->setPosition(Vector(3, 1, -2));
    ASSERT_TRUE(world->addEntity(effect.get()));
    quarn::objects::Node* node = effect->getNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), stage.getParticleScene());
    EXPECT_FLOAT_EQ(node->getTranslation().x, 3.0f);
    EXPECT_FLOAT_EQ(node->getTranslation().y, 1.0f);
    EXPECT_FLOAT_EQ(node->getTranslation().z, -2.0f);
    // The entity's own system and the one its node draws must be the same object, or changes to
    // one would not be seen in the other.
    EXPECT_EQ(drawnSystem(node), effect->getParticleSystem());
    EXPECT_FLOAT_EQ(effect->getParticleSystem()->getLifetime(), 7.0f) << "set up by its script";

    // A copy shares the system until it enters a world itself.
    RefPtr<ParticleSystem> copy = static_cast<ParticleSystem*>(effect->clone());
    EXPECT_EQ(copy->getParticleSystem(), effect->getParticleSystem());
    world->removeEntity(effect.get());
    // The node leaves the scene although the copy still shares the system.
    EXPECT_EQ(node->getParent(), nullptr);
    ASSERT_TRUE(world->addEntity(copy.get()));
    // Entering a world gives the copy a system of its own, so the two entities no longer affect
    // each other's particles.
    EXPECT_NE(copy->getParticleSystem(), effect->getParticleSystem());
}

} // namespace
} // namespace quarn::pebblewick::test
