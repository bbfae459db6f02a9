/*
 * Drives the player's face controller on a generated model and checks which tiles and animations
 * come out of it. The fixture builds one submesh for each face mesh, puts the finished mesh on the
 * shared model node, then adds the player and borrows its animation controller. Tests change the
 * face through that controller and let time pass with frame(), which evaluates the animations
 * before it runs the scheduler. Eye results are mostly read back from texture matrices, mouth and
 * radio results mostly from animation weights.
 */
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "tests/apps/pebblewick/pellix/pellixtestsupport.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::controllers::AnimationController;
using quarn::animate::TileSheetAnimationController;

// tile() looks submeshes up by these names, so a renamed mesh has to change here and in the tests
// alike.
const char* const FACE_MESHES[] = {"mpellixeyeL",   "mpellixeyeR",  "mpellixglassL",
                                   "mpellixglassR", "mpellixmouth", "mpellixradio"};

// The player with a generated model that has the face's meshes and the
// goggles' animations, in the world on the test stage.
class PellixFaceTest : public PellixFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it clears the model's visual; the mesh set below would
        // otherwise be lost again.
        PellixFixture::SetUp();
        CharacterDescription d;
        d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}};
        for (const char* mesh : FACE_MESHES)
            d.meshes.emplace_back(mesh);
        d.animations = {"upellixglassesdown", "upellixglassesup", "upellixputonglasses", "upellixtakeoffglasses"};
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        // One submesh for each described mesh, added in the description's order, so index i means
        // the same part on both sides.
        for (std::size_t i = 0; i < d.meshes.size(); ++i) {
            quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
            // No program is needed, but the state must exist: tile() goes through it to the
            // textureMatrix uniform without a null check.
            shader->setShaderProgramState(new quarn::graphics::ShaderProgramState(nullptr));
            // A sheet writes its tile only into a shader with textures.
            shader->getOrCreateTextureState();
            quarn::core::RefPtr<quarn::objects::SubMesh> part = new quarn::objects::SubMesh(nullptr, shader.get());
            mesh->addSubMesh(part.get());
        }
        mesh->addController(cal3d.get());
        // The model is complete before the player enters the world, because the assertions below
        // expect both controllers to be there straight after addPellix().
        pellixModel->setVisual(mesh.get());
        addFloor();
        actor = addPellix(Vector(0.0f, 1.0f, 0.0f));
        ASSERT_NE(actor->getCal3DAnimationController(), nullptr);
        host = actor->getPellixAnimationController();
        ASSERT_NE(host, nullptr);
        // Blinking starts with the face; the tests blink when they ask.
        host->stopBlinking();
    }

    void TearDown() override
    {
        // The raw pointer goes before the player it came from. The model node outlives the test as
        // a registered resource, so its mesh is taken off here.
        host = nullptr;
        actor = nullptr;
        pellixModel->setVisual(nullptr);
        PellixFixture::TearDown();
    }

    // The scheduler runs last, so what a task changes shows in the animation weights only after
    // the next frame. Tests that wait for a task and then look at a pose need one more call.
    void frame(double dt = 0.01)
    {
        stage.time() += dt;
        host->evaluate(stage.time(), dt);
        actor->getCal3DAnimationController()->evaluate(stage.time(), dt);
        actor->getScheduler()->update(stage.time(), dt);
    }

    // The tile a sheet on a mesh of the model shows, from its texture
    // matrix; -1 when it matches no tile.
    int tile(const char* meshName, int columns, int rows)
    {
        // The result is dereferenced unchecked, so the name must be one of FACE_MESHES.
        quarn::objects::SubMesh* part = actor->getCal3DAnimationController()->findSubMesh(meshName);
        // The cast gives null both for a missing uniform and for one of another type; either way
        // the answer is -1.
        auto* matrix = dynamic_cast<quarn::graphics::uniforms::MatrixUniform*>(
            part->getMaterial()->shader()->getShaderProgramState()->getVertexUniformByName("textureMatrix"));
        if (!matrix)
            return -1;
        // Each candidate tile gets a probe animation that covers just t to t + 1. Its matrix at
        // time zero is the one expected for t, so the sheet layout is not worked out a second time
        // here.
        for (int t = 0; t < columns * rows; ++t) {
            quarn::animate::TileSheetAnimation probe(t, t + 1, 1.0f);
            const quarn::math::Matrix expected = probe.advance(0.0, columns, rows);
            bool same = true;
            for (int i = 0; i < 16; ++i)
                same = same && std::abs(expected(i % 4, i / 4) - matrix->get()(i % 4, i / 4)) < 1e-6f;
            if (same)
                return t;
        }
        return -1;
    }
    // Four columns and two rows give tiles 0 to 7, as many as the animations on each eye sheet.
    int eyeTile(const char* mesh) { return tile(mesh, 4, 2); }

    static std::string selected(const TileSheetAnimationController& sheet)
    {
        // Names of all animations above half weight are joined. Two selected at once would read as
        // one long name and none as an empty string, so comparing with a single name also proves
        // it is the only one.
        std::string names;
        for (const auto& animation : sheet.getAnimations())
            if (animation->getWeight() > 0.5f)
                names += animation->getName();
        return names;
    }
    std::string mouth() { return selected(*host->getMouthAnimations().front()); }
    std::string radio() { return selected(*host->getRadioSheet()); }

    RefPtr<Pellix> actor;
    AnimationController* host = nullptr;
};

