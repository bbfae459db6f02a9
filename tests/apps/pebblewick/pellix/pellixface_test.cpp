#include "apps/pebblewick/pellix/controllers/pellixface.h"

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
#include "tests/apps/pebblewick/actor/actortestsupport.h"
#include "tests/apps/pebblewick/cal3dcharactergenerator.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::controllers::PellixFace;
using quarn::animate::TileSheetAnimationController;

// Hosts the face the way the player's animation controller does: the face
// hooks go to the face, the goggles pose is held after the base's frame.
class FaceHost : public ActorAnimationController
{
public:
    explicit FaceHost(Actor* actor) : ActorAnimationController(actor), face(*this) {}
    std::string mouthShapeFor(char letter) const override { return face.spokenMouthShape(letter); }
    std::string blinkExpression() const override { return PellixFace::blinkExpression(); }
    void setEyeExpression(const std::string& name) override { face.setEyeExpression(name); }
    void evaluate(double time, double dt) override
    {
        ActorAnimationController::evaluate(time, dt);
        face.updateGoggles();
    }

    PellixFace face;
};

class OtherTask : public BaseTask
{
public:
    void run() override {}
};

const char* const FACE_MESHES[] = {"mpellixeyeL",   "mpellixeyeR",  "mpellixglassL",
                                   "mpellixglassR", "mpellixmouth", "mpellixradio"};

class PellixFaceTest : public ActorFixture
{
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        CharacterDescription d;
        d.bones = {{"root", -1, Vector(0.0f, 0.0f, 0.0f)}};
        for (const char* mesh : FACE_MESHES)
            d.meshes.emplace_back(mesh);
        d.animations = {"upellixglassesdown", "upellixglassesup", "upellixputonglasses", "upellixtakeoffglasses"};
        quarn::cal3d::Cal3DAnimationControllerRefPtr cal3d = Cal3DCharacterGenerator::controller(d);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        for (std::size_t i = 0; i < d.meshes.size(); ++i) {
            quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
            shader->setShaderProgramState(new quarn::graphics::ShaderProgramState(nullptr));
            // A sheet writes its tile only into a shader with textures.
            shader->getOrCreateTextureState();
            quarn::core::RefPtr<quarn::objects::SubMesh> part = new quarn::objects::SubMesh(nullptr, shader.get());
            mesh->addSubMesh(part.get());
        }
        mesh->addController(cal3d.get());
        quarn::objects::NodeRefPtr model = new quarn::objects::Node(mesh.get());
        RefPtr<NodeResource> resource = new NodeResource(model.get());
        quarn::assets::ResourceManager::instance().registerResource("pellixface", resource.get());
        actor = new TestActor;
        actor->setName("pellixface");
        actor->loadScene("pellixface");
        actor->createScheduler(&stage);
        actor->findCal3DAnimationController();
        ASSERT_NE(actor->getCal3DAnimationController(), nullptr);
        host = new FaceHost(actor.get());
        host->face.createFacialAnimations();
    }

    void TearDown() override
    {
        host = nullptr;
        actor = nullptr;
        ActorFixture::TearDown();
    }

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
        quarn::objects::SubMesh* part = actor->getCal3DAnimationController()->findSubMesh(meshName);
        auto* matrix = dynamic_cast<quarn::graphics::uniforms::MatrixUniform*>(
            part->getMaterial()->shader()->getShaderProgramState()->getVertexUniformByName("textureMatrix"));
        if (!matrix)
            return -1;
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
    int eyeTile(const char* mesh) { return tile(mesh, 4, 2); }

    static std::string selected(const TileSheetAnimationController& sheet)
    {
        std::string names;
        for (const auto& animation : sheet.getAnimations())
            if (animation->getWeight() > 0.5f)
                names += animation->getName();
        return names;
    }
    std::string mouth() { return selected(*host->getMouthAnimations().front()); }
    std::string radio() { return selected(*host->face.getRadio()); }

    RefPtr<TestActor> actor;
    RefPtr<FaceHost> host;
};

