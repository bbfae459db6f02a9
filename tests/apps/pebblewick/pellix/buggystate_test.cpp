/*
 * Checks a player's ride in a buggy: which buggy is taken, what changes on the player's body and
 * controller when entering and leaving, and where the camera is held. A test adds the player and
 * any buggies first and only then switches to STATE_BUGGY, so the state chooses among buggies
 * already in the world. After that the tests call the state, its input strategy and its camera
 * strategy directly and don't step the world themselves, which keeps positions comparable between
 * an action and its check.
 */
#include "apps/pebblewick/pellix/buggystate.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::pebblewick::Buggy;
using quarn::pebblewick::pellix::Pellix;
using quarn::pebblewick::pellix::buggystate::BuggyCameraStrategy;
using quarn::pebblewick::pellix::buggystate::BuggyInputStrategy;
using quarn::pebblewick::pellix::buggystate::BuggyState;

// Serves the buggy's tuning script and model from memory under the names Buggy declares, so the
// tests need neither real asset.
class BuggyStateTest : public quarn::pebblewick::test::PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // Registered after the fixture's, so that the shared player model is
        // not filed in these providers.
        m_assets = new quarn::assets::providers::VirtualAssetProvider;
        // SCRIPT is a pointer, so sizeof would give the pointer's size; the length counted here
        // leaves out the terminating zero.
        m_assets->addBuffer(Buggy::TUNING_SCRIPT, SCRIPT, std::uint32_t(std::char_traits<char>::length(SCRIPT)));
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_assets);
        m_model = quarn::pebblewick::test::boxNode(Vector(0, 0, 0), 0.5f, "buggymodel");
        m_resources.addResource(Buggy::MODEL,
                                RefPtr<quarn::pebblewick::test::NodeResource>(
                                    new quarn::pebblewick::test::NodeResource(m_model.get()))
                                    .get());
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
    }
    void TearDown() override
    {
        // The manager was given the address of a fixture member, so the provider is unregistered
        // before it is emptied and before the fixture goes away.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_assets.get());
        PellixFixture::TearDown();
    }

    RefPtr<Buggy> addBuggy(const Vector& at)
    {
        RefPtr<Buggy> buggy = new Buggy(quarn::math::Quaternion(), at);
        world->addEntity(buggy.get());
        return buggy;
    }
    // The cast is unchecked and the result is dereferenced, so STATE_BUGGY must hold a BuggyState;
    // the first test asserts that with a dynamic_cast before it calls this.
    static BuggyState& buggyState(Pellix& player) { return *static_cast<BuggyState*>(player.getState(Pellix::STATE_BUGGY)); }

    // The function exists but has an empty body, so running it changes no setting of the vehicle.
    static constexpr const char* SCRIPT = "function setSettings(vehicle) end\n";
    quarn::objects::NodeRefPtr m_model;
    RefPtr<quarn::assets::providers::VirtualAssetProvider> m_assets;
    quarn::assets::providers::DefaultResourceProvider m_resources;
};

TEST_F(BuggyStateTest, SeatsThePlayerInTheNearestBuggyAndLiftsItOnLeaving)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    ASSERT_NE(dynamic_cast<BuggyState*>(player->getState(Pellix::STATE_BUGGY)), nullptr);
    // The far buggy is added first, so taking simply the first one in the world would fail. From
    // the player at (0, 1, 0) it is about 20.02 away, while the other two are both sqrt(1 + 25),
    // about 5.10, away.
    RefPtr<Buggy> far = addBuggy(Vector(20, 2, 0));
    RefPtr<Buggy> tiedFirst = addBuggy(Vector(0, 2, 5));
    RefPtr<Buggy> tiedSecond = addBuggy(Vector(0, 2, -5));
    player->switchToState(Pellix::STATE_BUGGY);
    BuggyState& state = buggyState(*player);
    ASSERT_EQ(player->getCurrentState(), &state);
    EXPECT_EQ(state.getBuggy(), tiedFirst.get()) << "of two at the same distance the earlier one";
    EXPECT_TRUE(tiedFirst->getVehicle()->getHasPassenger());
    EXPECT_FALSE(far->getVehicle()->getHasPassenger());
    EXPECT_FALSE(player->getCharacterController()->isEnabled());
    EXPECT_TRUE(player->getBody()->isContactResponseDisabled());
    const Vector seated = player->getBody()->position();
    EXPECT_NEAR(seated.z, 5.0f, 1e-4f);

    player->switchToState(Pellix::STATE_WALK);
    EXPECT_TRUE(player->getCharacterController()->isEnabled());
    EXPECT_FALSE(player->getBody()->isContactResponseDisabled());
    EXPECT_NEAR(player->getBody()->position().y, seated.y + 3.0f, 1e-4f) << "lifted out of the buggy";
}

