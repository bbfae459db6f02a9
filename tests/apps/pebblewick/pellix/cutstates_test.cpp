/*
 * Drives the player's laser through scripted mouse input on a simulated stage and checks aiming,
 * line drawing, the running cut and the pieces it leaves. A press enters the aim state, motion
 * draws a line about the aimed point, and the release either starts a timed cut or falls back to
 * walking. Most tests advance the world with cutFrame(), which also logs the sounds started, so
 * input set between two calls reaches the game as one poll. A few tests call a state or strategy
 * directly where a whole frame would disturb the values under test. Cut durations are checked
 * apart from the stage, in a settings layer.
 */
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "apps/pebblewick/pellix/controllers/effectcontroller.h"
#include "apps/pebblewick/pellix/cutmechanics.h"
#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "quarn/render/renderpass.h"
#include "quarn/graphics/display.h"
#include "quarn/physics/body.h"
#include "tests/apps/pebblewick/pellix/cuttestsupport.h"

namespace quarn::pebblewick::pellix::test {
namespace {

using quarn::pebblewick::test::volumeOf;

// Every edge, its corners taken by position, used exactly once each way:
// the surface is closed and has no edge three faces share.
bool isClosedOnceEachWay(quarn::objects::Visual& visual)
{
    quarn::mesh::MeshSplitter splitter;
    splitter.readVertices(visual);
    splitter.readTriangles(visual);
    using Key = std::tuple<long, long, long>;
    // Corners are compared by position rounded to 1/10000, so 0.25 becomes 2500. Vertices that
    // share a place but have separate indices, as at a hard edge, then count as one corner, and
    // tiny float differences don't open a seam.
    auto key = [&splitter](std::uint32_t v) {
        const Vector p = splitter.getPosition(v);
        return Key(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    // An ordered map, because std::tuple and std::pair come with operator< but no standard hash.
    // The pair is directed: (a, b) and (b, a) are separate entries.
    std::map<std::pair<Key, Key>, int> edges;
    for (const auto& t : splitter.getTriangles())
        for (int i = 0; i < 3; ++i) {
            const Key a = key(t.v[i]), b = key(t.v[(i + 1) % 3]);
            // An edge whose ends round to the same key has no length at this precision and would
            // be its own reverse, so it is left out of the count.
            if (a != b)
                ++edges[{a, b}];
        }
    // Neighbouring faces with the same winding run along their common edge in opposite directions.
    // A missing reverse means a hole or a flipped face, and a count of 2 means that two faces use
    // the edge the same way.
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    // A mesh without usable edges would pass the loop untested, so it counts as not closed.
    return !edges.empty();
}

// Adds mouse strokes to the cutting fixture. drawLine() leaves the button held so that a test can
// look at the aim state; release() then ends the stroke, and its single frame is enough for the
// player to reach the cut or walk state.
class CutStateTest : public CutFixture
{
protected:
    // Presses the laser, draws a line by moving the cursor by (x, y) in
    // cursor units over a few frames, and releases it.
    void drawLine(float x, float y, int holdFrames = 20)
    {
        // The press gets a frame of its own, so the aim is settled before the motion arrives and
        // the motion only draws the line.
        mouse->buttonDown(0);
        cutFrame();
        const float sensitivity = input->getMouseSensitivity();
        // The mouse takes whole counts, which the input scales by the sensitivity. Dividing first
        // turns cursor units into counts: at a sensitivity of 0.01, 0.5 would become 50. The
        // rounding is why tests compare the cursor with a tolerance.
        mouse->moveRelative(int(std::lround(x / sensitivity)), int(std::lround(y / sensitivity)));
        // The hold matters as well as the motion: a release after only a few frames comes before
        // the tool is in hand, which the refusal test covers with a hold of 3.
        cutFrame(holdFrames);
    }

    void release()
    {
        mouse->buttonUp(0);
        cutFrame();
    }

    // Frames until the crystal has left the world or the frames run out;
    // the seconds it took.
    double framesUntilGone(Crystal& crystal, int limit = 600)
    {
        // Measured on the stage's clock. A crystal that is already gone gives 0, and one that
        // never leaves gives the time of the full limit, so callers compare the result or check
        // the state afterwards. The caller must hold a reference, as the crystal is still read
        // after it has left the world.
        const double from = stage.time();
        for (int i = 0; i < limit && crystal.getWorldModel(); ++i)
            cutFrame();
        return stage.time() - from;
    }

    // Gives null when the entity found is not a Crystal, and also when the lookup itself gives
    // null, since dynamic_cast passes null through.
    Crystal* piece(const std::string& name) const { return dynamic_cast<Crystal*>(world->getEntityByName(name)); }
};

// A quick click on the laser, held for one poll or let go before the poll
// even saw it, aims and then lets go again.
TEST_F(CutStateTest, AQuickClickAimsAndLetsGo)
{
    addFloor();
    addCutter();
    addRockInView(8.0f);
    cutFrame();
    // Both variants share one stage. That works because the first ends with the player walking
    // again, which is where the second has to start.
    for (const bool withinOnePoll : {false, true}) {
        SCOPED_TRACE(withinOnePoll ? "down and up within one poll" : "held for one poll");
        mouse->buttonDown(0);
        if (withinOnePoll)
            mouse->buttonUp(0);
        // With the release already queued, this one frame must still show the aim state; the press
        // may not be swallowed by the release that follows it.
        cutFrame();
        EXPECT_TRUE(player->stateIs(Pellix::STATE_AIM));
        if (!withinOnePoll)
            mouse->buttonUp(0);
        cutFrame(3);
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    }
}

// A flick: the press and the line's motion reach one poll, with or without
// the release. The motion draws the line from where the press aimed; the
// view stays where it was, and the rock is cut.
TEST_F(CutStateTest, AStrokeWithinOnePollDrawsTheLineInsteadOfTurningTheView)
{
    for (const bool releasedInThePoll : {false, true}) {
        SCOPED_TRACE(releasedInThePoll ? "press, motion and release in one poll" : "press and motion in one poll");
        // Rebuilds the stage in the first round too. The framework has called SetUp() before the
        // body and calls TearDown() after it, so tearing down first keeps the calls paired.
        TearDown();
        SetUp();
        addFloor();
        addCutter();
        RefPtr<Crystal> rock = addRockInView(8.0f);
        cutFrame();
        // Taken before the press and later compared for exact equality: even a small share of the
        // stroke leaking into the view would show.
        const float yaw = walkCamera().getYaw();
        const float pitch = walkCamera().getPitch();
        const float sensitivity = input->getMouseSensitivity();
        mouse->buttonDown(0);
        mouse->moveRelative(0, int(std::lround(0.5f / sensitivity)));
        if (releasedInThePoll)
            mouse->buttonUp(0);
        cutFrame();
        ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
        EXPECT_EQ(aim().getTarget(), rock.get()) << "aimed where the press was";
        EXPECT_NEAR(aim().getAimInputStrategy()->getCursorY(), 0.5f, 0.01f) << "the motion drew the line";
        EXPECT_EQ(walkCamera().getYaw(), yaw);
        EXPECT_EQ(walkCamera().getPitch(), pitch);
        if (!releasedInThePoll)
            mouse->buttonUp(0);
        // In both variants the cut starts in this frame. A release that came with the press is
        // held over for one frame, so the aim state has been seen before it ends.
        cutFrame();
        EXPECT_TRUE(player->stateIs(Pellix::STATE_CUT));
        EXPECT_EQ(plays("sounds.pellix.laser"), 1);
    }
}

// The next stroke begun within the poll that ends a line: its motion came
// after the line was let go and does not lengthen it.
TEST_F(CutStateTest, TheNextStrokesMotionWithinThePollOfTheReleaseLeavesTheLineAlone)
{
    addFloor();
    addCutter();
    addRockInView(8.0f);
    cutFrame();
    drawLine(0.0f, 0.5f);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
    const float sensitivity = input->getMouseSensitivity();
    // The order of these three calls is the test: release, new press, then sideways motion, all
    // within one poll. The cursor must stay at (0, 0.5), where the first stroke left it, and not
    // run on to x = 0.5.
    mouse->buttonUp(0);
    mouse->buttonDown(0);
    mouse->moveRelative(int(std::lround(0.5f / sensitivity)), 0);
    cutFrame();
    EXPECT_TRUE(player->stateIs(Pellix::STATE_CUT));
    EXPECT_NEAR(aim().getAimInputStrategy()->getCursorX(), 0.0f, 0.01f) << "the line ran on after the release";
    EXPECT_NEAR(aim().getAimInputStrategy()->getCursorY(), 0.5f, 0.01f);
    // Lets go of the second press, which is still held.
    mouse->buttonUp(0);
    cutFrame();
}

// Follows one cut from start to end: the plan while aiming, the beam, camera and finish task while
// cutting, then the clean-up, the two pieces and their fall.
TEST_F(CutStateTest, ALineDrawnAcrossARockCutsItIntoTwoPiecesThatFallToRestOnTheFloor)
{
    addFloor();
    addCutter();
    RefPtr<Crystal> rock = addRockInView(8.0f);
    cutFrame();

    drawLine(0.0f, 0.5f);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
    EXPECT_EQ(aim().getTarget(), rock.get());
    EXPECT_TRUE(rock->isFrozen()) << "the aimed rock holds still";
    // Validation runs while aiming: the rock is marked and nothing is said.
    ASSERT_EQ(aim().getPlan().m_markedStones.size(), 1u);
    EXPECT_EQ(aim().getPlan().m_markedStones[0].m_crystal, rock);
    EXPECT_EQ(aim().getPlan().m_message, "");

    release();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_CUT));
    EXPECT_EQ(plays("sounds.pellix.laser"), 1);
    EXPECT_NE(cut().getLaserNode()->getParent(), nullptr) << "the beam is in the scene";
    // Exactly one finish task may wait in the scheduler. It ends the cut when the planned time is
    // up, and the count must be back at 0 afterwards.
    EXPECT_EQ(finishTasks(), 1u);
    const double duration = cut().getCutAnimationStrategy()->getDuration();
    // The hit path is the rock's 1 m height, cut at 2 m/s.
    EXPECT_NEAR(duration, 0.5, 0.1);
    // A short cut is watched from the walking camera's boom at half zoom.
    const cutstate::CutCameraStrategy& camera = *cut().getCutCameraStrategy();
    EXPECT_EQ(camera.getZoom(), 0.5f);
    EXPECT_EQ(camera.getBoomOffset().z, walkCamera().getBoomOffset().z);
    EXPECT_EQ(camera.getYaw(), walkCamera().getYaw());

    cutFrame();
    controllers::EffectController& effects = *player->getPellixEffectController();
    EXPECT_TRUE(effects.areCutEffectsRunning()) << "sparks where the beam meets the rock";
    // The beam leaves the player and points at the rock.
    const Vector beamFrom = cut().getLaserNode()->getTranslation();
    EXPECT_LT((beamFrom - player->getNode()->translationAbsolute()).length(), 1.5f);
    const Vector beamMiddle = cut().getBeamNode()->translationAbsolute();
    // The beam node sits at the beam's middle, so it is half the beam's length away from the laser
    // node at its start.
    EXPECT_NEAR((beamMiddle - beamFrom).length(), cutstate::CutState::BEAM_LENGTH * 0.5f, 0.01f);
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.95
    // means within about 18 degrees of the rock's centre.
    EXPECT_GT((beamMiddle - beamFrom).normalized().dot((rock->getNode()->translationAbsolute() - beamFrom).normalized()),
              0.95f);

    // The added STEP stands for the frame already run since the cut began, before this measurement
    // started.
    const double took = framesUntilGone(*rock) + STEP;
    EXPECT_NEAR(took, duration, 2.5 * STEP) << "cut when the planned time is up";
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_EQ(finishTasks(), 0u);
    EXPECT_EQ(cut().getLaserNode()->getParent(), nullptr);
    EXPECT_FALSE(effects.areCutEffectsRunning());
    EXPECT_EQ(profile->getStat(cutstate::CutState::STAT_FINISHED_CUTS), 1);
    EXPECT_EQ(profile->getStat(8), 1) << "one stone cut in the cut state";
    EXPECT_TRUE(bubbles().empty());

    // The pieces take the rock's name with _0 and _1 appended. A missing rock_2 shows that the cut
    // made no third piece.
    std::vector<RefPtr<Crystal>> pieces = {piece("rock_0"), piece("rock_1")};
    ASSERT_TRUE(pieces[0] && pieces[1]);
    EXPECT_EQ(piece("rock_2"), nullptr);
    float volume = 0.0f;
    for (const RefPtr<Crystal>& made : pieces) {
        SCOPED_TRACE(made->getName());
        EXPECT_EQ(made->getBodyBehavior(), Entity::BO_DYNAMIC);
        EXPECT_EQ(made->getCutCount(), 1);
        ASSERT_NE(made->getBody(), nullptr);
        quarn::objects::Visual& visual = *made->getNode()->getVisual();
        EXPECT_TRUE(isClosedOnceEachWay(visual));
        const float v = volumeOf(visual);
        // The rock has a mass of 10 in 1 cubic metre, so the factor is 10: a half of 0.475 cubic
        // metres must weigh 4.75.
        EXPECT_NEAR(made->getMass(), 10.0f * v, 1e-3f) << "mass by volume";
        volume += v;
    }
    // The plane through the camera and the vertical line is x = const: the
    // kerf takes 0.05 of the 1 m² section.
    EXPECT_NEAR(volume, 0.95f, 0.0095f);

    // The rock was static and hung in the air, while its pieces are dynamic, so they need time to
    // drop and settle before their speed and height mean anything.
    cutFrame(240);
    for (const RefPtr<Crystal>& made : pieces) {
        SCOPED_TRACE(made->getName());
        EXPECT_LT(made->getBody()->linearVelocity().length(), 0.05f) << "at rest";
        const float y = made->getBody()->position().y;
        EXPECT_GT(y, 0.2f) << "on the floor, not through it";
        EXPECT_LT(y, 0.8f);
    }
}

TEST_F(CutStateTest, RefusalsAreToldByBubbleAndSoundAndTheRadioSpeaksOnlyWhenArmed)
{
    struct Case
    {
        const char* what;
        std::vector<int> items;
        // Length the item list is cut or grown to once the items are set; a short list must read
        // as a missing tool.
        std::size_t itemCount;
        // Frames the laser is held before it is released.
        int hold;
        // Whether the press gets as far as the aim state. It also picks the expected node of the
        // refusal sound and whether the unarm sound plays.
        bool aims;
        std::vector<std::string> bubbles;
    };
    // The scenario records calls as text, so these strings must match in full, arguments and
    // spacing included. A missing tool is answered with the same battery message.
    const std::string noBattery = "showBubble(pellix, I have to find my battery first!, 1.5)";
    const std::string noLine = std::string("showBubble(radio, ") + cutmechanics::MESSAGE_LINE_TOO_SHORT + ", 1.5)";
    const Case cases[] = {
        {"no battery", {Items::TOOL}, Items::COUNT, 20, false, {noBattery}},
        {"no tool", {Items::BATTERY}, Items::COUNT, 20, false, {noBattery}},
        {"an item list too short for the tool", {Items::BATTERY}, 4, 20, false, {noBattery}},
        {"no line, armed", {Items::BATTERY, Items::TOOL}, Items::COUNT, 20, true, {noLine}},
        {"no line, released before the tool is in hand", {Items::BATTERY, Items::TOOL}, Items::COUNT, 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh stage.
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        addFloor();
        addCutter(false);
        PlayerProgress& progress = *player->getPlayerProgress();
        for (int item : c.items)
            progress.setItem(item, true);
        // Comes after the items are set, so the list has the case's length when the laser is
        // pressed.
        progress.editItems().resize(c.itemCount);
        addRockInView(8.0f);
        cutFrame();

        mouse->buttonDown(0);
        cutFrame();
        EXPECT_EQ(player->stateIs(Pellix::STATE_AIM), c.aims);
        cutFrame(c.hold);
        release();
        EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
        // The short hold expects an empty list here and still one refusal sound below: the sound
        // doesn't depend on the tool being in hand, the radio's message does.
        EXPECT_EQ(bubbles(), c.bubbles);
        EXPECT_EQ(plays("sounds.pellix.thatdoesntwork"), 1);
        // A refused entry sounds from the model, a refused cut from the player.
        EXPECT_EQ(playedAt("sounds.pellix.thatdoesntwork"), c.aims ? player->getNode() : player->getScene());
        EXPECT_EQ(plays("sounds.pellix.laser"), 0);
        EXPECT_EQ(plays("sounds.pellix.unarm"), c.aims ? 1 : 0);
    }
}

TEST_F(CutStateTest, ReleasingAToolMidCutRestoresTheUncutRockAndLeavesNoTask)
{
    addFloor();
    // At 0.1 m/s the rock's 1 m would take 10 s, which the upper bound cuts to 3 s. That makes a
    // cut long enough to interrupt and to get the long-cut camera.
    settingsRegistry().setValue("gameplay.cut.meterperseconds", "0.1");
    addCutter();
    RefPtr<Crystal> rock = addRockInView(8.0f);
    cutFrame();
    drawLine(0.0f, 0.5f);
    release();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_CUT));
    EXPECT_NEAR(cut().getCutAnimationStrategy()->getDuration(), MAX_DURATION, 1e-6);
    ASSERT_TRUE(rock->isFrozen());
    // A cut longer than 2 s is watched over the shoulder.
    const cutstate::CutCameraStrategy& camera = *cut().getCutCameraStrategy();
    EXPECT_EQ(camera.getZoom(), 0.6f);
    EXPECT_EQ(camera.getBoomOffset().x, -0.25f);
    EXPECT_EQ(camera.getBoomOffset().z, -2.0f);
    EXPECT_EQ(camera.getTarget().x, -0.5f);
    cutFrame(30);

