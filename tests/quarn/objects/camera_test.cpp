/*
 * Checks the camera as a scene node: its projection and view matrices, its movement, its tie to a
 * target node, and copying and visiting. Matrices are brought up to date on demand, so many tests
 * change a parameter, read a matrix or axis and compare the numbers. Setters mark the projection
 * as stale and reading it clears the mark; the view also depends on parents and on the target,
 * which can move without a call on the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "quarn/objects/camera.h"
#include "tests/quarn/objects/scenefixtures.h"

namespace quarn::objects {
namespace {

using quarn::math::Frustum;
using quarn::math::Matrix;
using quarn::math::Quaternion;
using quarn::math::Vector;
using test::FixedVisual;

void expectVector(const Vector& actual, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

void expectMatrix(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.elements[i], expected.elements[i], tolerance) << "element " << i;
}

// Compares component by component, so a quaternion and its negative count as different although
// they are the same rotation.
void expectQuaternion(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

TEST(CameraProjection, DefaultPerspective)
{
    CameraRefPtr camera = new Camera;
    EXPECT_FLOAT_EQ(camera->getFov(), 1.0471973f);
    EXPECT_FLOAT_EQ(camera->aspectRatio(), 4.0f / 3.0f);
    const Matrix& p = camera->projectionMatrix();
    // Half of the 60 degree field gives 1 / tan(30) = 1.7320513; the x scale is that divided by
    // the aspect of 4/3, hence the 0.75.
    EXPECT_FLOAT_EQ(p.elements[5], 1.7320513f);
    EXPECT_FLOAT_EQ(p.elements[0], 1.7320513f * 0.75f);
    // With planes at 1 and 100000 this is -(far + near) / (far - near), and element 14 is -2 * far
    // * near / (far - near).
    EXPECT_FLOAT_EQ(p.elements[10], -100001.0f / 99999.0f);
    EXPECT_FLOAT_EQ(p.elements[11], -1.0f);
    EXPECT_FLOAT_EQ(p.elements[14], -200000.0f / 99999.0f);
    EXPECT_EQ(p.elements[15], 0.0f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13})
        EXPECT_EQ(p.elements[i], 0.0f) << i;
}

TEST(CameraProjection, Orthographic)
{
    CameraRefPtr camera = new Camera;
    camera->setParallel(true);
    const Matrix& p = camera->projectionMatrix();
    // Two over the size of the view: a width of 4 gives 0.5 and a height of 3 gives 2/3.
    EXPECT_FLOAT_EQ(p.elements[0], 0.5f);
    EXPECT_FLOAT_EQ(p.elements[5], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(p.elements[10], -2.0f / 99999.0f);
    EXPECT_FLOAT_EQ(p.elements[14], -100001.0f / 99999.0f);
    EXPECT_EQ(p.elements[12], 0.0f);
    EXPECT_EQ(p.elements[13], 0.0f);
    EXPECT_EQ(p.elements[15], 1.0f);
}

TEST(CameraProjection, EveryParameterSetterMarksTheProjectionEvenWithoutAChange)
{
    CameraRefPtr camera = new Camera;
    camera->projectionMatrix();
    // The read above cleared the flag, so a mark found after the next setter must come from that
    // setter.
    EXPECT_EQ(camera->getDirtyFlags() & Node::DIRTY_PROJECTION, 0u);
    camera->setFov(camera->getFov());
    EXPECT_NE(camera->getDirtyFlags() & Node::DIRTY_PROJECTION, 0u);
    camera->setHeight(4.0f);
    // Width and height are now both 4, so the aspect is 1 and the x scale equals the y scale.
    EXPECT_FLOAT_EQ(camera->projectionMatrix().elements[0], 1.7320513f);
    EXPECT_EQ(camera->getDirtyFlags() & Node::DIRTY_PROJECTION, 0u);
    camera->setNearPlane(2.0f);
    camera->setFarPlane(10.0f);
    EXPECT_FLOAT_EQ(camera->projectionMatrix().elements[10], -12.0f / 8.0f);
}

TEST(CameraView, ViewIsTheAxisNormalisedInverseOfTheWorldMatrix)
{
    CameraRefPtr camera = new Camera;
    camera->setTranslationXYZ(1, 2, 3);
    camera->setRotationAxisAngle(Vector(1, 1, 0), 0.7f);
    const Matrix product = camera->viewMatrix() * camera->matrixAbsolute();
    expectMatrix(product, Matrix::IDENTITY);
    // Copied before scaling, because the check needs the old view. Scaling by 2 must not change
    // it, whereas a plain inverse would halve its axes.
    const Matrix unscaled = camera->viewMatrix();
    camera->setScaleXYZ(2, 2, 2);
    expectMatrix(camera->viewMatrix(), unscaled);
    const Vector& d = camera->direction();
    const Vector z = camera->matrixAbsolute().directionVector().normalized();
    expectVector(d, -z.x, -z.y, -z.z);
    EXPECT_EQ(d.w, 1.0f);
}

// The renderer may bring the world matrix up to date (while culling) before
// it reads the view: the view must still follow a moved parent.
TEST(CameraView, ViewFollowsAParentThatMovedWhileOthersReadTheWorldMatrix)
{
    NodeRefPtr rig = new Node;
    CameraRefPtr camera = new Camera;
    rig->addChild(camera.get());
    // Brings the view up to date before the move. Reading the world matrix afterwards must not
    // hide the change from the view, or the old 0 would come back instead of -5.
    camera->viewMatrix();
    rig->setTranslationXYZ(0, 0, 5);
    camera->matrixAbsolute();
    Vector center;
    rig->getBoundingSphere(center);
    EXPECT_FLOAT_EQ(camera->viewMatrix().elements[14], -5.0f);
}

TEST(CameraMotion, LookAtAimsTheMinusZAxisAndKeepsUpUp)
{
    CameraRefPtr camera = new Camera;
    camera->setTranslationXYZ(1, 0, 0);
    camera->lookAt(Vector(11, 0, 0), Vector(0, 1, 0));
    expectVector(camera->direction(), 1, 0, 0);
    expectVector(camera->up(), 0, 1, 0);
    expectVector(camera->right(), 0, 0, 1);
    expectVector(camera->getTranslation(), 1, 0, 0);

    const Quaternion before = camera->getRotation();
    // A target just 0.001 away is too close to aim at, so the call leaves the rotation alone.
    camera->lookAt(Vector(1, 0, 0.001f), Vector(0, 1, 0));
    expectQuaternion(camera->getRotation(), before);
}

TEST(CameraMotion, RotateTurnsYawAboutYAndPitchAboutX)
{
    CameraRefPtr yaw = new Camera;
    // Each axis gets a fresh camera, so that no earlier turn is mixed into the result.
    yaw->rotate(Vector(0.3f, 0, 0));
    expectQuaternion(yaw->getRotation(), Quaternion(Vector::AXIS_Y, 0.3f));
    CameraRefPtr pitch = new Camera;
    pitch->rotate(Vector(0, 0.2f, 0));
    expectQuaternion(pitch->getRotation(), Quaternion(Vector::AXIS_X, 0.2f));
    CameraRefPtr roll = new Camera;
    roll->rotate(Vector(0, 0, 0.1f));
    expectQuaternion(roll->getRotation(), Quaternion(Vector::AXIS_Z, 0.1f));
}

TEST(CameraMotion, MoveGoesAlongRightUpAndTheViewDirection)
{
    CameraRefPtr camera = new Camera;
    camera->setTranslationXYZ(5, 0, 0);
    camera->move(Vector(1, 2, 3));
    // Unrotated, right is +x, up is +y and forward is -z, so (1, 2, 3) moves the camera by (1, 2,
    // -3).
    expectVector(camera->getTranslation(), 6, 2, -3);
    camera->lookAt(Vector(6, 2, -3) + Vector(1, 0, 0), Vector(0, 1, 0));
    camera->move(Vector(0, 0, 2));
    expectVector(camera->getTranslation(), 8, 2, -3);
}

TEST(CameraMotion, ObserveBacksAwayUntilTheNodeIsInView)
{
    NodeRefPtr thing = new Node(new FixedVisual(Vector(), 10.0f));
    thing->setTranslationXYZ(0, 0, -50);
    CameraRefPtr camera = new Camera;
    camera->observe(thing.get());
    Vector center;
    const float radius = thing->getBoundingSphere(center);
    // With a 60 degree field a sphere of radius 10 fits from a distance of 10 / sin(30) = 20,
    // about z = -30. The looser bound of -39 below says that the camera stays more than 1 clear of
    // the sphere.
    EXPECT_EQ(camera->getFrustum().classifySphere(center, radius), Frustum::CLASSIFICATION_INSIDE);
    EXPECT_GT(camera->getTranslation().z, -50.0f + 1.0f + 10.0f);
    EXPECT_NEAR(camera->getTranslation().x, 0.0f, 1e-5f);
    expectVector(camera->direction(), 0, 0, -1);

    // A point never straddles; nothing loops.
    NodeRefPtr point = new Node;
    camera->observe(point.get());
    expectVector(camera->getTranslation(), 0, 0, 1);
    camera->observe(nullptr);
    expectVector(camera->getTranslation(), 0, 0, 1);
}

TEST(CameraTarget, OrbitsAboutTheTargetAndReaimsOnEveryRead)
{
    std::vector<test::Announcement> log;
    test::PropertyRecorder recorder(log, "camera");
    CameraRefPtr camera = new Camera;
    recorder.listenTo(*camera, {"target"});
    NodeRefPtr target = new Node;
    camera->setTranslationXYZ(0, 0, 10);
    camera->setTarget(target.get());
    // Setting the same target again announces nothing, so the log holds one entry.
    camera->setTarget(target.get());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(*log[0].oldValue.get<Node*>(), nullptr);
    EXPECT_EQ(*log[0].newValue.get<Node*>(), target.get());

    camera->targetRotateLeftRight(1.5707964f);
    // A quarter turn about the target at the origin takes z = 10 to x = 10, and the camera still
    // faces the target.
    expectVector(camera->getTranslation(), 10, 0, 0);
    expectVector(camera->direction(), -1, 0, 0);
    camera->targetRotateUpDown(1.5707964f);
    EXPECT_NEAR(camera->getTranslation().length(), 10.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(camera->getTranslation().y), 10.0f, 1e-3f);

    // The target moves; the next read follows it.
    camera->setTranslationXYZ(0, 0, 10);
    target->setTranslationXYZ(10, 0, 10);
    expectVector(camera->direction(), 1, 0, 0);
}

TEST(CameraTarget, ADeletedTargetLeavesTheLastOrientation)
{
    CameraRefPtr camera = new Camera;
    camera->setTranslationXYZ(0, 0, 10);
    {
        NodeRefPtr target = new Node;
        target->setTranslationXYZ(10, 0, 10);
        camera->setTarget(target.get());
        // Aims the camera while the target lives. The end of the block drops the test's reference,
        // and the null target afterwards shows that the camera does not keep the node alive.
        camera->viewMatrix();
    }
    EXPECT_EQ(camera->getTarget(), nullptr);
    expectVector(camera->direction(), 1, 0, 0);
    // Without a target there is nothing to orbit, so both calls leave the position as it is.
    camera->targetRotateUpDown(1.0f);
    camera->targetRotateLeftRight(1.0f);
    expectVector(camera->getTranslation(), 0, 0, 10);
}

TEST(CameraCopy, CopiesParametersAndTarget)
{
    NodeRefPtr target = new Node;
    CameraRefPtr camera = new Camera;
    camera->setTarget(target.get());
    camera->setFov(0.5f);
    camera->setParallel(true);
    camera->setWidth(8.0f);
    CameraRefPtr copy = camera->clone();
    EXPECT_EQ(copy->getTarget(), target.get());
    EXPECT_FLOAT_EQ(copy->getFov(), 0.5f);
    EXPECT_TRUE(copy->isParallel());
    EXPECT_FLOAT_EQ(copy->projectionMatrix().elements[0], 0.25f);
    std::ostringstream out;
    copy->dump(out);
    EXPECT_NE(out.str().find("(quarn::objects::Camera, #"), std::string::npos);
    EXPECT_NE(out.str().find("\nView matrix: \n"), std::string::npos);
}

TEST(CameraVisit, CamerasArriveThroughTheirOwnVisitorOperation)
{
    CameraRefPtr camera = new Camera;
    test::RecordingVisitor visitor;
    camera->traverse(visitor, 2);
    ASSERT_EQ(visitor.visits.size(), 1u);
    EXPECT_EQ(visitor.visits[0].kind, 'c');
    // The second argument of the traversal reaches the visitor as its code.
    EXPECT_EQ(visitor.visits[0].code, 2);
}

} // namespace
} // namespace quarn::objects
