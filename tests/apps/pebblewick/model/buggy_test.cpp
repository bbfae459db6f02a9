/*
 * Checks a buggy through its stay in a world: the pose and tuning it has after entering, the
 * scaled model copy under its node, cloning, and what happens when the model cannot be found. The
 * fixture serves the tuning script from memory through the asset manager and the model node
 * through the resource manager, so both providers are registered before a buggy is added. Both
 * managers are shared between tests, which is why the providers have to be taken out again.
 */
#include "apps/pebblewick/actor/buggy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/objects/visual.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

class BuggyTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        // The length leaves out the terminating zero, so just the text of the script is served.
        m_assets->addBuffer(Buggy::TUNING_SCRIPT, SCRIPT, std::uint32_t(std::char_traits<char>::length(SCRIPT)));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
        model = boxNode(Vector(0, 0, 0), 0.5f, "buggymodel");
        // The child gives the model a second level, so unlitCaster has more than the root to look
        // at.
        model->addChild(boxNode(Vector(1, 0, 0), 0.25f, "wheel").get());
        m_resources.addResource(Buggy::MODEL, RefPtr<NodeResource>(new NodeResource(model.get())).get());
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
    }
    void TearDown() override
    {
        // The provider leaves the manager before it is emptied, and the base fixture goes down
        // last, mirroring SetUp.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
        WorldFixture::TearDown();
    }

    // Holds for a whole subtree: every node must cast shadows, and every visual must have a shader
    // whose light state is off. A node without a visual passes on its shadow mode alone, while a
    // visual without a shader fails.
    static bool unlitCaster(quarn::objects::Node& node)
    {
        if (node.getShadowMode() != quarn::objects::Node::SHADOW_CASTER)
            return false;
        if (quarn::objects::Visual* visual = node.getVisual()) {
            quarn::graphics::LightState* light = visual->shader() ? visual->shader()->getOrCreateLightState() : nullptr;
            if (!light || light->isEnabled())
                return false;
        }
        for (const auto& child : node.getChildren())
            if (!unlitCaster(*child))
                return false;
        return true;
    }

    static constexpr const char* SCRIPT = "function setSettings(vehicle) vehicle.enginePower = 250 end\n";
    quarn::objects::NodeRefPtr model;
    RefPtr<quarn::assets::providers::VirtualAssetProvider> m_assets;
    quarn::assets::providers::DefaultResourceProvider m_resources;
};

TEST_F(BuggyTest, EntersTheWorldAtItsStartPoseTunedByTheScript)
{
    const quarn::math::Quaternion quarter(Vector(0, 1, 0), float(M_PI / 2.0));
    RefPtr<Buggy> buggy = new Buggy(quarter, Vector(10, 2, 5));
    world->addEntity(buggy.get());
    ASSERT_NE(buggy->getVehicle(), nullptr);
    EXPECT_EQ(buggy->getBody(), buggy->getVehicle());
    ASSERT_NE(buggy->getVehicleController(), nullptr);
    EXPECT_FLOAT_EQ(buggy->getVehicle()->getEnginePower(), 250.0f) << "the script tunes the vehicle";

    const Vector at = buggy->getVehicle()->position();
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 5.0f, 1e-4f);
    // The z axis turned a quarter about y lands on the x axis, so x is 1 or -1 and z is 0. The
    // sign is left to Quaternion::rotate, hence the absolute value beside the comparison with
    // expected.
    const Vector ahead = buggy->getVehicle()->orientation().rotate(Vector(0, 0, 1));
    const Vector expected = quarter.rotate(Vector(0, 0, 1));
    EXPECT_NEAR(ahead.x, expected.x, 1e-4f) << "turned a quarter about y";
    EXPECT_NEAR(std::fabs(ahead.x), 1.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, expected.z, 1e-4f);

    // Its node holds a scaled, unlit, shadow-casting copy of the model.
    quarn::objects::Node* node = buggy->getNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildren().size(), 1u);
    quarn::objects::Node* copy = node->getChildren().front().get();
    EXPECT_NE(copy, model.get());
    EXPECT_NEAR(copy->getScale().x, 0.01f, 1e-6f);
    EXPECT_TRUE(unlitCaster(*copy));
    // The shared resource itself is neither moved nor scaled.
    EXPECT_EQ(model->getParent(), nullptr);
    EXPECT_NEAR(model->getScale().x, 1.0f, 1e-6f);
}

TEST_F(BuggyTest, EachBuggyAndEachRestoreBuildsItsOwnModelAndVehicle)
{
    RefPtr<Buggy> first = new Buggy(quarn::math::Quaternion(), Vector(0, 2, 0));
    world->addEntity(first.get());
    // The first buggy already has its vehicle and scaled model when it is cloned, so anything
    // wrongly carried over would show. The clone has the position at once and gets the rest on
    // entering a world.
    RefPtr<Buggy> copy = static_cast<Buggy*>(first->clone());
    EXPECT_EQ(copy->getVehicle(), nullptr) << "a copy waits for its world";
    EXPECT_EQ(copy->getNode(), nullptr);
    EXPECT_NEAR(copy->getPosition().y, 2.0f, 1e-6f);
    world->addEntity(copy.get());
    ASSERT_NE(copy->getVehicle(), nullptr);
    EXPECT_NE(copy->getVehicle(), first->getVehicle());
    EXPECT_NE(copy->getVehicleController(), first->getVehicleController());
    ASSERT_EQ(copy->getNode()->getChildren().size(), 1u);
    EXPECT_NE(copy->getNode()->getChildren().front().get(), first->getNode()->getChildren().front().get());
    // A copy taken from the already scaled model would end at 0.01 x 0.01 = 0.0001.
    EXPECT_NEAR(copy->getNode()->getChildren().front()->getScale().x, 0.01f, 1e-6f) << "scaled once, not twice";
    EXPECT_EQ(first->getNode()->getChildren().size(), 1u) << "the first keeps its model";
}

TEST_F(BuggyTest, AMissingModelKeepsTheBuggyOutOfTheWorld)
{
    quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
    RefPtr<Buggy> buggy = new Buggy(quarn::math::Quaternion(), Vector(0, 2, 0));
    // An exception and a plain return are both accepted. What counts is that the buggy has no
    // world afterwards and the world does not list it.
    try {
        world->addEntity(buggy.get());
    } catch (const std::exception&) {
    }
    EXPECT_EQ(buggy->getWorldModel(), nullptr);
    EXPECT_TRUE(world->getEntitiesOfType(Buggy::IDENTIFIER).empty());
    // TearDown unregisters this provider, so it has to be back in place by then.
    quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
}

} // namespace
} // namespace quarn::pebblewick::test