TEST_F(BuggyStateTest, LeavingWithAToolPlacesAFreshBuggyBesideThePlayer)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    RefPtr<Buggy> first = addBuggy(Vector(4, 2, 7));
    player->switchToState(Pellix::STATE_BUGGY);
    BuggyState& state = buggyState(*player);
    state.update(0.0, 1.0 / 60.0);
    // Read before the tool is released, because leaving the buggy lifts the player and the fresh
    // buggy is measured from the seated place.
    const Vector at = player->getNode()->translationAbsolute();
    static_cast<BuggyInputStrategy*>(state.getInputStrategy())->releaseTool(true, false, false);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    const auto& buggies = world->getEntitiesOfType(Buggy::IDENTIFIER);
    ASSERT_EQ(buggies.size(), 2u);
    EXPECT_EQ(first->getWorldModel(), world) << "the first stays";
    // Picks whichever entry isn't the first buggy, so the test doesn't depend on the order of the
    // list; the size assertion above keeps both indices valid.
    Buggy* fresh = static_cast<Buggy*>(buggies[0] == first.get() ? buggies[1] : buggies[0]);
    EXPECT_NEAR(fresh->getPosition().x, at.x + 3.0f, 1e-4f);
    // The height is checked as a fixed value, while x and z are relative to the player.
    EXPECT_NEAR(fresh->getPosition().y, 6.0f, 1e-4f);
    EXPECT_NEAR(fresh->getPosition().z, at.z, 1e-4f);
    EXPECT_NEAR(fresh->getOrientation().w, 1.0f, 1e-6f) << "no turn";
}

TEST_F(BuggyStateTest, WithoutABuggyThePlayerWalksAgain)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    player->switchToState(Pellix::STATE_BUGGY);
    BuggyState& state = buggyState(*player);
    EXPECT_EQ(state.getBuggy(), nullptr);
    EXPECT_TRUE(player->getCharacterController()->isEnabled()) << "enter ran leave";
    // Entering without a buggy has already given the controller back; walking is checked only
    // after this update.
    state.update(0.0, 1.0 / 60.0);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
}

TEST_F(BuggyStateTest, TheCameraHoldsItsPitchAndFoldsItsYaw)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    RefPtr<Buggy> buggy = addBuggy(Vector(0, 2, 0));
    player->switchToState(Pellix::STATE_BUGGY);
    auto* camera = static_cast<BuggyCameraStrategy*>(buggyState(*player).getCameraStrategy());
    struct Case
    {
        float pitch, yaw, heldPitch, heldYaw;
    };
    // Pitch is held between about 0.0785 (pi / 40) and 2.5133 (0.8 pi), so -1 and 3 land on the
    // limits and 1 stays. A yaw of 0.5 is kept, while 3.2, just past pi, changes sign and comes
    // out as 3.104, which is 0.97 times its size; taking off a full turn would give about -3.083
    // instead.
    const Case cases[] = {
        {-1.0f, 0.5f, 0.07853982f, 0.5f},
        {3.0f, 0.5f, 2.5132742f, 0.5f},
        {1.0f, 3.2f, 1.0f, -3.104f},
        {1.0f, -3.2f, 1.0f, 3.104f},
    };
    for (const Case& c : cases) {
        camera->setPitch(c.pitch);
        camera->setYaw(c.yaw);
        // The held values are expected after the update, so the getters are read only below it.
        camera->update(0.0, 1.0 / 60.0);
        EXPECT_NEAR(camera->getPitch(), c.heldPitch, 1e-5f) << c.pitch;
        EXPECT_NEAR(camera->getYaw(), c.heldYaw, 1e-5f) << c.yaw;
        const Vector b = buggy->getNode()->translationAbsolute();
        EXPECT_NEAR(camera->getLookAt().y, b.y + 1.5f, 1e-4f);
        const Vector eye = camera->getEye();
        // The distance is taken from the buggy's node, not from the look-at point 1.5 above it;
        // squared, ten becomes 100.
        const float dx = eye.x - b.x, dy = eye.y - b.y, dz = eye.z - b.z;
        EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 100.0f, 1e-2f) << "ten away from the buggy";
    }
    // Looking up with inverted controls turns the pitch the other way.
    camera->setPitch(1.0f);
    auto* input = static_cast<BuggyInputStrategy*>(buggyState(*player).getInputStrategy());
    // The pitch moves by 1.0 * 0.25, from 1.0 down to 0.75, and is read without a camera update in
    // between.
    input->look(0.0f, 1.0f, 0.25f, false, false, true, 2);
    EXPECT_NEAR(camera->getPitch(), 0.75f, 1e-6f);
}

} // namespace
} // namespace quarn::pebblewick::test