TEST(PellixFaceTableTest, NamesIndicesAndMouthShapes)
{
    for (int i = 0; i < PellixFace::EXPRESSION_COUNT; ++i)
        EXPECT_EQ(PellixFace::expressionIndex(PellixFace::expressionName(i)), i);
    EXPECT_EQ(PellixFace::expressionName(6), "terror");
    EXPECT_EQ(PellixFace::expressionName(19), "radio_pulse");
    EXPECT_EQ(PellixFace::expressionName(20), "");
    EXPECT_EQ(PellixFace::expressionIndex("grumpy"), 0) << "unknown names are normal";

    const std::pair<char, const char*> shapes[] = {
        {'f', "phonem_f"}, {'N', "phonem_n"}, {'a', "phonem_a"}, {'M', "phonem_a"}, {'o', "phonem_ov"},
        {'v', "phonem_ov"}, {'E', "phonem_e"}, {'r', "phonem_r"}, {'s', "phonem_s"}, {'H', "phonem_h"},
        {'.', "normal"},   {'!', "normal"},   {' ', "normal"},   {'i', ""},         {'?', ""},
        {'1', ""}};
    for (const auto& [letter, shape] : shapes)
        EXPECT_EQ(PellixFace::mouthShapeFor(letter), shape) << letter;
}

TEST_F(PellixFaceTest, SheetsStartAtRestOnTheirMeshes)
{
    ASSERT_EQ(host->getEyeAnimations().size(), 4u);
    ASSERT_EQ(host->getMouthAnimations().size(), 1u);
    ASSERT_EQ(host->getFacialAnimations().size(), 6u);
    EXPECT_EQ(host->face.getLeftLens(), host->getEyeAnimations()[2].get());
    EXPECT_EQ(host->face.getRightLens(), host->getEyeAnimations()[3].get());
    for (const auto& sheet : host->getEyeAnimations())
        EXPECT_EQ(sheet->getAnimations().size(), 8u);
    EXPECT_EQ(host->getMouthAnimations().front()->getAnimations().size(), 16u);
    EXPECT_EQ(host->face.getRadio()->getAnimations().size(), 3u);
    frame();
    for (const char* eye : {"mpellixeyeL", "mpellixeyeR", "mpellixglassL", "mpellixglassR"})
        EXPECT_EQ(eyeTile(eye), 4) << eye;
    EXPECT_EQ(tile("mpellixmouth", 4, 4), 4);
    EXPECT_EQ(tile("mpellixradio", 4, 4), 0);
    EXPECT_EQ(host->face.getRadioExpression(), PellixFace::EXPRESSION_RADIO_NORMAL);
    EXPECT_EQ(host->face.currentEyeExpressionIndex(), 0);
}

// With the goggles up the lenses stare (tile 2) through every blink; down,
// they blink with the eyes.
TEST_F(PellixFaceTest, ABlinkWithTheGogglesUpKeepsTheLensesOnTerror)
{
    seedGameGenerators(31);
    host->face.setGlasses(false, false);
    host->startBlinking();
    frame();
    ASSERT_EQ(host->currentEyeExpression(), "blink");
    std::vector<int> eyeTiles;
    for (int i = 0; i < 14; ++i) {
        frame();
        eyeTiles.push_back(eyeTile("mpellixeyeR"));
        EXPECT_EQ(eyeTile("mpellixglassL"), 2);
        EXPECT_EQ(eyeTile("mpellixglassR"), 2);
    }
    EXPECT_NE(std::find(eyeTiles.begin(), eyeTiles.end(), 6), eyeTiles.end()) << "the eyes close";
    EXPECT_EQ(host->currentEyeExpression(), "normal") << "open again after 0.12 s";
    EXPECT_EQ(selected(*host->face.getLeftLens()), "terror");

    host->face.setGlasses(true, false);
    EXPECT_EQ(selected(*host->face.getLeftLens()), "normal");
    host->startBlinking();
    std::vector<int> lensTiles;
    for (int i = 0; i < 12; ++i) {
        frame();
        lensTiles.push_back(eyeTile("mpellixglassR"));
    }
    EXPECT_EQ(selected(*host->face.getRightLens()), "blink");
    EXPECT_NE(std::find(lensTiles.begin(), lensTiles.end(), 6), lensTiles.end())
        << "the lenses blink with the goggles down";
}

