/*
 * Checks the player's daze: how long it lasts, what it does to the input, the effect nodes it
 * carries, how it yields to death and which stones start it. Most tests add a player to the
 * fixture's world, switch it to STATE_CONFUSED and call the state's update by hand with a chosen
 * time and step, so no world frame comes between. The effect models come from a provider
 * registered with the global resource manager before a player is added, and the state already
 * holds its own copies before it is entered.
 */
#include "apps/pebblewick/pellix/confusedstate.h"

#include <gtest/gtest.h>

#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/pellix/confusepellixcontacthandler.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/visual.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::pebblewick::pellix::Pellix;
using quarn::pebblewick::pellix::PellixCharacterController;
using quarn::pebblewick::pellix::confusedstate::ConfusedState;

class ConfusedStateTest : public quarn::pebblewick::test::PellixFixture
{
protected:
    void SetUp() override
    {
        PellixFixture::SetUp();
        // After the fixture's registrations, so the shared player model
        // stays in its own provider.
        stones = quarn::pebblewick::test::boxNode(Vector(0, 0, 0), 0.1f, "stones");
        swoosh = quarn::pebblewick::test::boxNode(Vector(0, 0, 0), 0.1f, "swoosh");
        // The temporary RefPtr holds the new resource until the call has returned, while the
        // provider is handed the plain pointer.
        m_resources.addResource("models.dizzystones",
                                RefPtr<quarn::pebblewick::test::NodeResource>(
                                    new quarn::pebblewick::test::NodeResource(stones.get()))
                                    .get());
        m_resources.addResource("models.dizzyswoosh",
                                RefPtr<quarn::pebblewick::test::NodeResource>(
                                    new quarn::pebblewick::test::NodeResource(swoosh.get()))
                                    .get());
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
    }
    void TearDown() override
    {
        // The manager was given the address of a fixture member, so the provider has to be
        // unregistered before the fixture goes. Doing it before the clear also keeps the manager
        // from searching an emptied provider.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        PellixFixture::TearDown();
    }
    // The cast is unchecked. The first test verifies with a dynamic_cast that the player really
    // has a ConfusedState under this key.
    static ConfusedState& confused(Pellix& player)
    {
        return *static_cast<ConfusedState*>(player.getState(Pellix::STATE_CONFUSED));
    }

    // The shared asset nodes, kept so that a test can tell them from the state's copies.
    quarn::objects::NodeRefPtr stones;
    quarn::objects::NodeRefPtr swoosh;
    quarn::assets::providers::DefaultResourceProvider m_resources;
};

TEST_F(ConfusedStateTest, TheDazeEndsOnTheEighthHalfSecondStep)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    ASSERT_NE(dynamic_cast<ConfusedState*>(player->getState(Pellix::STATE_CONFUSED)), nullptr);
    player->switchToState(Pellix::STATE_CONFUSED);
    ConfusedState& state = confused(*player);
    ASSERT_EQ(player->getCurrentState(), &state);
    EXPECT_DOUBLE_EQ(state.getConfusedTime(), 3.5);
    // Each update takes half a second off 3.5, so the seventh leaves exactly 0.0 and the daze
    // still holds; only the eighth, at -0.5, ends it. Halves are exact in binary, so rounding
    // cannot move the end by a step.
    for (int i = 1; i <= 7; ++i) {
        state.update(i * 0.5, 0.5);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_CONFUSED)) << "update " << i;
    }
    state.update(4.0, 0.5);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK)) << "below zero on the eighth";
}

TEST_F(ConfusedStateTest, InputsAreHalvedAndReversed)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    player->switchToState(Pellix::STATE_CONFUSED);
    auto* input = confused(*player).getInputStrategy();
    auto* character = dynamic_cast<PellixCharacterController*>(player->getCharacterController());
    ASSERT_NE(character, nullptr);
    input->forwardKey(1.0f);
    // Full forward input of 1.0 arrives at the character as -0.5: the sign is turned and the size
    // halved.
    EXPECT_NEAR(character->getForwardInput(), -0.5f, 1e-6f) << "backwards at half input";
    input->releaseTool(true, false, false);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_CONFUSED)) << "tools are refused";
}

TEST_F(ConfusedStateTest, TheRingIsACopyThatFollowsThePlayerAndLeavesWithTheDaze)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    ConfusedState& state = confused(*player);
    ASSERT_NE(state.getDizzyStones(), nullptr);
    ASSERT_NE(state.getDizzySwoosh(), nullptr);
    EXPECT_NE(state.getDizzyStones(), stones.get()) << "the shared asset node is left alone";
    EXPECT_NE(state.getDizzySwoosh(), swoosh.get());
    // A parent here would mean that the state had hung the shared node itself into a scene, where
    // another user of the asset would find it.
    EXPECT_EQ(stones->getParent(), nullptr);
    EXPECT_EQ(swoosh->getParent(), nullptr);

    player->switchToState(Pellix::STATE_CONFUSED);
    state.update(0.1, 0.1);
    const Vector at = player->getBody()->position();
    EXPECT_NEAR(state.getDizzyStones()->getTranslation().x, at.x, 1e-4f);
    EXPECT_NEAR(state.getDizzySwoosh()->getTranslation().y, at.y, 1e-4f);
    // Leaving the state only detaches the copies. The state keeps them, so the getters still
    // return nodes afterwards.
    player->switchToState(Pellix::STATE_WALK);
    EXPECT_EQ(state.getDizzyStones()->getParent(), nullptr);
    EXPECT_EQ(state.getDizzySwoosh()->getParent(), nullptr);
}