    // The second button's messages reach the player a frame later.
    mouse->buttonDown(2);
    cutFrame(2);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_CUT)) << "pressing another tool does nothing";
    mouse->buttonUp(2);
    // The release of the other button ends the cut, not its press, which the check above has just
    // shown to do nothing.
    cutFrame(2);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_FALSE(rock->isFrozen());
    EXPECT_EQ(finishTasks(), 0u);
    EXPECT_EQ(cut().getLaserNode()->getParent(), nullptr);
    EXPECT_EQ(cut().getLaserSound(), nullptr);

    // Runs past the longest possible duration, so a finish task or queued cut left behind would
    // have had time to act on the rock.
    cutFrame(int(MAX_DURATION / STEP) + 10);
    EXPECT_EQ(rock->getWorldModel(), world) << "no late finish cuts it";
    EXPECT_EQ(piece("rock_0"), nullptr);
    EXPECT_EQ(profile->getStat(cutstate::CutState::STAT_FINISHED_CUTS), 0);
}

// The level's passes as the aim state finds them: two of the four
// highlight passes exist.
class HighlightPasses : public settings::ControlledStage, public settings::StageControl
{
public:
    // Puts itself in place as the global StageControl and remembers the one before, which the
    // destructor puts back. It doesn't own the level, which must outlive it. Registering just two
    // passes makes the aim state cope with the absent ones.
    explicit HighlightPasses(settings::ControlledStage* level) : m_level(level)
    {
        m_previous = StageControl::instance();
        StageControl::setInstance(this);
        for (int index : {renderer::RenderPassManager::RP_HIGHLIGHT, renderer::RenderPassManager::RP_HIGHLIGHT_COMBINE})
            passes.registerRenderPass(index, new quarn::render::RenderPass);
    }
    ~HighlightPasses() override { StageControl::setInstance(m_previous); }
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool, renderer::RenderTargetManager&) override {}
    renderer::RenderPassManager* getRenderPasses() override { return &passes; }
    // Answers with itself, so a search for the active level's render passes ends at the two above,
    // while the current stage is still the real one.
    settings::ControlledStage* getActiveLevel() override { return this; }
    settings::ControlledStage* getCurrentStage() override { return m_level; }

    bool enabled(int index) const
    {
        // The cast is unchecked and the result is used at once, so the index must be one of the
        // two registered passes.
        return static_cast<quarn::render::RenderPass*>(passes.getRenderPass(index))->isEnabled();
    }

    renderer::RenderPassManager passes;

