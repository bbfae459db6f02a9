#include "apps/pebblewick/pellix/ragdollmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <cal3d/model.h>
#include <cal3d/renderer.h>

#include "tests/apps/pebblewick/cal3dcharactergenerator.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using pellix::RagdollBone;
using pellix::RagdollModel;
using quarn::math::Quaternion;

std::string joint(const std::string& name)
{
    return "Ref_pellix:pellix_joint_" + name;
}

// A standing figure: a root without a body at the hips' height, the
// pivot above it, a spine with one bodiless link, arms, legs and a
// bodiless head. Every one of the sixteen chosen joints is there.
CharacterDescription figure()
{
    CharacterDescription d;
    auto add = [&d](const std::string& name, int parent, float x, float y, float z) {
        d.bones.push_back({name, parent, Vector(x, y, z)});
        return int(d.bones.size()) - 1;
    };
    const int root = add("Ref_pellix:pellix_root", -1, 0.0f, 0.0f, 0.0f);
    const int pivot = add(joint("pivot"), root, 0.0f, 0.2f, 0.0f);
    const int spine1 = add(joint("spine1"), pivot, 0.0f, 0.3f, 0.0f);
    const int spine2 = add(joint("spine2"), spine1, 0.0f, 0.3f, 0.0f);
    for (const auto& [side, sign] : {std::pair<std::string, float>{"R", -1.0f}, {"L", 1.0f}}) {
        const int shoulder1 = add(joint(side + "_shoulder1"), spine2, sign * 0.2f, 0.1f, 0.0f);
        const int shoulder2 = add(joint(side + "_shoulder2"), shoulder1, sign * 0.2f, 0.0f, 0.0f);
        const int ellbow = add(joint(side + "_ellbow"), shoulder2, sign * 0.25f, 0.0f, 0.0f);
        add(joint(side + "_hand"), ellbow, sign * 0.25f, 0.0f, 0.0f);
        const int hip = add(joint(side + "_hip"), pivot, sign * 0.3f, -0.1f, 0.0f);
        const int knee = add(joint(side + "_knee"), hip, 0.0f, -0.45f, 0.0f);
        add(joint(side + "_ancle"), knee, 0.0f, -0.4f, 0.0f);
    }
    add("Ref_pellix:pellix_head", spine2, 0.0f, 0.3f, 0.0f);
    d.meshes = {"body"};
    d.animations = {"idle"};
    return d;
}

class RagdollTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        addFloor();
        step();
        owner->setName("pellix");
    }

    // A controller of the character whose skeleton the ragdoll has read.
    RefPtr<RagdollModel> visit(const CharacterDescription& description)
    {
        controller = Cal3DCharacterGenerator::controller(description);
        controller->evaluate(0.0, 0.0);
        RefPtr<RagdollModel> ragdoll = new RagdollModel(owner.get(), &stage.space());
        controller->setBoneHandler(ragdoll.get());
        controller->visitBones();
        return ragdoll;
    }

    RagdollBone* bone(RagdollModel& ragdoll, const std::string& name)
    {
        for (const auto& b : ragdoll.getBones())
            if (b->getName() == name)
                return b.get();
        ADD_FAILURE() << "no bone " << name;
        return nullptr;
    }

    // The skinned position of mesh vertex k, which sits on bone k.
    Vector skinned(int k)
    {
        CalRenderer* renderer = controller->getModel()->getRenderer();
        EXPECT_TRUE(renderer->beginRendering());
        EXPECT_TRUE(renderer->selectMeshSubmesh(0, 0));
        std::vector<float> vertices(std::size_t(renderer->getVertexCount()) * 3);
        renderer->getVertices(vertices.data());
        renderer->endRendering();
        return Vector(vertices[k * 3], vertices[k * 3 + 1], vertices[k * 3 + 2]);
    }

    quarn::objects::NodeRefPtr owner = new quarn::objects::Node;
    quarn::cal3d::Cal3DAnimationControllerRefPtr controller;
};

float distance(const Vector& a, const Vector& b)
{
    return (a - b).length();
}