TEST_F(ConfusedStateTest, TheSwooshStepsItsTilesOncePerFrameOfItsScene)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    ConfusedState& state = confused(*player);
    ASSERT_NE(state.getDizzySwoosh(), nullptr);
    player->switchToState(Pellix::STATE_CONFUSED);
    // One frame of a tenth of a second, as the level runs it: the state,
    // then the effect scene the swoosh hangs in.
    state.update(0.1, 0.1);
    // Only this call may advance the tiles. A tenth of a second at ten tiles a second is one tile,
    // a quarter of the sheet, so 0.25; if the state's own update stepped them as well, the result
    // would be 0.5.
    state.getDizzySwoosh()->update(0.1, 0.1);
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(state.getDizzySwoosh()->getVisual()->getMaterial());
    ASSERT_TRUE(shader && shader->getTextureState());
    // Ten tiles a second on a sheet of one by four: the second tile.
    EXPECT_NEAR(shader->getTextureState()->textureUnit(0).getMatrix()[5], 0.25f, 1e-5f);
}

// A player whose every stone check reports the same contact.
class StonedPellix : public Pellix
{
public:
    explicit StonedPellix(std::int32_t contact) : m_contact(contact) {}
    std::int32_t checkCrystalContacts(float) override { return m_contact; }

private:
    std::int32_t m_contact;
};

TEST_F(ConfusedStateTest, AFallThatKillsTheDazedPlayerIsNotUndoneByAStoneOfTheSameFrame)
{
    // 1 knocks over, 2 kills: neither may take the dead player anywhere.
    for (std::int32_t contact : {1, 2}) {
        SCOPED_TRACE(contact);
        // The player is built and added by hand because addPellix takes only a position and could
        // not pass the contact on.
        RefPtr<Pellix> player = new StonedPellix(contact);
        player->setResetPosition(Vector(0, 1, 0));
        ASSERT_TRUE(world->addEntity(player.get()));
        auto* dead = addState(*player, Pellix::STATE_DEAD, "dead");
        player->switchToState(Pellix::STATE_CONFUSED);
        // With a negative limit, a player that has not fallen at all already counts as too fast,
        // so the very first update reaches the death by falling.
        player->setMaximumFallSpeed(-1.0f);
        confused(*player).update(0.1, 0.1);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_DEAD));
        // The list must hold this one entry: a second death, caused by contact 2, would make it
        // longer.
        EXPECT_EQ(dead->manners, std::vector<pellix::deadstate::MannerOfDeath>{pellix::deadstate::MOD_ENDLESSFALL});
        // The world outlives the loop pass, so the player of one contact is removed before the
        // next is added.
        player->clearStates();
        world->removeEntity(player.get());
    }
}

TEST_F(ConfusedStateTest, OnlyAFastStoneDazesThePlayer)
{
    RefPtr<Pellix> player = addPellix(Vector(0, 1, 0));
    RefPtr<quarn::pebblewick::test::TestEntity> stone = addBox(Vector(3, 1, 0), Entity::BO_DYNAMIC, 0.2f);
    RefPtr<quarn::pebblewick::ConfusePellixContactHandler> handler =
        new quarn::pebblewick::ConfusePellixContactHandler(stone.get(), -1.0);
    Entity::ContactList contacts(1);
    struct Case
    {
        float speed;
        bool dazes;
    };
    // A speed of exactly 1.0 does not daze, so the limit itself is still harmless.
    const Case cases[] = {{0.5f, false}, {1.0f, false}, {1.5f, true}};
    for (const Case& c : cases) {
        // State and shake are reset for each case, or a daze from an earlier one would carry over.
        // The handler is called directly; the stone lies three units aside and never has to reach
        // the player.
        player->switchToState(Pellix::STATE_WALK);
        player->getCameraShakeController()->setAmplitude(0.0f);
        stone->getBody()->setLinearVelocity(Vector(0, -c.speed, 0));
        handler->handleContact(player.get(), contacts);
        EXPECT_EQ(player->stateIs(Pellix::STATE_CONFUSED), c.dazes) << c.speed;
        EXPECT_FLOAT_EQ(player->getCameraShakeController()->getAmplitude(), c.dazes ? 10.0f : 0.0f) << c.speed;
    }
    EXPECT_GE(handler->getFirstContactTime(), 0.0) << "the first contact is timed";

    // Other entities and missing ones only time the first contact.
    player->switchToState(Pellix::STATE_WALK);
    RefPtr<quarn::pebblewick::test::TestEntity> rock = addBox(Vector(-3, 1, 0), Entity::BO_DYNAMIC, 0.2f);
    // The stone still has the 1.5 of the last case, fast enough to daze. The player stays in the
    // walk state because the entity handed in is not a player, or is null.
    handler->handleContact(rock.get(), contacts);
    handler->handleContact(nullptr, contacts);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
}

} // namespace
} // namespace quarn::pebblewick::test