private:
    settings::ControlledStage* m_level;
    StageControl* m_previous = nullptr;
};

TEST_F(CutStateTest, TheHighlightPassesThatExistShowWhileAiming)
{
    addFloor();
    addCutter();
    addRockInView(8.0f);
    // A local of the test body, so the previous StageControl is back before the fixture's
    // TearDown() runs.
    HighlightPasses level(&stage);
    // Both start switched off, so finding them on later proves that aiming did it.
    for (int index : {renderer::RenderPassManager::RP_HIGHLIGHT, renderer::RenderPassManager::RP_HIGHLIGHT_COMBINE})
        static_cast<quarn::render::RenderPass*>(level.passes.getRenderPass(index))->setEnabled(false);
    mouse->buttonDown(0);
    cutFrame();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
    EXPECT_TRUE(level.enabled(renderer::RenderPassManager::RP_HIGHLIGHT));
    EXPECT_TRUE(level.enabled(renderer::RenderPassManager::RP_HIGHLIGHT_COMBINE));
    EXPECT_TRUE(aim().getSplitMarker()->isVisible());
    cutFrame(5);
    // No line was drawn, so the release is refused and leads to walking. The passes and the marker
    // must go off on this way out as well.
    release();
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_FALSE(level.enabled(renderer::RenderPassManager::RP_HIGHLIGHT));
    EXPECT_FALSE(level.enabled(renderer::RenderPassManager::RP_HIGHLIGHT_COMBINE));
    EXPECT_FALSE(aim().getSplitMarker()->isVisible());
}