TEST_F(PellixFaceTest, NamesIndicesAndMouthShapes)
{
    for (int i = 0; i < AnimationController::EXPRESSION_COUNT; ++i)
        EXPECT_EQ(AnimationController::expressionIndex(AnimationController::expressionName(i)), i);
    EXPECT_EQ(AnimationController::expressionName(6), "terror");
    EXPECT_EQ(AnimationController::expressionName(19), "radio_pulse");
    EXPECT_EQ(AnimationController::expressionName(20), "");
    EXPECT_EQ(AnimationController::expressionIndex("grumpy"), 0) << "unknown names are normal";

    // An empty shape means the letter has none of its own. That differs from "normal", the shape
    // for the full stop, the exclamation mark and the space.
    const std::pair<char, const char*> shapes[] = {
        {'f', "phonem_f"}, {'N', "phonem_n"}, {'a', "phonem_a"}, {'M', "phonem_a"}, {'o', "phonem_ov"},
        {'v', "phonem_ov"}, {'E', "phonem_e"}, {'r', "phonem_r"}, {'s', "phonem_s"}, {'H', "phonem_h"},
        {'.', "normal"},   {'!', "normal"},   {' ', "normal"},   {'i', ""},         {'?', ""},
        {'1', ""}};
    // The shapes of letters inside a text; the last one has none.
    host->say("xx");
    for (const auto& [letter, shape] : shapes)
        EXPECT_EQ(host->mouthShapeFor(letter), shape) << letter;
    // In a text of one letter the first is also the last, so 'h' gets no shape here although 'H'
    // had one above.
    host->say("h");
    EXPECT_EQ(host->mouthShapeFor('h'), "");
    host->say("");
}

TEST_F(PellixFaceTest, SheetsStartAtRestOnTheirMeshes)
{
    ASSERT_EQ(host->getEyeAnimations().size(), 4u);
    ASSERT_EQ(host->getMouthAnimations().size(), 1u);
    ASSERT_EQ(host->getFacialAnimations().size(), 6u);
    // The order of the eye sheets matters: the lenses are at 2 and 3.
    EXPECT_EQ(host->getLeftLens(), host->getEyeAnimations()[2].get());
    EXPECT_EQ(host->getRightLens(), host->getEyeAnimations()[3].get());
    for (const auto& sheet : host->getEyeAnimations())
        EXPECT_EQ(sheet->getAnimations().size(), 8u);
    EXPECT_EQ(host->getMouthAnimations().front()->getAnimations().size(), 16u);
    EXPECT_EQ(host->getRadioSheet()->getAnimations().size(), 3u);
    frame();
    for (const char* eye : {"mpellixeyeL", "mpellixeyeR", "mpellixglassL", "mpellixglassR"})
        EXPECT_EQ(eyeTile(eye), 4) << eye;
    EXPECT_EQ(tile("mpellixmouth", 4, 4), 4);
    EXPECT_EQ(tile("mpellixradio", 4, 4), 0);
    EXPECT_EQ(host->getRadioExpression(), AnimationController::RADIO_NORMAL);
    EXPECT_EQ(host->currentEyeExpressionIndex(), 0);
}

