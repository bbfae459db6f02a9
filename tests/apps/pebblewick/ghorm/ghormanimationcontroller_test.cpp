#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/actor/actorcharactercontroller.h"
#include "apps/pebblewick/ghorm/cursebubblecontroller.h"
#include "quarn/animate/tilesheetanimation.h"
#include "tests/apps/pebblewick/ghorm/ghormtestsupport.h"

namespace quarn::pebblewick::test {
namespace {

using ghorm::GhormAnimationController;

class GhormAnimationTest : public GhormFixture
{
protected:
    static std::vector<std::string> names(const quarn::animate::TileSheetAnimationController& sheet)
    {
        std::vector<std::string> result;
        for (const auto& animation : sheet.getAnimations())
            result.push_back(animation->getName());
        return result;
    }
    // The weight the controller asks of the mixer (the mixer itself
    // follows when the model is next evaluated).
    static float weightOf(GhormAnimationController& animation, const std::string& name)
    {
        return animation.findAnimation(name).animation->quarn::animate::Animation::getWeight();
    }
};

// Letters map to mouth shapes whatever their case; a letter without one
// leaves the mouth as it is.
TEST_F(GhormAnimationTest, LettersGiveTheirMouthShapes)
{
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    GhormAnimationController& face = *ghorm->getGhormAnimationController();
    const struct
    {
        char letter;
        const char* shape;
    } cases[] = {{'f', "phonem_f"},  {'N', "phonem_n"},  {'a', "phonem_a"}, {'M', "phonem_a"},
                 {'o', "phonem_ov"}, {'V', "phonem_ov"}, {'e', "phonem_e"}, {'r', "phonem_r"},
                 {'s', "phonem_s"},  {'H', "phonem_h"},  {'.', "normal"},   {'!', "normal"},
                 {' ', "normal"},    {'?', ""},          {'x', ""},         {'\0', ""}};
    for (const auto& c : cases)
        EXPECT_EQ(face.mouthShapeFor(c.letter), c.shape) << int(c.letter);
}

// Two eyes of 4 x 2 tiles with the eight expressions and a mouth of 4 x 4
// with sixteen, in table order, looking normal; a blink shows the blink
// tiles for 0.12 s and goes back to the expression it interrupted.
TEST_F(GhormAnimationTest, TheFaceHasItsSheetsAndBlinks)
{
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    GhormAnimationController& face = *ghorm->getGhormAnimationController();
    ASSERT_EQ(face.getEyeAnimations().size(), 2u);
    ASSERT_EQ(face.getMouthAnimations().size(), 1u);
    const std::vector<std::string> eyes = {"normal", "blink",      "tired",  "happy",
                                           "fear",   "suspicious", "terror", "mad"};
    for (const auto& eye : face.getEyeAnimations()) {
        EXPECT_EQ(eye->getColumns(), 4);
        EXPECT_EQ(eye->getRows(), 2);
        EXPECT_EQ(names(*eye), eyes);
    }
    const auto& mouth = *face.getMouthAnimations().front();
    EXPECT_EQ(mouth.getRows(), 4);
    const std::vector<std::string> shapes = {
        "normal",   "tired",    "happy",    "suspicious", "fear",     "terror",   "mad",      "talk",
        "phonem_e", "phonem_r", "phonem_s", "phonem_h",   "phonem_f", "phonem_n", "phonem_a", "phonem_ov"};
    EXPECT_EQ(names(mouth), shapes);
    EXPECT_EQ(face.getMouthExpression(), "normal");
    EXPECT_EQ(face.blinkExpression(), "blink");

    face.setEyeExpression("mad");
    face.startBlinking();
    step();
    EXPECT_EQ(face.currentEyeExpression(), "blink");
    step(int(0.12 / STEP) + 1);
    EXPECT_EQ(face.currentEyeExpression(), "mad");
}

// The base pose is held at full weight every frame, so a throw plays over
// the stones loop without fading it; the jump's start and landing fall back
// to the idle pose.
TEST_F(GhormAnimationTest, ActionsPlayOverTheHeldPose)
{
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    GhormAnimationController& animation = *ghorm->getGhormAnimationController();
    animation.playStonesLoop();
    animation.playThrow();
    for (int i = 0; i < 30; ++i) {
        animation.evaluate(i * STEP, STEP);
        ASSERT_FLOAT_EQ(weightOf(animation, GhormAnimationController::STONES_LOOP), 1.0f) << i;
    }
    EXPECT_EQ(animation.getBaseAnimation(), GhormAnimationController::STONES_LOOP);
    EXPECT_FLOAT_EQ(weightOf(animation, GhormAnimationController::IDLE), 0.0f) << "the old pose faded out";

    animation.playAngry();
    EXPECT_EQ(animation.getBaseAnimation(), GhormAnimationController::ANGRY);
    animation.playLanding();
    EXPECT_EQ(animation.getBaseAnimation(), GhormAnimationController::IDLE);
    animation.playStonesLoop();
    animation.playJumpStart();
    EXPECT_EQ(animation.getBaseAnimation(), GhormAnimationController::IDLE);
}

// The antagonist turns to the player, or to a look-at target set by a
// cutscene; a target straight above gives no heading and turns nothing.
TEST_F(GhormAnimationTest, ItTurnsToThePlayerOrItsLookAtTarget)
{
    addFloor();
    RefPtr<Ghorm> ghorm = addGhorm(Vector(0.0f, 1.0f, 0.0f));
    GhormAnimationController& animation = *ghorm->getGhormAnimationController();
    ActorCharacterController& character = *ghorm->getCharacterController();
    RefPtr<Pellix> player = addPellix(Vector(5.0f, 1.0f, 0.0f));
    const float pi = 3.14159265f;
    animation.evaluate(0.0, STEP);
    // Headings run clockwise seen from above: +x is a quarter turn back.
    EXPECT_NEAR(character.getCurrentRotation(), -pi / 2.0f, 1e-3f) << "towards +x";

    quarn::objects::NodeRefPtr target = new quarn::objects::Node;
    target->setTranslation(Vector(0.0f, 1.0f, -5.0f));
    stage.root().addChild(target.get());
    animation.setLookAtNode(target.get());
    animation.evaluate(0.0, STEP);
    EXPECT_NEAR(std::fabs(character.getCurrentRotation()), pi, 1e-3f) << "towards -z";

    const float before = character.getCurrentRotation();
    const Vector at = ghorm->getBody()->position();
    target->setTranslation(Vector(at.x, at.y + 5.0f, at.z));
    animation.evaluate(0.0, STEP);
    EXPECT_FLOAT_EQ(character.getCurrentRotation(), before);
}

// Over an antagonist whose bounding sphere has radius 2, the bubble is 8 by
// 8 units and floats 6 units above its origin, in the level's scene.
TEST_F(GhormAnimationTest, TheCurseBubbleIsFourRadiiWideThreeAbove)
{
    quarn::objects::NodeRefPtr head = boxNode(Vector(2.0f, 1.0f, -3.0f), 2.0f / std::sqrt(3.0f), "head");
    Vector centre;
    ASSERT_NEAR(head->getBoundingSphere(centre), 2.0f, 1e-4f);
    RefPtr<ghorm::CurseBubbleController> controller = new ghorm::CurseBubbleController(head.get());
    quarn::objects::Node* bubble = controller->getBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getParent(), &stage.levelScene());
    bubble->getVisual()->updateMeshIfDirty();
    Vector minimum, maximum;
    bubble->getVisual()->getExtent(minimum, maximum);
    EXPECT_NEAR(maximum.x - minimum.x, 8.0f, 1e-4f);
    EXPECT_NEAR(maximum.y - minimum.y, 8.0f, 1e-4f);

    controller->evaluate(0.0, STEP);
    EXPECT_NEAR((bubble->getTranslation() - Vector(2.0f, 7.0f, -3.0f)).length(), 0.0f, 1e-4f);

    quarn::objects::NodeRefPtr below = new quarn::objects::Node;
    bubble->addChild(below.get());
    controller->setBubbleVisible(false);
    EXPECT_TRUE(bubble->isHidden());
    EXPECT_TRUE(below->isHidden());
    controller->setBubbleVisible(true);
    EXPECT_FALSE(below->isHidden());
}

} // namespace
} // namespace quarn::pebblewick::test