TEST_F(CutStateTest, BeingLiftedEndsTheCut)
{
    addFloor();
    addCutter();
    RefPtr<Crystal> rock = addRockInView(8.0f);
    cutFrame();
    drawLine(0.0f, 0.5f);
    release();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_CUT));
    quarn::physics::Body& body = *character().getBody();
    body.setLinearVelocity(Vector(0.0f, 0.9f, 0.0f));
    // Updates the state directly and not through a frame, so that it reads the velocity just set,
    // before a physics step can change it. 0.9 is below the limit of 1 and 1.5 is above it.
    cut().update(stage.time(), STEP);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_CUT)) << "not faster than 1 upwards";
    body.setLinearVelocity(Vector(0.0f, 1.5f, 0.0f));
    cut().update(stage.time(), STEP);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    EXPECT_FALSE(rock->isFrozen());
    EXPECT_EQ(finishTasks(), 0u);
}

TEST_F(CutStateTest, TheSweepCutsAStoneItHasPassedAtTheNextStateUpdateAndTheFinishCutsTheFirst)
{
    addFloor();
    settingsRegistry().setValue("gameplay.cut.meterperseconds", "1");
    addCutter();
    // Each rock is 1 m wide and 0.8 m off the view's middle, so they span about -1.3 to -0.3 and
    // 0.3 to 1.3. One level line crosses both.
    RefPtr<Crystal> left = addRockInView(8.0f, "left", 10.0f, -0.8f);
    RefPtr<Crystal> right = addRockInView(8.0f, "right", 10.0f, 0.8f);
    cutFrame();
    drawLine(0.5f, 0.0f);
    ASSERT_EQ(aim().getPlan().m_markedStones.size(), 2u) << aim().getPlan().m_message;
    release();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_CUT));
    cutmechanics::CutPlan& plan = aim().getPlan();
    // References of the test's own, since both crystals leave the world and are still asked for
    // their world and name afterwards.
    RefPtr<Crystal> first = plan.m_markedStones[0].m_crystal;
    RefPtr<Crystal> second = plan.m_markedStones[1].m_crystal;

    // The sweep only queues what it passes; the state's update cuts it,
    // outside the walk over the scene graph.
    int frames = 0;
    // Stops in the very frame that fills the queue, before the state's next update empties it. The
    // frame limit keeps a sweep that never passes a stone from hanging the test.
    while (cut().getQueuedCuts().empty() && player->stateIs(Pellix::STATE_CUT) && frames++ < 600)
        cutFrame();
    ASSERT_EQ(cut().getQueuedCuts().size(), 1u);
    EXPECT_EQ(cut().getQueuedCuts()[0], second);
    EXPECT_EQ(second->getWorldModel(), world) << "not cut inside the sweep";
    cutFrame();
    EXPECT_EQ(second->getWorldModel(), nullptr);
    EXPECT_EQ(first->getWorldModel(), world);
    ASSERT_TRUE(player->stateIs(Pellix::STATE_CUT));

    // Used only to wait; the sweep leaves the first marked stone to the finish, which also ends
    // the state.
    framesUntilGone(*first);
    EXPECT_TRUE(player->stateIs(Pellix::STATE_WALK));
    for (const std::string& name : {first->getName(), second->getName()}) {
        EXPECT_NE(piece(name + "_0"), nullptr) << name;
        EXPECT_NE(piece(name + "_1"), nullptr) << name;
    }
    EXPECT_EQ(profile->getStat(8), 2);
}