TEST_F(RagdollTest, LaunchedRagdollFallsAndSettlesJoined)
{
    RefPtr<RagdollModel> ragdoll = visit(figure());
    const std::size_t bodiesBefore = stage.space().getBodies().size();
    const std::size_t jointsBefore = stage.space().getJoints().size();
    ragdoll->build();
    EXPECT_TRUE(ragdoll->isBuilt());
    ASSERT_EQ(stage.space().getBodies().size(), bodiesBefore + RagdollModel::BODY_BONE_COUNT);
    // Every chosen joint but the pivot ties its body to the nearest ancestor
    // with one: spine2 skips the bodiless spine1.
    ASSERT_EQ(stage.space().getJoints().size(), jointsBefore + RagdollModel::BODY_BONE_COUNT - 1);
    RagdollBone* spine2 = bone(*ragdoll, joint("spine2"));
    RagdollBone* pivot = bone(*ragdoll, joint("pivot"));
    ASSERT_NE(spine2->getJoint(), nullptr);
    EXPECT_EQ(spine2->getJoint()->getBody2(), pivot->getBody());
    EXPECT_EQ(spine2->getJoint()->getBody1(), spine2->getBody());
    EXPECT_EQ(pivot->getJoint(), nullptr);
    EXPECT_FLOAT_EQ(spine2->getBody()->getMass(), pivot->getBody()->getMass() * 0.5f);

    // Tipped over and thrown sideways, as a player dies on the run.
    const Quaternion tipped(Vector(0.0f, 0.0f, 1.0f), 1.2f);
    ragdoll->start(Vector(0.0f, 1.5f, 0.0f), tipped, Vector(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pivot->getBody()->position().y, 1.5f + 0.2f * std::cos(1.2f), 1e-4f);
    EXPECT_NEAR(pivot->getBody()->linearVelocity().x, 2.0f, 1e-4f);

    // The rest distance of every joined pair.
    std::vector<std::pair<RagdollBone*, float>> pairs;
    for (const auto& b : ragdoll->getBones()) {
        if (b->getJoint() && b->getJoint()->getBody2())
            pairs.emplace_back(b.get(), distance(b->getJoint()->getBody1()->position(),
                                                 b->getJoint()->getBody2()->position()));
    }
    ASSERT_EQ(pairs.size(), std::size_t(RagdollModel::BODY_BONE_COUNT - 1));

    step(30);
    EXPECT_LT(pivot->getBody()->position().y, 1.4f) << "it falls";
    step(570);
    std::map<RagdollBone*, Vector> resting;
    for (const auto& b : ragdoll->getBones())
        if (quarn::physics::Body* body = b->getBody())
            resting[b.get()] = body->position();
    // The joints keep a small tremble in the velocities; where the bodies
    // lie is what settles.
    step(60);
    for (const auto& [b, at] : resting) {
        EXPECT_GT(b->getBody()->position().y, 0.0f) << b->getName() << " stays above the floor";
        EXPECT_LT(distance(b->getBody()->position(), at), 0.03f) << b->getName() << " has settled";
    }
    EXPECT_GT(pivot->getBody()->position().x, 0.2f) << "the launch carries it along";
    for (const auto& [b, rest] : pairs)
        EXPECT_NEAR(distance(b->getJoint()->getBody1()->position(), b->getJoint()->getBody2()->position()), rest,
                    0.05f)
            << b->getName() << " stays joined";

    quarn::test::LogCapture log;
    ragdoll->destroyPhysics();
    EXPECT_EQ(stage.space().getBodies().size(), bodiesBefore);
    EXPECT_EQ(stage.space().getJoints().size(), jointsBefore);
    EXPECT_EQ(log.count(" Bodies in Space: "), 2u);
    for (const auto& b : ragdoll->getBones()) {
        EXPECT_EQ(b->getBody(), nullptr);
        EXPECT_EQ(b->getJoint(), nullptr);
    }
    step(10);
}

// In bone mode the Cal3D skeleton, and so the skinned mesh, takes its pose
// from the bodies, relative to the placement given to start and shrunk by
// the owner's scale; bodiless bones follow their parent rigidly.
TEST_F(RagdollTest, MeshFollowsTheBodies)
{
    owner->setScaleXYZ(2.0f, 2.0f, 2.0f);
    const CharacterDescription description = figure();
    RefPtr<RagdollModel> ragdoll = visit(description);
    ASSERT_EQ(ragdoll->getBones().size(), description.bones.size());
    EXPECT_EQ(ragdoll->getRoot(), ragdoll->findBone(0));
    EXPECT_NEAR(bone(*ragdoll, joint("pivot"))->m_initialRelativeTranslation.y, 0.4f, 1e-5f) << "scaled by the owner";
    ragdoll->build();
    const Vector at(1.0f, 0.5f, -1.0f);
    const Quaternion turn(Vector(0.0f, 1.0f, 0.0f), 1.5707964f);
    ragdoll->start(at, turn, Vector(0.0f, 0.0f, 1.0f, 0.0f));
    controller->setBoneMode(true);
    step(40);
    controller->evaluate(0.0, STEP);

    const Quaternion back = turn.inverse();
    auto expected = [&](const Vector& world) {
        Vector local = back.rotate(world - at);
        return Vector(local.x / 2.0f, local.y / 2.0f, local.z / 2.0f);
    };
    int checked = 0;
    for (std::size_t k = 0; k < description.bones.size(); ++k) {
        RagdollBone* b = ragdoll->findBone(int(k));
        if (quarn::physics::Body* body = b->getBody()) {
            const Vector want = expected(body->position());
            const Vector got = skinned(int(k));
            EXPECT_NEAR(got.x, want.x, 1e-3f) << b->getName();
            EXPECT_NEAR(got.y, want.y, 1e-3f) << b->getName();
            EXPECT_NEAR(got.z, want.z, 1e-3f) << b->getName();
            ++checked;
        }
    }
    EXPECT_EQ(checked, RagdollModel::BODY_BONE_COUNT);
    // The bodiless head keeps its offset above spine2 in spine2's frame.
    RagdollBone* spine2 = bone(*ragdoll, joint("spine2"));
    const int head = int(description.bones.size()) - 1;
    const Vector headWorld =
        spine2->getBody()->position() + spine2->getBody()->orientation().rotate(Vector(0.0f, 0.6f, 0.0f));
    const Vector want = expected(headWorld);
    const Vector got = skinned(head);
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
    ragdoll->destroyPhysics();
}

// A chosen joint with no bodied ancestor but the root keeps its body
// free; the space keeps no joint for names the skeleton lacks, and
// destroying the physics leaves none behind.
TEST_F(RagdollTest, JointWithoutBodiedAncestorStaysLoose)
{
    CharacterDescription d;
    d.bones = {{"Ref_pellix:pellix_root", -1, Vector(0.0f, 0.0f, 0.0f)},
               {joint("pivot"), 0, Vector(0.0f, 1.0f, 0.0f)},
               {joint("R_hand"), 0, Vector(1.0f, 1.0f, 0.0f)}};
    d.meshes = {"body"};
    RefPtr<RagdollModel> ragdoll = visit(d);
    const std::size_t bodiesBefore = stage.space().getBodies().size();
    ragdoll->build();
    EXPECT_EQ(stage.space().getBodies().size(), bodiesBefore + 2);
    RagdollBone* hand = bone(*ragdoll, joint("R_hand"));
    ASSERT_NE(hand->getJoint(), nullptr);
    EXPECT_EQ(hand->getJoint()->getBody1(), nullptr);
    EXPECT_EQ(hand->getJoint()->getBody2(), nullptr);
    EXPECT_TRUE(hand->getBody()->getJoints().empty());
    EXPECT_EQ(stage.space().getJoints().size(), 1u);
    ragdoll->start(Vector(0.0f, 1.0f, 0.0f), Quaternion(), Vector(0.0f, 0.0f, 0.0f, 0.0f));
    step(60);
    ragdoll->destroyPhysics();
    EXPECT_EQ(stage.space().getBodies().size(), bodiesBefore);
    EXPECT_TRUE(stage.space().getJoints().empty());
}

} // namespace
} // namespace quarn::pebblewick::test
