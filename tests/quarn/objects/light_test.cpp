/*
 * Checks how a light stores its parameters, where it points, how it takes part in a culling walk,
 * and how a camera is set up to look out from it. The light is a node, so its place and direction
 * come from its own transform and those of its ancestors. Its type decides whether the camera gets
 * a perspective view from the cut-off angle or a parallel one from width and height.
 */
#include <gtest/gtest.h>

#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "tests/quarn/objects/scenefixtures.h"

namespace quarn::objects {
namespace {

using quarn::math::Vector;
using test::FixedVisual;

// Compares x, y and z within an absolute tolerance; w is left out, so tests that care about it
// check it themselves.
void expectVector(const Vector& actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

TEST(Light, Defaults)
{
    LightRefPtr light = new Light;
    EXPECT_EQ(light->getType(), Light::OMNI);
    EXPECT_TRUE(light->isEnabled());
    EXPECT_EQ(light->getDiffuseColor(), quarn::graphics::Color(1, 1, 1, 1));
    EXPECT_EQ(light->getSpecularColor(), quarn::graphics::Color(1, 1, 1, 1));
    EXPECT_EQ(light->getAmbientColor(), quarn::graphics::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(light->getCutOff(), 3.1415927f);
    EXPECT_EQ(light->getWidth(), 1.0f);
    EXPECT_EQ(light->getHeight(), 1.0f);
    EXPECT_EQ(light->getAttenuation(), 0.0f);
}

TEST(Light, CutOffIsClamped)
{
    struct Case
    {
        float value;
        float stored;
    };
    LightRefPtr light = new Light;
    // Angles below 0 become 0, while those above half pi jump to pi instead of stopping at half
    // pi: 1.6 is stored as 3.1415927, but 1.5707964 is kept as it is.
    for (const Case& c : {Case{-0.1f, 0.0f}, Case{1.6f, 3.1415927f}, Case{1.5707964f, 1.5707964f},
                          Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{100.0f, 3.1415927f}}) {
        light->setCutOff(c.value);
        EXPECT_FLOAT_EQ(light->getCutOff(), c.stored) << c.value;
    }
}

TEST(Light, DirectionIsTheThirdWorldAxis)
{
    LightRefPtr light = new Light;
    const Vector unrotated = light->direction();
    expectVector(unrotated, 0, 0, 1);
    EXPECT_EQ(unrotated.w, 1.0f);
    // A quarter turn about x, counterclockwise seen from the axis tip (this
    // engine's positive angles turn clockwise).
    light->setRotationAxisAngle(Vector::AXIS_X, -1.5707964f);
    expectVector(light->direction(), 0, -1, 0);
}

TEST(Light, CullingAlwaysVisitsTheLightAndCullsItsChildren)
{
    CameraRefPtr camera = new Camera;
    NodeRefPtr root = new Node;
    LightRefPtr light = new Light;
    root->addChild(light.get());
    // The default camera looks from the origin down -z. At world z = 100 the light and its child
    // "behind" are out of view, while "ahead" ends up at 100 - 120 = -20, in view.
    light->setTranslationXYZ(0, 0, 100);
    Node* behind = Node::createChild("behind", light.get(), new FixedVisual(Vector(), 1.0f));
    Node* ahead = Node::createChild("ahead", light.get(), new FixedVisual(Vector(), 1.0f));
    ahead->setTranslationXYZ(0, 0, -120);
    Node::createChild("seen", root.get(), new FixedVisual(Vector(), 1.0f))->setTranslationXYZ(0, 0, -5);

    test::RecordingVisitor visitor;
    root->traverseCull(visitor, camera->getFrustum());
    EXPECT_EQ(visitor.codeOf(root.get()), 2);
    // The light's children lie both in and out of view, as the root's do, yet the light gets 1
    // where the root gets 2. Its children are still tested on their own, hence 0 and 1 below.
    EXPECT_EQ(visitor.codeOf(light.get()), 1);
    EXPECT_EQ(visitor.codeOf(behind), 0);
    EXPECT_EQ(visitor.codeOf(ahead), 1);
    // Five visits for five nodes: a culled node is reported with code 0, not left out.
    EXPECT_EQ(visitor.visits.size(), 5u);
    for (const test::Visit& visit : visitor.visits)
        EXPECT_EQ(visit.kind, visit.node == light.get() ? 'l' : 'n');

    // Also as the root of the walk, outside the view.
    test::RecordingVisitor direct;
    light->traverseCull(direct, camera->getFrustum());
    EXPECT_EQ(direct.codeOf(light.get()), 1);
    EXPECT_EQ(direct.codeOf(behind), 0);
}

TEST(Light, AlignCameraToASpotLight)
{
    NodeRefPtr rig = new Node;
    rig->setTranslationXYZ(0, 5, 0);
    LightRefPtr light = new Light;
    rig->addChild(light.get());
    light->setType(Light::SPOT);
    light->setCutOff(0.5f);
    light->setTranslationXYZ(1, 0, 0);
    light->setRotationAxisAngle(Vector::AXIS_Y, 0.3f);
    CameraRefPtr camera = new Camera;
    camera->setNearPlane(0.5f);
    // Reading the matrix settles the projection, so that the dirty flag found at the end comes
    // from the alignment.
    camera->projectionMatrix();
    alignCameraToLight(*camera, *light);
    // The camera has no parent, so its local translation must be the light's world position: (0,
    // 5, 0) from the rig plus (1, 0, 0).
    expectVector(camera->getTranslation(), 1, 5, 0);
    const quarn::math::Quaternion r = camera->getRotation();
    EXPECT_FLOAT_EQ(r.y, light->getRotation().y);
    EXPECT_FALSE(camera->isParallel());
    // The cut-off is measured from the axis to the edge of the cone, so the full field of view is
    // 2 * 0.5.
    EXPECT_FLOAT_EQ(camera->getFov(), 1.0f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 0.5f);
    EXPECT_NE(camera->getDirtyFlags() & Node::DIRTY_PROJECTION, 0u);
}

TEST(Light, AlignCameraToADirectionalLight)
{
    LightRefPtr light = new Light;
    light->setType(Light::DIRECTIONAL);
    light->setWidth(40.0f);
    light->setHeight(20.0f);
    light->setShadowFarPlane(300.0f);
    CameraRefPtr camera = new Camera;
    const float fov = camera->getFov();
    alignCameraToLight(*camera, *light);
    EXPECT_TRUE(camera->isParallel());
    EXPECT_FLOAT_EQ(camera->getFov(), fov);
    // A parallel projection scales by 2 / width and 2 / height, here 0.05 and 0.1. The field of
    // view plays no part in it and stays as it was.
    const quarn::math::Matrix& p = camera->projectionMatrix();
    EXPECT_FLOAT_EQ(p.elements[0], 2.0f / 40.0f);
    EXPECT_FLOAT_EQ(p.elements[5], 2.0f / 20.0f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 300.0f);
}

TEST(Light, CopyKeepsEveryParameter)
{
    NodeRefPtr target = new Node;
    LightRefPtr light = new Light;
    light->setType(Light::SPOT);
    light->setTarget(target.get());
    light->setDiffuseColor(quarn::graphics::Color(0.5f, 0.25f, 0, 1));
    light->setCutOff(0.2f);
    light->setEnabled(false);
    light->setShadowFarPlane(12.0f);
    LightRefPtr copy = light->clone();
    EXPECT_EQ(copy->getType(), Light::SPOT);
    EXPECT_EQ(copy->getTarget(), target.get());
    EXPECT_EQ(copy->getDiffuseColor(), quarn::graphics::Color(0.5f, 0.25f, 0, 1));
    EXPECT_FLOAT_EQ(copy->getCutOff(), 0.2f);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FLOAT_EQ(copy->getShadowFarPlane(), 12.0f);
    // Drops the last counted reference to the target. Both lights must then report null, so they
    // may neither keep the node alive nor hold on to a dangling pointer.
    target = nullptr;
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(light->getTarget(), nullptr);
}

} // namespace
} // namespace quarn::objects