// The cut settings, read from a layer of their own: a key the layer lacks
// is one the settings files lack.
TEST(CutDuration, TheHitPathOverTheSpeedWithinItsBoundsAndAlwaysFinite)
{
    struct Case
    {
        const char* what;
        // Null in this or the two bounds means that the key isn't set at all, which differs from a
        // text that is no number.
        const char* speed;
        const char* shortest;
        const char* longest;
        float path;
        double duration;
    };
    // Path over speed, then the bounds: 1.0 / 2 = 0.5 lies between them, 0.2 / 2 = 0.1 is raised
    // to 0.3, and 10 / 2 = 5 is lowered to 3. Without a usable speed the shortest duration counts,
    // or 0 if that is missing too.
    const Case cases[] = {
        {"path over speed", "2", "0.3", "3", 1.0f, 0.5},
        {"below the shortest", "2", "0.3", "3", 0.2f, 0.3},
        {"above the longest", "2", "0.3", "3", 10.0f, 3.0},
        {"no speed: the shortest", "0", "0.3", "3", 1.0f, 0.3},
        {"a negative speed: the shortest", "-1", "0.3", "3", 1.0f, 0.3},
        {"a speed that is no number: the shortest", "fast", "0.3", "3", 1.0f, 0.3},
        {"no bounds", "2", nullptr, nullptr, 1.0f, 0.5},
        {"no speed and no bounds", nullptr, nullptr, nullptr, 1.0f, 0.0},
    };
    // In the same order as the values array in the loop, which is matched to it by index.
    const char* keys[] = {"gameplay.cut.meterperseconds", "gameplay.cut.minduration", "gameplay.cut.maxduration"};
    settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The registry is shared, so the layer must come off again in each round. The checks
        // before the pop are EXPECTs, which don't leave the function when they fail.
        registry.pushLayer("durations");
        const char* values[] = {c.speed, c.shortest, c.longest};
        for (int i = 0; i < 3; ++i)
            if (values[i])
                registry.setValue(keys[i], values[i]);
        const double duration = cutstate::CutAnimationStrategy::cutDuration(c.path);
        EXPECT_TRUE(std::isfinite(duration));
        EXPECT_NEAR(duration, c.duration, 1e-6);
        registry.popLayer("durations");
    }
}

