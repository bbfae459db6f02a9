/*
 * Plays body animations, speech and blinking on a small generated character and checks the
 * weights, tiles, tasks and shaders that come out. The fixture registers the character as a model,
 * loads it into an actor and builds a face controller with fixed mouth shapes on top. A test
 * starts something on the face and then calls frame(), which advances the stage's clock and
 * updates the face, the Cal3D controller and the actor's scheduler in that order. Results are read
 * back from the animation slots and from the tile weights. The speech and blink tests seed the
 * game's random generators and check times against ranges.
 */
#include "apps/pebblewick/actor/actoranimationcontroller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/model/gamerandom.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/mesh.h"
#include "tests/apps/pebblewick/actor/actortestsupport.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::animate::TileSheetAnimation;

// Mouths h, i and ! and closes the eyes with "closed".
class TalkingFace : public ActorAnimationController
{
public:
    using ActorAnimationController::ActorAnimationController;
    // The lookup is case-sensitive: 'H' gives "wide", while 'h', like any other character without
    // an entry, gives an empty string.
    std::string mouthShapeFor(char letter) const override
    {
        static const std::map<char, std::string> shapes = {{'H', "wide"}, {'i', "narrow"}, {'!', "open"}};
        auto found = shapes.find(letter);
        return found == shapes.end() ? std::string() : found->second;
    }
    // Has to match the name of a tile on the eye sheet, since expressions are chosen by tile name.
    std::string blinkExpression() const override { return "closed"; }
};

class ActorAnimationTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        CharacterDescription d;
        // The second field is the parent's index: -1 for the root, 0 for the arm that hangs on it.
        d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}, {"arm", 0, Vector(0.0f, 1.0f, 0.0f)}};
        d.meshes = {"body", "eyes"};
        d.animations = {"walk", "jump", "wave"};
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        // The eyes' shader already has a texture matrix, which a face must
        // not share.
        for (int i = 0; i < 2; ++i) {
            // Each pass makes one submesh with a shader of its own, two in all to go with the two
            // meshes described above.
            quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
            quarn::core::RefPtr<quarn::graphics::ShaderProgramState> program =
                new quarn::graphics::ShaderProgramState(nullptr);
            // A scale of 2 rather than an identity, so that a later test can tell a matrix made
            // afresh from one copied from here.
            program->addVertexUniform(quarn::graphics::UniformRefPtr(new quarn::graphics::uniforms::MatrixUniform(
                quarn::math::Matrix::scaleMatrix(2.0f, 2.0f, 2.0f), "textureMatrix")));
            shader->setShaderProgramState(program.get());
            quarn::core::RefPtr<quarn::objects::SubMesh> part = new quarn::objects::SubMesh(nullptr, shader.get());
            mesh->addSubMesh(part.get());
        }
        // Attached before the model is loaded, so that the actor's own copy has a controller for
        // findCal3DAnimationController to find.
        mesh->addController(cal3d.get());
        quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
        RefPtr<NodeResource> resource = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("talker", resource.get());
        actor = new TestActor;
        actor->setName("talker");
        actor->loadScene("talker");
        // The actor is not put into the world here, so the scheduler that runs the speech and
        // blink tasks is made by hand.
        actor->createScheduler(&stage);
        actor->findCal3DAnimationController();
        ASSERT_NE(actor->getCal3DAnimationController(), nullptr);
        face = new TalkingFace(actor.get());
    }

    void TearDown() override
    {
        // Dropped in the reverse order of creation, the face before the actor it was built for and
        // both before the stage goes.
        face = nullptr;
        actor = nullptr;
        ActorFixture::TearDown();
    }

    // One frame: the face, then the Cal3D model, then the actor's tasks.
    void frame(double dt = 0.01)
    {
        // The clock moves first, so that all three see the same time. A task that falls due in
        // this frame runs after the face has already been evaluated.
        stage.time() += dt;
        face->evaluate(stage.time(), dt);
        actor->getCal3DAnimationController()->evaluate(stage.time(), dt);
        actor->getScheduler()->update(stage.time(), dt);
    }

    // An unknown name throws instead of reading as a weight of zero.
    float weight(const std::string& name) { return face->findAnimation(name).animation->getWeight(); }

    // A facial controller of a mesh the model lacks, with the named tiles.
    quarn::animate::TileSheetAnimationController* tiles(bool eyes, const std::vector<std::string>& names)
    {
        quarn::animate::TileSheetAnimationController* controller =
            eyes ? face->addEyeAnimation("no such mesh", 4) : face->addMouthAnimation("no such mesh", 4, 4);
        for (std::size_t i = 0; i < names.size(); ++i) {
            quarn::core::RefPtr<TileSheetAnimation> tile = new TileSheetAnimation(int(i), int(i) + 1, 1.0f);
            tile->setName(names[i]);
            // All tiles start switched off, so that any tile found on later was chosen by the
            // face.
            tile->setWeight(0.0f);
            controller->addAnimation(tile.get());
        }
        return controller;
    }

    // Joins the names of all tiles that are on, so two at once, such as "openclosed", match no
    // expected name and fail the test just as none does.
    static std::string selected(quarn::animate::TileSheetAnimationController& controller)
    {
        std::string names;
        for (const auto& animation : controller.getAnimations())
            if (animation->getWeight() > 0.5f)
                names += animation->getName();
        return names;
    }

    RefPtr<TestActor> actor;
    RefPtr<TalkingFace> face;
};