// "h" shows its shape, "i" has none and keeps it, and the full stop, the
// last letter, brings the mouth back to rest rather than showing its own.
TEST_F(PellixFaceTest, SpeakingHiStopKeepsTheShapeThenRests)
{
    seedGameGenerators(5);
    host->face.setMouthExpression(PellixFace::expressionIndex("happy"));
    ASSERT_EQ(mouth(), "happy");
    host->face.speak("hi.");
    std::vector<std::string> shown;
    for (int i = 0; i < 80; ++i) {
        frame(0.005);
        if (shown.empty() || shown.back() != mouth())
            shown.push_back(mouth());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"phonem_h", "happy"}));
    EXPECT_EQ(host->getTalkText(), "");

    host->face.speak("ah");
    frame(0.005);
    EXPECT_EQ(mouth(), "phonem_a");
    host->face.speak("");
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
    host->face.radioTalk("a long first message");
    EXPECT_EQ(radio(), "radio_talk");
    frame(0.1);
    const double second = stage.time();
    host->face.radioTalk("abc");
    EXPECT_EQ(radioTasks(), 1);
    while (stage.time() < second + 0.2)
        frame(0.01);
    EXPECT_EQ(radio(), "radio_talk");
    frame(0.02);
    EXPECT_EQ(radio(), "radio_normal");
    EXPECT_EQ(host->face.getRadioExpression(), PellixFace::EXPRESSION_RADIO_NORMAL);
    for (int i = 0; i < 150; ++i)
        frame(0.01);
    EXPECT_EQ(radio(), "radio_normal") << "the first talk's task was dropped";

    host->face.radioTalk("hello");
    host->face.radioPulse();
    EXPECT_EQ(radioTasks(), 1);
    EXPECT_EQ(radio(), "radio_pulse");
    frame(2.3);
    EXPECT_EQ(radio(), "radio_pulse");
    frame(0.11);
    EXPECT_EQ(radio(), "radio_normal");
}

// Up and at once down: both tasks run, the later one (0.3 s) wins; the
// goggles pose follows the flag every frame.
TEST_F(PellixFaceTest, GlassesUpThenDownLeaveThemDown)
{
    host->face.setGlasses(false, true);
    host->face.setGlasses(true, true);
    EXPECT_TRUE(host->face.areGogglesDown()) << "nothing changes before the tasks";
    frame(0.15);
    EXPECT_FALSE(host->face.areGogglesDown()) << "the goggles went up after 0.1 s";
    frame(0.01);
    EXPECT_NEAR(host->findAnimation("upellixglassesup").animation->getWeight(), 1.0f, 1e-5f);
    frame(0.2);
    EXPECT_TRUE(host->face.areGogglesDown());
    frame(0.01);
    EXPECT_NEAR(host->findAnimation("upellixglassesdown").animation->getWeight(), 1.0f, 1e-5f);
    EXPECT_TRUE(actor->getScheduler()->getTasks().empty());
}

// The face's tasks point at the face: a face that goes takes them along,
// and the scheduler runs on without them.
TEST_F(PellixFaceTest, AFaceTakesItsPendingTasksAlong)
{
    host->face.radioTalk("goodbye");
    host->face.setGlasses(false, true);
    RefPtr<BaseTask> other = new OtherTask;
    actor->getScheduler()->addTask(other.get(), 10.0);
    ASSERT_EQ(actor->getScheduler()->getTasks().size(), 3u);
    host = nullptr;
    ASSERT_EQ(actor->getScheduler()->getTasks().size(), 1u);
    EXPECT_EQ(actor->getScheduler()->getTasks().front().get(), other.get());
    actor->getScheduler()->removeTasksIf([](BaseTask&) { return true; });
}

} // namespace
} // namespace quarn::pebblewick::test