// With the goggles up the lenses stare (tile 2) through every blink; down,
// they blink with the eyes.
TEST_F(PellixFaceTest, ABlinkWithTheGogglesUpKeepsTheLensesOnTerror)
{
    seedGameGenerators(31);
    // The first flag means down. With the second one false the change is immediate; with true it
    // waits for scheduled tasks.
    host->setGlasses(false, false);
    host->startBlinking();
    frame();
    ASSERT_EQ(host->currentEyeExpression(), "blink");
    std::vector<int> eyeTiles;
    // Together with the frame above this makes 0.15 s, enough to pass the 0.12 s of the blink and
    // see the eyes open again.
    for (int i = 0; i < 14; ++i) {
        frame();
        eyeTiles.push_back(eyeTile("mpellixeyeR"));
        EXPECT_EQ(eyeTile("mpellixglassL"), 2);
        EXPECT_EQ(eyeTile("mpellixglassR"), 2);
    }
    EXPECT_NE(std::find(eyeTiles.begin(), eyeTiles.end(), 6), eyeTiles.end()) << "the eyes close";
    EXPECT_EQ(host->currentEyeExpression(), "normal") << "open again after 0.12 s";
    EXPECT_EQ(selected(*host->getLeftLens()), "terror");

    host->setGlasses(true, false);
    EXPECT_EQ(selected(*host->getLeftLens()), "normal");
    host->startBlinking();
    std::vector<int> lensTiles;
    // These 12 frames are deliberately fewer than the 14 above, since the check after the loop
    // wants the blink still selected.
    for (int i = 0; i < 12; ++i) {
        frame();
        lensTiles.push_back(eyeTile("mpellixglassR"));
    }
    EXPECT_EQ(selected(*host->getRightLens()), "blink");
    EXPECT_NE(std::find(lensTiles.begin(), lensTiles.end(), 6), lensTiles.end())
        << "the lenses blink with the goggles down";
}

// "h" shows its shape, "i" has none and keeps it, and the full stop, the
// last letter, brings the mouth back to rest rather than showing its own.
TEST_F(PellixFaceTest, SpeakingHiStopKeepsTheShapeThenRests)
{
    seedGameGenerators(5);
    // Resting on "happy" tells the two outcomes apart: the full stop's own shape would be
    // "normal".
    host->setMouthExpression(AnimationController::expressionIndex("happy"));
    ASSERT_EQ(mouth(), "happy");
    host->speak("hi.");
    std::vector<std::string> shown;
    for (int i = 0; i < 80; ++i) {
        frame(0.005);
        // Only changes are recorded, so 80 frames shrink to the sequence of shapes and a letter
        // that keeps the old shape adds nothing.
        if (shown.empty() || shown.back() != mouth())
            shown.push_back(mouth());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"phonem_h", "happy"}));
    EXPECT_EQ(host->getTalkText(), "");

    host->speak("ah");
    frame(0.005);
    EXPECT_EQ(mouth(), "phonem_a");
    host->speak("");
    for (int i = 0; i < 30; ++i)
        frame(0.005);
    EXPECT_EQ(mouth(), "happy") << "an empty text ends the talk";
}