TEST_F(CutStateTest, TheAimedPointIsTheFirstHitOrAFastStoneNearTheViewOrTheLaserRange)
{
    // No floor here: the view ray must be able to miss everything, or the floor would be the first
    // hit.
    addCutter();
    quarn::objects::Camera& camera = stage.camera();
    const Vector eye = camera.translationAbsolute();
    const Vector view = camera.direction().normalized();
    // A small stone to the side of the view ray, which misses it; seen from
    // the player, some 5 m away, 0.35 m off the view is within pi/32.
    RefPtr<Crystal> stone = addCrystal(eye + view * 8.0f + Vector(0.35f, 0.0f, 0.0f), 5.0f, Entity::BO_DYNAMIC,
                                       0.25f, "thrown");
    struct Case
    {
        const char* what;
        Vector velocity;
        // Distance from the eye along the view; negative puts the stone behind the camera.
        float along;
        Vector offset;
        bool assisted;
    };
    // Behind the camera the stone lies on the view's line but not on its
    // ray: what the camera turns its back on is not aimed at.
    const Case cases[] = {
        {"fast, near the view", Vector(0.0f, 0.0f, -3.0f), 8.0f, Vector(0.35f, 0.0f, 0.0f), true},
        {"at 2 m/s exactly", Vector(0.0f, 0.0f, -2.0f), 8.0f, Vector(0.35f, 0.0f, 0.0f), false},
        {"fast, too far off the view", Vector(0.0f, 0.0f, -3.0f), 8.0f, Vector(1.2f, 0.0f, 0.0f), false},
        {"fast, behind the camera", Vector(0.0f, 0.0f, -3.0f), -3.0f, Vector(0.0f, 0.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quarn::physics::Body* body = stone->getBody();
        const Vector at = eye + view * c.along + c.offset;
        // Body and node are both moved by hand, because no frame runs before the search to carry
        // the body's place over to the node.
        body->setPosition(at);
        body->setLinearVelocity(c.velocity);
        stone->getNode()->setTranslation(at);
        // Rules out distance as the reason for a refusal, which leaves speed and angle. Seen from
        // some 5 m, 0.35 m is about 0.07 rad and inside pi/32, or 0.098, while 1.2 m is about 0.24
        // and outside.
        ASSERT_LT((at - player->getBody()->position()).length(), player->getRange()) << "within reach";
        Vector target(0.0f, 0.0f, 0.0f, 1.0f);
        Entity* found = aim().findAimTarget(target);
        EXPECT_EQ(found, c.assisted ? stone.get() : nullptr);
        if (c.assisted) {
            Vector centre;
            // An assisted aim goes to the centre of the stone's bounding sphere, not to a point on
            // the view ray.
            stone->getNode()->getBoundingSphere(centre);
            EXPECT_LT((target - centre).length(), 1e-4f);
        } else {
            EXPECT_EQ(target.length(), 0.0f) << "unchanged";
        }
    }

    // Aiming at nothing puts the point at laser range along the view.
    stone->getBody()->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f));
    mouse->buttonDown(0);
    cutFrame();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
    EXPECT_EQ(aim().getTarget(), nullptr);
    const Vector expected = eye + view * player->getRange();
    EXPECT_LT((aim().getTargetPoint() - expected).length(), 0.05f);
}

