/*
 * Drives the cutscene overlay through scene updates at fixed time steps and checks the bars, the
 * fade quad, the pictures and the script start they control. The fixture supplies a level that
 * records what it was asked to do, and a clock that the tests advance by hand. Showing the bars
 * starts a slide; when it completes, the scenario's waiting tasks are released and input is
 * switched, and sliding out ends with the clean-up. Colours are read back from the materials of
 * the overlay nodes, so the tests see what would be drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/fadecontroller.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "tests/apps/pebblewick/scenario/cutscenelevel.h"

namespace {

using quarn::core::RefPtr;
using quarn::graphics::Color;
using quarn::pebblewick::BarController;
using quarn::pebblewick::FadeController;
using quarn::pebblewick::Scenario;

// Follows node, grid, shader and material state to the diffuse colour. If a link is absent it
// returns -1 in each channel, which matches no colour expected here, so the test fails with a
// message and does not crash.
Color overlayColor(quarn::objects::Node* node)
{
    auto* grid = dynamic_cast<quarn::objects::Grid*>(node->getVisual());
    auto* shader = grid ? dynamic_cast<quarn::graphics::Shader*>(grid->getMaterial()) : nullptr;
    return shader && shader->getMaterialState() ? shader->getMaterialState()->getDiffuse() : Color(-1, -1, -1, -1);
}

void expectOverlayColor(const Color& actual, const Color& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

class BarControllerTest : public ::testing::Test, public quarn::pebblewick::test::CutsceneLevelFixture
{
protected:
    // The level comes from a base class, which C++ constructs before the members, so it can be
    // used in this initialiser. The pointer is borrowed from the scenario.
    BarControllerTest() : bars(level.scenario->getBarController()) {}

    // Runs the overlay as the level's scene update does, at a fixed step.
    void frames(int count, double step = 0.005)
    {
        // The clock moves before the update, so the scene sees the time at the end of the step.
        // Two default steps make 0.01 seconds, the whole slide of the bars; the fade test passes
        // 0.5 to cover one second in two frames.
        for (int i = 0; i < count; ++i) {
            level.clock += step;
            pass->getScene()->update(level.clock, step);
        }
    }

    BarController* bars;
};

// A step of a script: notes that it ran.
class BarsNoteTask : public quarn::pebblewick::ScenarioTask
{
public:
    BarsNoteTask(Scenario* scenario, double time, int* runs) : ScenarioTask(scenario, time), m_runs(runs) {}
    void execute() override { ++*m_runs; }

private:
    // Points to a local variable of the test, which must still exist when the task runs.
    int* m_runs;
};

TEST_F(BarControllerTest, TheOverlayLivesInTheScenarioPassSeenByAPixelSizedOrthographicCamera)
{
    // One node is the pass's scene and the controller's root, with the controller attached to it;
    // that is why updating the scene in frames() moves the bars.
    quarn::objects::Node* root = pass->getScene();
    EXPECT_EQ(bars->getRoot(), root);
    EXPECT_TRUE(root->hasController(bars));
    quarn::objects::Camera* camera = pass->getCamera();
    EXPECT_EQ(bars->getCamera(), camera);
    EXPECT_EQ(camera->getName(), "ScenarioCam");
    EXPECT_TRUE(camera->isParallel());
    EXPECT_EQ(camera->getWidth(), WIDTH);
    EXPECT_EQ(camera->getHeight(), HEIGHT);
    // The camera sits at z 100, so among the overlays a larger z is nearer to it: fade quad 0.5,
    // image 0.75, square picture 0.85.
    EXPECT_EQ(camera->getTranslation().z, 100.0f);

    // Bars at the top and bottom edges, out; a fifth of the height once in.
    EXPECT_EQ(bars->getTopBar()->getTranslation().y, HEIGHT / 2.0f);
    EXPECT_EQ(bars->getBottomBar()->getTranslation().y, -HEIGHT / 2.0f);
    EXPECT_FLOAT_EQ(bars->getShownHeight(), HEIGHT * 0.2f);
    EXPECT_EQ(bars->getBarHeight(), bars->getMinimumHeight());
    EXPECT_FALSE(bars->isShown());
    // The fade quad, the image and the square picture stack in front.
    EXPECT_EQ(bars->getFadeNode()->getTranslation().z, 0.5f);
    EXPECT_EQ(bars->getImageNode()->getTranslation().z, 0.75f);
    EXPECT_EQ(bars->getQuadNode()->getTranslation().z, 0.85f);
    EXPECT_TRUE(bars->getImageNode()->isHidden());
    EXPECT_TRUE(bars->getQuadNode()->isHidden());
    expectOverlayColor(overlayColor(bars->getTopBar()), Color(0, 0, 0, 0));
}

TEST_F(BarControllerTest, ShownBarsAreInWithinAHundredthOfASecondAndStartTheScript)
{
    // Both rounds use the same level and bars, so the second relies on the first having slid the
    // bars out again; the log and the counter start afresh.
    for (bool retro : {false, true}) {
        SCOPED_TRACE(retro ? "retro level" : "level");
        level.retro = retro;
        level.asked.clear();
        int runs = 0;
        // Any value other than zero will do: it makes the reset to 0.0 checked below visible.
        level.scenario->setWaitedTime(4.0);
        level.scenario->appendTask(new BarsNoteTask(level.scenario.get(), 0.0, &runs));
        bars->setShown(true);

        // After 0.005 of 0.01 seconds the bars are strictly between out and in, and the task is
        // still queued.
        frames(1);
        EXPECT_GT(bars->getBarHeight(), bars->getMinimumHeight());
        EXPECT_LT(bars->getBarHeight(), bars->getShownHeight());
        EXPECT_EQ(level.scenario->getQueue().size(), 1u) << "the script waits for the bars";
        frames(1);
        EXPECT_EQ(bars->getBarHeight(), bars->getShownHeight());
        EXPECT_EQ(level.scenario->getScriptStart(), level.clock);
        EXPECT_EQ(level.scenario->getWaitedTime(), 0.0);
        EXPECT_TRUE(level.scenario->getQueue().empty());
        EXPECT_EQ(level.asked, (std::vector<std::string>{"input on"}));
        // Retro levels draw no bars, yet the bars still gate the cutscene.
        EXPECT_EQ(bars->getTopBar()->isHidden(), retro);
        EXPECT_EQ(bars->getBottomBar()->isHidden(), retro);
        // The task is due 0.0 after the script start, and that start was just set to the current
        // clock, so advancing to this same time is enough to have it run once.
        level.advanceTo(level.clock);
        EXPECT_EQ(runs, 1);

        // Once in, the clock is left alone.
        frames(3);
        EXPECT_EQ(level.asked.size(), 1u);

        // Going out, and the clean-up once they are.
        bars->setShown(false);
        // Sets the fade quad to full alpha while the bars are on their way out. It has to stay at
        // 1 during the slide and drop to 0 in the frame that completes it, together with "restore
        // view" and then "input off".
        level.scenario->startDark();
        frames(1);
        EXPECT_GT(bars->getBarHeight(), bars->getMinimumHeight());
        EXPECT_EQ(bars->getFadeAlpha(), 1.0f);
        frames(1);
        EXPECT_EQ(bars->getBarHeight(), bars->getMinimumHeight());
        EXPECT_EQ(bars->getFadeAlpha(), 0.0f);
        EXPECT_EQ(level.asked, (std::vector<std::string>{"input on", "restore view", "input off"}));
    }
}

// The end of a cutscene leaves the bars in to slide out; a cutscene frozen
// before they are out (the next of the pending ones) still gets its start.
TEST_F(BarControllerTest, AFreezeWhileTheBarsAreStillInSlidesThemInAgainAndStartsTheScript)
{
    // Puts the bars fully in without a slide and then sends them out. No frame runs before the
    // freeze, so they have not moved yet.
    bars->setBarHeight(bars->getShownHeight());
    bars->setShown(false);
    int runs = 0;
    level.scenario->appendTask(new BarsNoteTask(level.scenario.get(), 0.0, &runs));
    level.scenario->freeze();
    // The freeze drops the bars to their minimum at once, so the slide in starts from the
    // beginning and takes the usual two frames.
    EXPECT_EQ(bars->getBarHeight(), bars->getMinimumHeight());
    frames(2);
    EXPECT_EQ(bars->getBarHeight(), bars->getShownHeight());
    // Neither "restore view" nor "input off" appears: the interrupted slide out does not get its
    // clean-up.
    EXPECT_EQ(level.asked, (std::vector<std::string>{"input on"}));
    level.advanceTo(level.clock);
    EXPECT_EQ(runs, 1);
}

TEST_F(BarControllerTest, TheFadeQuadTakesTheBarColourAndItsOwnAlpha)
{
    // Red 1 arrives in the material as 5 while alpha 1 stays 1: the brightening applies to the
    // colour channels and leaves opacity alone.
    bars->setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    expectOverlayColor(overlayColor(bars->getTopBar()), Color(5, 0, 0, 1));
    expectOverlayColor(overlayColor(bars->getBottomBar()), Color(5, 0, 0, 1));
    bars->setFadeAlpha(1.0f);
    expectOverlayColor(overlayColor(bars->getFadeNode()), Color(5, 0, 0, 1));
    bars->setFadeAlpha(0.25f);
    expectOverlayColor(overlayColor(bars->getFadeNode()), Color(5, 0, 0, 0.25f));
}

TEST_F(BarControllerTest, PicturesShowForAKeyEvenWithoutTheirTextureAndHideForNone)
{
    for (bool image : {true, false}) {
        SCOPED_TRACE(image ? "image" : "quad");
        quarn::objects::Node* node = image ? bars->getImageNode() : bars->getQuadNode();
        auto show = [&](const std::string& key) {
            if (image)
                bars->showFullscreenImage(key);
            else
                bars->showQuadOverlay(key);
        };
        // No texture is registered for this key. The node is shown all the same, with a texture
        // state whose first unit holds no texture.
        show("textures.none.such");
        EXPECT_FALSE(node->isHidden());
        auto* grid = dynamic_cast<quarn::objects::Grid*>(node->getVisual());
        auto* shader = dynamic_cast<quarn::graphics::Shader*>(grid->getMaterial());
        ASSERT_NE(shader->getTextureState(), nullptr);
        EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture().get(), nullptr);
        show("");
        EXPECT_TRUE(node->isHidden());
    }
}

TEST_F(BarControllerTest, FadesDriveTheCurrentLevelsFadeQuadAndLeaveWhenDone)
{
    struct Case
    {
        Scenario::Fade direction;
        float duration;
        // Alpha after the first half second, and end after the second one. For a duration of 0 the
        // first value is already the final one.
        float halfway;
        float end;
    };
    for (const Case& c : {Case{Scenario::FADE_OUT, 1.0f, 0.5f, 1.0f}, Case{Scenario::FADE_IN, 1.0f, 0.5f, 0.0f},
                          Case{Scenario::FADE_OUT, 0.0f, 1.0f, 1.0f}, Case{Scenario::FADE_IN, 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", duration " << c.duration);
        // Differs from every expected value, so a fade that left the alpha alone or carried on
        // from it would be caught. Fading out raises alpha to 1, fading in lowers it to 0.
        bars->setFadeAlpha(0.75f);
        // The test keeps its own reference, so the pointer is still valid for the last check,
        // after the scene has let go of the finished controller.
        RefPtr<FadeController> fade(new FadeController(c.direction, c.duration));
        pass->getScene()->addController(fade.get());
        frames(1, 0.5);
        EXPECT_FLOAT_EQ(bars->getFadeAlpha(), c.halfway);
        frames(1, 0.5);
        EXPECT_FLOAT_EQ(bars->getFadeAlpha(), c.end);
        EXPECT_FALSE(pass->getScene()->hasController(fade.get()));
    }
}

} // namespace