TEST_F(ActorAnimationTest, WalkThenJumpFadesTheCyclesAndTriggersTheAction)
{
    ASSERT_EQ(face->getSlots().size(), 3u);
    face->playAnimation("walk", true);
    frame();
    EXPECT_TRUE(face->findAnimation("walk").looping);
    EXPECT_NEAR(weight("walk"), 1.0f, 1e-5f);
    // The weight is forced up by hand to show that the running loop pushes another cycle back to 0
    // on the next frame.
    face->findAnimation("wave").animation->setWeight(1.0f);
    frame();
    EXPECT_NEAR(weight("wave"), 0.0f, 1e-5f) << "a loop silences the other cycles";

    face->playAnimation("jump", false);
    EXPECT_FALSE(face->findAnimation("walk").looping);
    frame();
    EXPECT_NEAR(weight("walk"), 0.0f, 1e-5f) << "the loop stops at once";
    EXPECT_GT(weight("jump"), 0.0f) << "the action fades in";

    // Idle cycles fall by dt / fadeIn each frame, from the weight the
    // mixer reached.
    face->findAnimation("wave").animation->setWeight(1.0f);
    // A step of zero length hands the weight set above to the mixer without any time passing, so
    // the fade below starts from exactly 1.
    actor->getCal3DAnimationController()->evaluate(stage.time(), 0.0);
    for (int i = 1; i <= 3; ++i) {
        frame();
        // With frames of 0.01 s and the default fade of 0.1 s each step is 0.1, giving 0.9, 0.8
        // and 0.7.
        EXPECT_NEAR(face->findAnimation("wave").animation->getWeight(), 1.0f - 0.1f * float(i), 1e-3f);
    }
    face->playAnimation("", false);
    EXPECT_FALSE(face->findAnimation("walk").looping);
}

// The set-up gives the actor an animation controller of its own, attached
// under the Cal3D controller in place of whatever was there before.
TEST_F(ActorAnimationTest, SetUpAttachesAnimationController)
{
    quarn::cal3d::Cal3DAnimationController* cal3d = actor->getCal3DAnimationController();
    auto* first = dynamic_cast<ActorAnimationController*>(actor->getAnimationController());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(cal3d->getControllers().size(), 1u);
    EXPECT_EQ(cal3d->getControllers().front(), first);
    EXPECT_EQ(first->getControllable(), cal3d);
    // The two controllers hold separate slots but refer to the same animation of the one Cal3D
    // model.
    EXPECT_EQ(first->findAnimation("wave").animation, face->findAnimation("wave").animation);

    // Keeps the replaced controller alive, so that it can be seen to be detached and its address
    // cannot be reused by the new one, which would upset the comparison below.
    RefPtr<ActorAnimationController> stale = first;
    actor->findCal3DAnimationController();
    auto* second = dynamic_cast<ActorAnimationController*>(actor->getAnimationController());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_EQ(cal3d->getControllers().size(), 1u);
    EXPECT_EQ(cal3d->getControllers().front(), second);
    EXPECT_EQ(stale->getControllable(), nullptr);
}

