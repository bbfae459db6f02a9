// The daze's animation: the legs keep walking, the upper body only reels.

#include <gtest/gtest.h>

#include "apps/pebblewick/pellix/confusedstate.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/pellix/pellixcharactercontroller.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/pellix/pellixcharacter.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::pebblewick::pellix::Pellix;

// These upper-body blends are raised by hand in the test, and the daze has to bring each of them
// back to zero.
const char* const UPPER_WALK[] = {"upellixstrafeleft", "upellixstraferight", "upellixrun", "upellixbackwards",
                                  "upellixidle"};

class ConfusedAnimationTest : public quarn::pebblewick::test::PellixFixture
{
protected:
    // The model gets its visual before a player is added, with the daze, strafe and backwards
    // animations put into the description. slot() dereferences whatever findSlot returns, so every
    // name the test looks up has to be in this model.
    void SetUp() override
    {
        PellixFixture::SetUp();
        CharacterDescription d = pellixCharacter();
        for (const char* name : {"upellixconfused", "upellixstrafeleft", "upellixstraferight", "upellixbackwards"})
            d.animations.push_back(name);
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        for (std::size_t i = 0; i < d.meshes.size(); ++i)
            mesh->addSubMesh(RefPtr<quarn::objects::SubMesh>(new quarn::objects::SubMesh).get());
        mesh->addController(cal3d.get());
        pellixModel->setVisual(mesh.get());
    }
    void TearDown() override
    {
        // A test that stops before adding its player still comes through here, hence the check.
        // The states are cleared while the player is still held, and the visual goes before the
        // fixture itself is torn down.
        if (player)
            player->clearStates();
        player = nullptr;
        pellixModel->setVisual(nullptr);
        PellixFixture::TearDown();
    }

    AnimationSlot& slot(const char* name) { return *player->getPellixAnimationController()->findSlot(name); }
    // The qualified call skips any override in the concrete animation class and uses the base
    // class's getter.
    float weight(const char* name) { return slot(name).animation->quarn::animate::Animation::getWeight(); }

    RefPtr<Pellix> player;
};

TEST_F(ConfusedAnimationTest, TheUpperBodyShowsOnlyTheDazeOverWalkingLegs)
{
    addFloor();
    player = addPellix(Vector(0, 1, 0));
    ASSERT_NE(player->getPellixAnimationController(), nullptr);
    player->switchToState(Pellix::STATE_CONFUSED);
    auto* strategy = player->getPellixState(Pellix::STATE_CONFUSED)->getAnimationStrategy();
    ASSERT_NE(dynamic_cast<pellix::confusedstate::ConfusedAnimationStrategy*>(strategy), nullptr);

    // Walking forward: the walk blend moves the legs.
    player->getPellixCharacterController()->setRun(4.0f);
    // Because the weights start at 0.7, a zero at the end cannot be a start value that nobody
    // touched.
    for (const char* name : UPPER_WALK)
        slot(name).animation->setWeight(0.7f);
    double t = 0.0;
    for (int i = 0; i < 30; ++i) {
        t += STEP;
        player->getPellixCharacterController()->setRun(4.0f);
        player->getPellixAnimationController()->evaluate(t, STEP);
    }
    player->getPellixCharacterController()->setRun(4.0f);
    // One more direct call, at the time of the last frame, lets the checks see what the strategy
    // itself leaves behind.
    strategy->update(t, STEP);

    for (const char* name : UPPER_WALK) {
        EXPECT_FLOAT_EQ(weight(name), 0.0f) << name;
        EXPECT_TRUE(slot(name).marked) << name << " is not faded by the frame";
    }
    EXPECT_FLOAT_EQ(weight("upellixconfused"), 1.0f);
    EXPECT_TRUE(slot("upellixconfused").marked);
    // The blend may share the legs among step, walk and run, so only the sum is checked.
    float legs = 0.0f;
    for (const char* name : {"lpellixsmallstep", "lpellixwalk", "lpellixrun"})
        legs += weight(name);
    EXPECT_GT(legs, 0.1f) << "the legs keep the walk blend";
}

} // namespace
} // namespace quarn::pebblewick::test
