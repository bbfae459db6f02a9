/*
 * Plays a one-second Cal3D animation that turns the bone "arm" by a quarter turn, and reads the
 * skinned vertices back from the mesh's buffer. evaluate() adds the scaled frame time, lets the
 * mixer pose the skeleton and writes the skin to the mesh. Vertex 0 turns about (0, 1, 0), so at
 * full weight and time t it stands at x = cos(a), y = 1 + sin(a) with a = t * 90 degrees, which is
 * where the expected positions come from. Other tests cover clones sharing one core model, hidden
 * parts, a handler that poses the bones instead of the mixer, and frames that skip the skinning.
 */
#include "quarn/modules/cal3d/cal3danimation.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cal3d/coremodel.h>
#include <cal3d/mixer.h>
#include <cal3d/model.h>

#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/quarn/modules/cal3d/cal3dfixture.h"

namespace quarn::cal3d::test {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

constexpr float TOLERANCE = 1e-4f;

class Cal3DAnimationTest : public Cal3DFixture
{
protected:
    void SetUp() override
    {
        Cal3DFixture::SetUp();
        m_scene = import(PARTS);
        m_controller = controllerOf(*m_scene);
        ASSERT_TRUE(m_controller);
        m_wave = m_controller->animationAt(0);
    }

    quarn::objects::Mesh& mesh() { return *meshOf(*m_scene); }

    // Vertex 0 of the first sub-mesh, bound to "arm", in the mesh's buffer.
    Vector skinnedVertex() { return skinnedVertex(*mesh().getVertexBuffer()); }
    Vector skinnedVertex(quarn::graphics::VertexBuffer& buffer)
    {
        return Vector(vertexFloat(buffer, 0, 0), vertexFloat(buffer, 0, 1), vertexFloat(buffer, 0, 2));
    }

    quarn::core::RefPtr<quarn::scene::Scene> m_scene;
    // Plain pointers into what m_scene keeps alive, so they are valid only while it is set. The
    // clone test drops the scene and goes on with its copies.
    Cal3DAnimationController* m_controller = nullptr;
    Cal3DAnimation* m_wave = nullptr;
};

// Records what the controller tells it and turns "arm" a quarter turn.
class RecordingBoneHandler : public Cal3DBoneHandler
{
public:
    struct Report
    {
        int id, parent;
        std::string name;
        Vector translation;
        Quaternion rotation;
    };

    void reportBone(int id, int parent, const std::string& name, const Vector& translation,
                    const Quaternion& rotation) override
    {
        reports.push_back({id, parent, name, translation, rotation});
    }
    void beginPose() override { ++poses; }
    void poseBone(int id, Vector&, Quaternion& rotation) override
    {
        // Only the rotation of bone 1, "arm", is changed. The result is the pose the wave reaches
        // at the end of its second, with vertex 0 at (0, 2).
        if (id == 1 && turnArm)
            rotation = Quaternion(0.0f, 0.0f, -std::sqrt(0.5f), std::sqrt(0.5f));
    }