TEST_F(ActorAnimationTest, SettingsGiveFadesAndPervasiveActionsStopTheOthers)
{
    // Settings are text, keyed by the name passed to loadAnimationSettings, then the animation and
    // the property.
    settingsRegistry().setValue("talker.animations.wave.easein", "0.5");
    settingsRegistry().setValue("talker.animations.wave.pervasive", "true");
    settingsRegistry().setValue("talker.animations.walk.easein", "0");
    face->loadAnimationSettings("talker");
    const AnimationSlot& wave = face->findAnimation("wave");
    EXPECT_DOUBLE_EQ(wave.fadeIn, 0.5);
    // Only easein was set for this animation, and the fade-out follows it.
    EXPECT_DOUBLE_EQ(wave.fadeOut, 0.5);
    EXPECT_TRUE(wave.pervasive);
    EXPECT_DOUBLE_EQ(face->findAnimation("jump").fadeIn, 0.1) << "a missing key keeps the default";
    EXPECT_FALSE(face->findAnimation("jump").pervasive);

    // Jump must have some weight before wave starts, or its zero afterwards would prove nothing.
    face->playAnimation("jump", false);
    frame();
    ASSERT_GT(weight("jump"), 0.0f);
    face->playAnimation("wave", false);
    frame();
    EXPECT_NEAR(weight("jump"), 0.0f, 1e-5f) << "a pervasive action stops the others";
    EXPECT_GT(weight("wave"), 0.0f);

    // No fade: an idle slot drops at once, fading in jumps to the target.
    AnimationSlot& walk = face->findAnimation("walk");
    // Walk's fade-in was set to 0 above, where a step of dt / fadeIn would divide by zero. The
    // weight has to be at 0.75 after a single frame instead of climbing there.
    face->fadeInAnimation(walk, 0.01, 0.75f);
    frame();
    EXPECT_NEAR(weight("walk"), 0.75f, 1e-5f);
    frame();
    frame();
    EXPECT_NEAR(weight("walk"), 0.0f, 1e-5f);
}

TEST_F(ActorAnimationTest, MissingAnimationsAreReportedOnceAndNeverReachTheFrame)
{
    // Caught by hand rather than with EXPECT_THROW, because the message has to name the missing
    // animation.
    try {
        face->findAnimation("dance");
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Animation dance not found!"), std::string::npos);
    }
    // A loop is started first to show the order inside playAnimation: it stops the loop before it
    // looks up the new name, so a failed call leaves the actor without its old loop.
    face->playAnimation("walk", true);
    EXPECT_THROW(face->playAnimation("dance", false), quarn::core::Exception);
    EXPECT_FALSE(face->findAnimation("walk").looping) << "only the stop step ran";

    quarn::test::LogCapture log;
    // The missing names come back in the order they were asked for, and a single log message lists
    // them together.
    EXPECT_EQ(face->checkAnimations({"walk", "dance", "sing"}), (std::vector<std::string>{"dance", "sing"}));
    EXPECT_EQ(log.count("lacks the animations dance, sing"), 1u);
    EXPECT_NO_THROW(frame());
    EXPECT_TRUE(face->checkAnimations({"walk", "jump"}).empty());
}

TEST_F(ActorAnimationTest, SpeakingShowsEachLetterThenRests)
{
    seedGameGenerators(75);
    quarn::animate::TileSheetAnimationController* mouth = tiles(false, {"rest", "wide", "narrow", "open"});
    face->setMouthExpression("rest");
    face->say("Hi!");
    std::vector<std::pair<std::string, double>> shown;
    // Short frames of 5 ms, 0.3 s in all, fix each change of tile to within one frame.
    for (int i = 0; i < 60; ++i) {
        frame(0.005);
        const std::string now = selected(*mouth);
        // Only changes are recorded, each with the time it was first seen, so the differences
        // below are how long each letter was shown.
        if (shown.empty() || shown.back().first != now)
            shown.emplace_back(now, stage.time());
    }
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"wide", "narrow", "open", "rest"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown[i].first, expected[i]);
    for (int i = 1; i < 4; ++i) {
        // A letter lasts 0.05 to 0.1 s. Its successor can appear only on a frame, which may add up
        // to 0.005 s; the 1e-9 allows for rounding in the summed clock.
        EXPECT_GE(shown[i].second - shown[i - 1].second, 0.05 - 1e-9);
        EXPECT_LE(shown[i].second - shown[i - 1].second, 0.1 + 0.005 + 1e-9);
    }
}