TEST_F(CutStateTest, TheCursorStaysOnTheScreenIgnoresATinyStickAndKeepsTheLastWholeAspect)
{
    addCutter();
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    const std::uint32_t width = display.width(), height = display.height();
    // 800 by 400 gives an aspect of 2. The HUD's display size is reset after the change so that
    // the new one is picked up, and the original size is put back at the end because the display
    // is shared.
    display.resize(800, 400);
    Hud::resetDisplaySize();
    mouse->buttonDown(0);
    cutFrame();
    ASSERT_TRUE(player->stateIs(Pellix::STATE_AIM));
    aimstate::AimInputStrategy& cursor = *aim().getAimInputStrategy();

    cursor.look(0.2f, 0.1f, 1.0f, false, false, false, strategies::InputStrategy::DEVICE_KEYBOARD);
    EXPECT_FLOAT_EQ(cursor.getCursorX(), 0.1f) << "x is divided by the aspect 2";
    EXPECT_FLOAT_EQ(cursor.getCursorY(), 0.1f);
    // A display without size keeps the last whole aspect.
    display.resize(0, 0);
    // The second step adds 0.2 / 2 = 0.1 to the 0.1 already there. The old aspect of 2 is still in
    // use, and nothing is divided by the height of 0.
    cursor.look(0.2f, 0.0f, 1.0f, false, false, false, strategies::InputStrategy::DEVICE_KEYBOARD);
    EXPECT_FLOAT_EQ(cursor.getCursorX(), 0.2f);
    cursor.look(0.000005f, 0.0f, 1.0f, false, false, false, strategies::InputStrategy::DEVICE_PAD);
    EXPECT_FLOAT_EQ(cursor.getCursorX(), 0.2f) << "a stick below 0.00001 moves nothing";
    cursor.look(100.0f, -100.0f, 1.0f, false, false, false, strategies::InputStrategy::DEVICE_KEYBOARD);
    EXPECT_FLOAT_EQ(cursor.getCursorX(), 1.0f);
    EXPECT_FLOAT_EQ(cursor.getCursorY(), -1.0f);
    // The line always runs through the aimed point, mirrored about it.
    const Vector middle = (aim().getLineStart() + aim().getLineEnd()) * 0.5f;
    const Vector eye = stage.camera().translationAbsolute();
    EXPECT_NEAR((middle - eye).normalized().dot((aim().getTargetPoint() - eye).normalized()), 1.0f, 1e-4f);
    EXPECT_NEAR((aim().getLineStart() - eye).length(), (aim().getTargetPoint() - eye).length(), 1e-3f);

    display.resize(width, height);
    Hud::resetDisplaySize();
}

} // namespace
} // namespace quarn::pebblewick::pellix::test