// Only the last talk's task brings the display back, after 0.07 s for each
// of its characters; a pulse holds for 2.4 s.
TEST_F(PellixFaceTest, RadioTalkAndPulseReturnToNormalOnTheLastTask)
{
    auto radioTasks = [this]() {
        int count = 0;
        for (const auto& task : actor->getScheduler()->getTasks())
            count += dynamic_cast<pellix::controllers::RadioGotoNormalTask*>(task.get()) != nullptr;
        return count;
    };
    // Twenty characters would hold the display for 20 * 0.07 = 1.4 s.
    host->radioTalk("a long first message");
    EXPECT_EQ(radio(), "radio_talk");
    frame(0.1);
    const double second = stage.time();
    host->radioTalk("abc");
    EXPECT_EQ(radioTasks(), 1);
    // Three characters last 0.21 s, so the display must still talk at about 0.2 s and be normal
    // 0.02 s later.
    while (stage.time() < second + 0.2)
        frame(0.01);
    EXPECT_EQ(radio(), "radio_talk");
    frame(0.02);
    EXPECT_EQ(radio(), "radio_normal");
    EXPECT_EQ(host->getRadioExpression(), AnimationController::RADIO_NORMAL);
    // Another 1.5 s goes beyond the 1.4 s of the first message.
    for (int i = 0; i < 150; ++i)
        frame(0.01);
    EXPECT_EQ(radio(), "radio_normal") << "the first talk's task was dropped";

    host->radioTalk("hello");
    // The pulse replaces the task of "hello", which would have ended the display after 0.35 s.
    host->radioPulse();
    EXPECT_EQ(radioTasks(), 1);
    EXPECT_EQ(radio(), "radio_pulse");
    frame(2.3);
    EXPECT_EQ(radio(), "radio_pulse");
    // 2.3 + 0.11 = 2.41 s, just past the pulse's 2.4 s.
    frame(0.11);
    EXPECT_EQ(radio(), "radio_normal");
}

// Up and at once down: both tasks run, the later one (0.3 s) wins; the
// goggles pose follows the flag every frame.
TEST_F(PellixFaceTest, GlassesUpThenDownLeaveThemDown)
{
    host->setGlasses(false, true);
    host->setGlasses(true, true);
    EXPECT_TRUE(host->areGogglesDown()) << "nothing changes before the tasks";
    frame(0.15);
    EXPECT_FALSE(host->areGogglesDown()) << "the goggles went up after 0.1 s";
    // The task ran at the end of the previous frame, so the pose needs this one to follow the
    // flag.
    frame(0.01);
    EXPECT_NEAR(host->findAnimation("upellixglassesup").animation->getWeight(), 1.0f, 1e-5f);
    // The time is now 0.15 + 0.01 + 0.2 = 0.36 s, past the second task's 0.3 s.
    frame(0.2);
    EXPECT_TRUE(host->areGogglesDown());
    frame(0.01);
    EXPECT_NEAR(host->findAnimation("upellixglassesdown").animation->getWeight(), 1.0f, 1e-5f);
    EXPECT_TRUE(actor->getScheduler()->getTasks().empty());
}

} // namespace
} // namespace quarn::pebblewick::test

namespace quarn::pebblewick::test {
namespace {

// The jump lock's task is the player's own: another part of the game has a
// task class of the same name (removing particle nodes), and the two must
// never be taken for one another.
TEST_F(PellixFaceTest, TheJumpLockTaskClearsTheLockAndNothingElse)
{
    for (int i = 0; i < 60; ++i)
        step();
    ASSERT_EQ(static_cast<int>(actor->getCharacterController()->getMovementState()), 0) << "standing on the floor";
    // A parent with a child in the scene gives a node-removing task something to take out, so a
    // mix-up of the two classes would show.
    quarn::objects::NodeRefPtr parent = new quarn::objects::Node;
    quarn::objects::NodeRefPtr child = new quarn::objects::Node;
    parent->addChild(child.get());
    actor->getScene()->addChild(parent.get());

    host->playJump();
    ASSERT_TRUE(host->isJumpLocked());
    ASSERT_EQ(actor->getScheduler()->getTasks().size(), 1u);
    // Only the scheduler is advanced, in one stroke past the lock's 0.25 s, so the change can be
    // put down to the task alone.
    actor->getScheduler()->update(stage.time() + 0.3, 0.3);
    EXPECT_FALSE(host->isJumpLocked()) << "the lock ends 0.25 s after the take-off";
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getParent(), actor->getScene()) << "no node was taken out";
    actor->getScene()->removeChild(parent.get());
}

} // namespace
} // namespace quarn::pebblewick::test