TEST_F(ActorAnimationTest, BlinkingClosesTheEyesBrieflyWithOneTaskPending)
{
    seedGameGenerators(75);
    quarn::animate::TileSheetAnimationController* eyes = tiles(true, {"open", "angry", "closed"});
    face->setEyeExpression("open");
    face->startBlinking();
    // The second call must not queue another task, or the eyes would blink to two rhythms at once.
    face->startBlinking();
    ASSERT_EQ(actor->getScheduler()->getTasks().size(), 1u);
    EXPECT_NE(dynamic_cast<BlinkTaskCloseEyes*>(actor->getScheduler()->getTasks().front().get()), nullptr);

    // The first closing is due at once, so one frame is enough to see it.
    frame();
    EXPECT_EQ(selected(*eyes), "closed");
    EXPECT_EQ(face->currentEyeExpression(), "closed");
    // The eyes closed at 0.01 s and are due to open 0.12 s later. Eleven more frames reach 0.12 s
    // on the clock, 0.11 s into the blink, so they are still shut. The two frames after that go
    // past 0.13 s, with one to spare for rounding.
    for (int i = 0; i < 11; ++i)
        frame();
    EXPECT_EQ(selected(*eyes), "closed") << "closed for 0.12 s";
    frame();
    frame();
    EXPECT_EQ(selected(*eyes), "open");
    ASSERT_EQ(actor->getScheduler()->getTasks().size(), 1u);
    // Opening the eyes has queued the next closing; this is the time left until then, which
    // differs from blink to blink within the range below.
    const double next = actor->getScheduler()->getTasks().front()->getDueTime() - stage.time();
    EXPECT_GE(next, 0.95);
    EXPECT_LE(next, 4.0);

    face->stopBlinking();
    EXPECT_TRUE(actor->getScheduler()->getTasks().empty());
}

// Each face animates a copy of the eyes' shader with a texture matrix of
// its own; a mesh the model lacks gives a controller that drives nothing.
TEST_F(ActorAnimationTest, FacialSheetsDriveTheirOwnShaderCopies)
{
    quarn::cal3d::Cal3DAnimationController* cal3d = actor->getCal3DAnimationController();
    quarn::objects::SubMesh* eyes = cal3d->findSubMesh("eyes");
    ASSERT_NE(eyes, nullptr);
    // Held by a counted reference, since the face is about to replace the material's shader; the
    // source must survive to be compared with its copies.
    RefPtr<quarn::graphics::Shader> source = eyes->getMaterial()->shader();
    quarn::graphics::Uniform* sourceMatrix =
        source->getShaderProgramState()->getVertexUniformByName("textureMatrix");

    quarn::animate::TileSheetAnimationController* first = face->addEyeAnimation("eyes", 4);
    // Held for the same reason: the second call puts yet another copy in the material, in place of
    // this one.
    RefPtr<quarn::graphics::Shader> firstCopy = eyes->getMaterial()->shader();
    quarn::animate::TileSheetAnimationController* second = face->addEyeAnimation("eyes", 4);
    quarn::graphics::Shader* secondCopy = eyes->getMaterial()->shader();
    ASSERT_NE(firstCopy.get(), source.get());
    ASSERT_NE(secondCopy, firstCopy.get());
    EXPECT_EQ(firstCopy->getRenderState(3), source->getRenderState(3));
    EXPECT_EQ(firstCopy->getControllers().size(), 1u);
    EXPECT_EQ(firstCopy->getControllers().front(), first);
    EXPECT_EQ(secondCopy->getControllers().back(), second);

    auto* firstMatrix = dynamic_cast<quarn::graphics::uniforms::MatrixUniform*>(
        firstCopy->getShaderProgramState()->getVertexUniformByName("textureMatrix"));
    auto* secondMatrix = dynamic_cast<quarn::graphics::uniforms::MatrixUniform*>(
        secondCopy->getShaderProgramState()->getVertexUniformByName("textureMatrix"));
    ASSERT_NE(firstMatrix, nullptr);
    ASSERT_NE(secondMatrix, nullptr);
    EXPECT_NE(firstMatrix, secondMatrix);
    EXPECT_NE(static_cast<quarn::graphics::Uniform*>(firstMatrix), sourceMatrix);
    // i % 5 is 0 for i = 0, 5, 10 and 15, which are the elements (0, 0) to (3, 3) on the diagonal.
    // A matrix carried over from the source would show its scale of 2 there.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(firstMatrix->get()(i % 4, i / 4), i % 5 == 0 ? 1.0f : 0.0f) << "a fresh identity";
    EXPECT_EQ(source->getShaderProgramState()->getVertexUniformByName("textureMatrix"), sourceMatrix)
        << "the source keeps its own";
    // The new matrix takes the place of the copied one. If it were added beside it, two uniforms
    // would answer to the same name.
    EXPECT_EQ(firstCopy->getShaderProgramState()->getVertexUniforms().size(), 1u);

    quarn::animate::TileSheetAnimationController* loose = face->addMouthAnimation("no such mesh", 4, 4);
    EXPECT_EQ(loose->getControllable(), nullptr);
    // The controller that drives nothing is listed all the same: two for the eyes and one for the
    // mouth make three.
    EXPECT_EQ(face->getFacialAnimations().size(), 3u);
    EXPECT_EQ(face->getEyeAnimations().size(), 2u);
    EXPECT_EQ(face->getMouthAnimations().size(), 1u);
}

} // namespace
} // namespace quarn::pebblewick::test