    std::vector<Report> reports;
    int poses = 0;
    // Otherwise each bone keeps the pose it is handed.
    bool turnArm = true;
};

TEST_F(Cal3DAnimationTest, TheCycleSkinsTheMeshAtTheScaledTime)
{
    EXPECT_EQ(0.0f, m_wave->getWeight());
    EXPECT_FLOAT_EQ(1.0f, m_wave->getDuration());
    m_wave->setWeight(1.0f);
    // Cal3D's mixer takes one update to weigh a new cycle in.
    m_controller->evaluate(0.0, 0.0);
    // At half speed one second of frame time advances the animation by 0.5 s, which turns the arm
    // by 45 degrees.
    m_controller->setTimeFactor(0.5);
    m_controller->evaluate(0.0, 1.0);
    EXPECT_DOUBLE_EQ(0.5, m_controller->getAccumulatedTime());
    EXPECT_NEAR(1.0f, m_wave->getWeight(), TOLERANCE);
    // Half of the quarter turn about the arm's root at (0, 1, 0).
    const Vector vertex = skinnedVertex();
    EXPECT_NEAR(std::sqrt(0.5f), vertex.x, TOLERANCE);
    EXPECT_NEAR(1.0f + std::sqrt(0.5f), vertex.y, TOLERANCE);
    Vector translation(9, 9, 9);
    Quaternion rotation;
    ASSERT_TRUE(m_controller->getBoneTransform("arm", translation, rotation));
    EXPECT_NEAR(1.0f, translation.y, TOLERANCE);
    EXPECT_EQ(1.0f, translation.w);
    // A turn of 45 degrees has w = cos(22.5 degrees). The sign is dropped because q and -q are the
    // same rotation.
    EXPECT_NEAR(std::cos(3.14159265f / 8.0f), std::fabs(rotation.w), TOLERANCE);
    // Skinning leaves the texture coordinates (v inverted on load).
    EXPECT_FLOAT_EQ(0.75f, vertexFloat(*mesh().getVertexBuffer(), 0, 7));
}

TEST_F(Cal3DAnimationTest, TheMeshAlternatesBetweenTwoBuffersWithFixedBounds)
{
    quarn::graphics::VertexBuffer* original = mesh().getVertexBuffer();
    original->updateBounds();
    const float radius = original->getRadius();
    m_wave->setWeight(1.0f);
    m_controller->evaluate(0.0, 0.0);
    // The first evaluation writes into the mesh's own buffer. From the second on the target
    // alternates, so the buffer shown last is not overwritten.
    EXPECT_EQ(original, mesh().getVertexBuffer());
    m_controller->evaluate(0.0, 0.25);
    quarn::graphics::VertexBufferRefPtr second = mesh().getVertexBuffer();
    EXPECT_NE(original, second.get());
    // The buffer on display kept the previous pose.
    EXPECT_GT(skinnedVertex(*second).y, skinnedVertex(*original).y);
    m_controller->evaluate(0.0, 0.25);
    EXPECT_EQ(original, mesh().getVertexBuffer());
    // The vertices have moved, yet the sphere keeps the radius measured before the animation and
    // is not marked for another calculation.
    EXPECT_FALSE(original->isSphereStale());
    EXPECT_FLOAT_EQ(radius, original->getRadius());
    // A new controllable starts again from its own buffer.
    Cal3DAnimationControllerRefPtr keep(m_controller);
    quarn::objects::MeshRefPtr other(new quarn::objects::Mesh);
    other->setVertexBuffer(second.get());
    m_controller->setControllable(other.get());
    m_controller->evaluate(0.0, 0.25);
    EXPECT_EQ(second, other->getVertexBuffer());
}

TEST_F(Cal3DAnimationTest, WeightsAreLimitedToOneAndZeroClearsTheCycle)
{
    const struct {
        float weight;
        float stored;
    } cases[] = {{1.5f, 1.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        m_wave->setWeightWithDelay(c.weight, 0.0f);
        // The base class call reads the limited value as stored. The override answers with the
        // mixer's weight, which follows at the next evaluation. The cases run in turn on the same
        // animation, so each starts from the weight the last one left.
        EXPECT_EQ(c.stored, m_wave->Animation::getWeight()) << c.weight;
        m_controller->evaluate(0.0, 0.01);
        EXPECT_NEAR(c.stored, m_wave->getWeight(), 0.001f) << c.weight;
    }
}

TEST_F(Cal3DAnimationTest, AClearedCycleFadesOutOverTheDelay)
{
    m_wave->setWeight(1.0f);
    m_controller->evaluate(0.0, 0.0);
    m_controller->evaluate(0.0, 0.25);
    m_wave->setWeightWithDelay(0.0f, 1.0f);
    // After 0.25 s of a one-second fade part of the turn is still visible. The further 1.0 s runs
    // past the end of the fade and leaves the vertex at its rest height of 1.
    m_controller->evaluate(0.0, 0.25);
    EXPECT_GT(skinnedVertex().y, 1.1f);
    m_controller->evaluate(0.0, 1.0);
    EXPECT_NEAR(1.0f, skinnedVertex().y, TOLERANCE);
}

TEST_F(Cal3DAnimationTest, UnknownIdentifiersPlayNothing)
{
    // The model has no animation 5. The calls are accepted but reach no cycle or action, so weight
    // and duration read 0.
    m_wave->setAnimationID(5);
    m_wave->setWeight(1.0f);
    EXPECT_FALSE(m_wave->trigger(0.1f, 0.1f, false));
    EXPECT_EQ(0.0f, m_wave->getWeight());
    EXPECT_EQ(0.0f, m_wave->getDuration());
    Cal3DAnimationRefPtr stray(new Cal3DAnimation(m_controller->getModelGuard(), -1));
    EXPECT_EQ("-1", stray->getName());
}

TEST_F(Cal3DAnimationTest, TriggeredActionsReportTheirWeight)
{
    // There is no fade-in, so the action has its full weight at the first evaluation. After 0.1 s
    // the turn is 9 degrees, which lifts the vertex to about 1.16.
    EXPECT_TRUE(m_wave->trigger(0.0f, 0.0f, true));
    m_controller->evaluate(0.0, 0.1);
    EXPECT_NEAR(1.0f, m_wave->getWeight(), 0.01f);
    EXPECT_GT(skinnedVertex().y, 1.01f);
}

TEST_F(Cal3DAnimationTest, ClonesShareTheCoreModelUntilTheLastGuardGoes)
{
    CalCoreModel* core = m_controller->getModelGuard()->getCoreModel();
    Cal3DAnimationControllerRefPtr first(m_controller->clone());
    // Set before the second clone is made, to show that the time factor is not copied: the clone
    // reads 1.0.
    m_controller->setTimeFactor(3.0);
    Cal3DAnimationControllerRefPtr second(m_controller->clone());
    EXPECT_EQ(3, Cal3DModelGuard::sharedCount(core));
    EXPECT_EQ(core, second->getModelGuard()->getCoreModel());
    EXPECT_NE(m_controller->getModel(), second->getModel());
    EXPECT_EQ(1.0, second->getTimeFactor());
    ASSERT_EQ(1u, second->getAnimations().size());
    EXPECT_EQ("wave", second->getAnimations()[0]->getName());
    EXPECT_EQ(second->getModelGuard(), second->animationAt(0)->getModelGuard());
    // This destroys the original controller along with its mesh, so m_controller and m_wave must
    // not be used from here on.
    m_scene = nullptr;
    EXPECT_EQ(2, Cal3DModelGuard::sharedCount(core));
    first = nullptr;
    EXPECT_EQ(1, Cal3DModelGuard::sharedCount(core));
    // The last guard deletes the core model (the leak check would see it
    // otherwise); the clone still animates meanwhile.
    second->animationAt(0)->setWeight(1.0f);
    second->getModel()->update(0.5f);
    second = nullptr;
}

TEST_F(Cal3DAnimationTest, PartsAreShownHiddenAndFoundByName)
{
    quarn::objects::SubMesh* body = mesh().getSubMeshes()[0].get();
    EXPECT_EQ(body, m_controller->findSubMesh("body"));
    EXPECT_EQ(nullptr, m_controller->findSubMesh("hat"));
    m_controller->hideMesh("body");
    EXPECT_TRUE(body->isHidden());
    EXPECT_FALSE(mesh().getSubMeshes()[1]->isHidden());
    m_controller->showMesh("body");
    EXPECT_FALSE(body->isHidden());
    // An unknown name hides nothing but still tells the visual.
    for (const auto& subMesh : mesh().getSubMeshes())
        subMesh->setBoundsDirty(false);
    m_controller->hideMesh("hat");
    EXPECT_FALSE(body->isHidden());
    // The flags were cleared just above, so this one can only come from the call with the unknown
    // name.
    EXPECT_TRUE(body->areBoundsDirty());
}

TEST_F(Cal3DAnimationTest, UnknownBonesLeaveTheOutputsAlone)
{
    Vector translation(1, 2, 3, 4);
    Quaternion rotation(5, 6, 7, 8);
    EXPECT_FALSE(m_controller->getBoneTransform("leg", translation, rotation));
    EXPECT_EQ(2.0f, translation.y);
    EXPECT_EQ(4.0f, translation.w);
    EXPECT_EQ(8.0f, rotation.w);
}

TEST_F(Cal3DAnimationTest, BoneModePosesFromTheHandlerOrResetsWithout)
{
    m_wave->setWeight(1.0f);
    m_controller->evaluate(0.0, 0.0);
    m_controller->evaluate(0.0, 0.5);
    ASSERT_GT(skinnedVertex().y, 1.5f);
    // Bone mode stops the animation clock: two evaluations of 0.5 s leave it at 0.5. Without a
    // handler the skeleton goes back to its rest pose, with vertex 0 at (1, 1).
    m_controller->setBoneMode(true);
    m_controller->evaluate(0.0, 0.5);
    m_controller->evaluate(0.0, 0.5);
    EXPECT_DOUBLE_EQ(0.5, m_controller->getAccumulatedTime());
    Vector vertex = skinnedVertex();
    EXPECT_NEAR(1.0f, vertex.x, TOLERANCE);
    EXPECT_NEAR(1.0f, vertex.y, TOLERANCE);

    RecordingBoneHandler handler;
    m_controller->setBoneHandler(&handler);
    m_controller->evaluate(0.0, 0.5);
    EXPECT_EQ(1, handler.poses);
    vertex = skinnedVertex();
    EXPECT_NEAR(0.0f, vertex.x, TOLERANCE);
    EXPECT_NEAR(2.0f, vertex.y, TOLERANCE);

    m_controller->visitBones();
    ASSERT_EQ(2u, handler.reports.size());
    EXPECT_EQ(0, handler.reports[0].id);
    EXPECT_EQ(-1, handler.reports[0].parent);
    EXPECT_EQ("arm", handler.reports[1].name);
    EXPECT_EQ(1, handler.reports[1].id);
    EXPECT_EQ(0, handler.reports[1].parent);
    EXPECT_NEAR(1.0f, handler.reports[1].translation.y, TOLERANCE);
}

TEST_F(Cal3DAnimationTest, DisabledControllersAndMeshUpdateOffLeaveTheMesh)
{
    m_wave->setWeight(1.0f);
    m_controller->setEnabled(false);
    m_controller->evaluate(0.0, 0.5);
    EXPECT_EQ(0.0, m_controller->getAccumulatedTime());
    m_controller->setEnabled(true);
    // With mesh updates off the evaluation still counts the time, but the buffer keeps the rest
    // pose.
    m_controller->setMeshUpdate(false);
    m_controller->evaluate(0.0, 0.5);
    EXPECT_NEAR(1.0f, skinnedVertex().y, TOLERANCE);
}

TEST_F(Cal3DAnimationTest, OutOfViewBonesShowThePoseOfThePresentTime)
{
    constexpr float PI = 3.14159265f;
    m_wave->setWeight(1.0f);
    m_controller->evaluate(0.0, 0.0);
    // The next two evaluations skin nothing while the time runs on to 0.5 s. The skeleton has to
    // be brought up to that time before a bone is read, or the reader would get the pose skinned
    // at 0 s.
    m_controller->setMeshUpdate(false);
    m_controller->evaluate(0.0, 0.25);
    m_controller->evaluate(0.0, 0.25);
    // Half of the quarter turn, whoever reads it.
    Vector translation;
    Quaternion rotation;
    ASSERT_TRUE(m_controller->getBoneTransform("arm", translation, rotation));
    EXPECT_NEAR(std::cos(PI / 8.0f), std::fabs(rotation.w), TOLERANCE);
    RecordingBoneHandler handler;
    m_controller->setBoneHandler(&handler);
    m_controller->visitBones();
    ASSERT_EQ(2u, handler.reports.size());
    EXPECT_NEAR(std::cos(PI / 8.0f), std::fabs(handler.reports[1].rotation.w), TOLERANCE);

    // Back in view, the next frame skins the pose of its own time.
    m_controller->evaluate(0.0, 0.25);
    m_controller->setMeshUpdate(true);
    // The unseen 0.25 s brought the time to 0.75 s, a turn of 3/8 pi / 1 radians. A step of length
    // zero skins that pose without moving on.
    m_controller->evaluate(0.0, 0.0);
    Vector vertex = skinnedVertex();
    EXPECT_NEAR(std::cos(3.0f * PI / 8.0f), vertex.x, TOLERANCE);
    EXPECT_NEAR(1.0f + std::sin(3.0f * PI / 8.0f), vertex.y, TOLERANCE);

    // A handler that keeps what it is handed starts from the animated pose
    // even when bone mode follows frames out of view.
    m_controller->setMeshUpdate(false);
    // The time reaches 0.875 s without skinning, a turn of 7/16 pi. Bone mode then stops the
    // clock, so the 0.5 s below add nothing. With turnArm off the handler returns what it is
    // given, and the result shows that this was the pose of 0.875 s and not the one last skinned
    // at 0.75 s.
    m_controller->evaluate(0.0, 0.125);
    handler.turnArm = false;
    m_controller->setBoneMode(true);
    m_controller->setMeshUpdate(true);
    m_controller->evaluate(0.0, 0.5);
    vertex = skinnedVertex();
    EXPECT_NEAR(std::cos(7.0f * PI / 16.0f), vertex.x, TOLERANCE);
    EXPECT_NEAR(1.0f + std::sin(7.0f * PI / 16.0f), vertex.y, TOLERANCE);
}

// Uses no fixture and imports nothing itself: the names are looked up in the registry without a
// model at hand.
TEST(Cal3DReflection, TheBindingIsKnownByItsNames)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::cal3d::Cal3DImporter", "quarn::cal3d::Cal3DAnimation",
                             "quarn::cal3d::Cal3DController", "quarn::cal3d::Cal3DAnimationController",
                             "quarn::cal3d::CalCoreModel", "quarn::cal3d::CalModel", "quarn::cal3d::CalRenderer"})
        EXPECT_TRUE(registry.getTypeByName(name)) << name;
}

} // namespace
} // namespace quarn::cal3d::test
