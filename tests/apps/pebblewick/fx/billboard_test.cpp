/*
 * Checks the camera-facing quads of the effects: how createBillboard puts one together and how
 * BillboardController turns a node. The fixture makes a fake level the current stage, and
 * createBillboard takes the particle scene and the camera from it. The quad then carries two
 * independent controllers, one on the node for the rotation and one on the shader for the tiles of
 * its texture. The rotation tests skip the quad and put the controller on bare nodes, update them
 * once and compare the resulting axes with the camera's.
 */
#include "apps/pebblewick/fx/billboard.h"

#include <gtest/gtest.h>

#include <cmath>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/grid.h"
#include "tests/apps/pebblewick/fakelevel.h"
#include "tests/support/logcapture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::pebblewick {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

// Compares x, y and z only; w is left out.
void expectNear(const Vector& actual, const Vector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The vector must not have zero length. The result gets w = 0, as a direction.
Vector normalized(Vector v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vector(v.x / length, v.y / length, v.z / length, 0.0f);
}

class BillboardTest : public ::testing::Test
{
protected:
    BillboardTest()
    {
        // A place off all the axes, so that the camera's rotation differs from the identity and
        // from a turn about a single axis.
        level.camera->setTranslationXYZ(3.0f, 8.0f, 10.0f);
        level.camera->lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f, 0.0f));
    }

    test::FakeLevel level;
    // Declared after the level because it takes its address. It is also destroyed first, which
    // clears the current stage while the level still exists.
    test::FakeStageControl control{&level};
};

TEST_F(BillboardTest, ThreeRowsLoopThroughSixTilesOnAnUnlitBlendedQuad)
{
    quarn::graphics::TextureRefPtr sheet = quarn::test::stubTexture();
    quarn::assets::ResourceManager::instance().registerResource("textures.billboardtest.sheet", sheet.get());
    // Three rows are asked for, and the two columns checked below come from createBillboard
    // itself, which makes six tiles at four a second.
    NodeRefPtr node = createBillboard("textures.billboardtest.sheet", 2.0f, 3.0f, 3, 4.0f);
    EXPECT_EQ(node->getParent(), level.particleScene.get());
    ASSERT_NE(dynamic_cast<quarn::objects::Grid*>(node->getVisual()), nullptr);
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(node->getVisual()->getMaterial());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture(), sheet);
    EXPECT_FALSE(shader->getLightState()->isEnabled());
    EXPECT_TRUE(shader->getAlphaBlendState()->isEnabled());
    EXPECT_EQ(shader->getAlphaBlendState()->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    EXPECT_EQ(shader->getAlphaBlendState()->getDestinationFactor(),
              quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    // The depth test stays on, so solid things in front hide the quad, but it writes no depth,
    // since its transparent parts would otherwise cut out what is drawn behind them later.
    EXPECT_FALSE(shader->getDepthBufferState()->isWritable());
    EXPECT_TRUE(shader->getDepthBufferState()->isEnabled());
    EXPECT_EQ(shader->getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    ASSERT_EQ(node->getControllers().size(), 1u);
    auto* turning = dynamic_cast<BillboardController*>(node->getControllers()[0]);
    ASSERT_NE(turning, nullptr);
    EXPECT_EQ(turning->getCamera(), level.camera.get());
    ASSERT_EQ(shader->getControllers().size(), 1u);
    auto* tiles = dynamic_cast<quarn::animate::TileSheetAnimationController*>(shader->getControllers()[0]);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getColumns(), 2);
    EXPECT_EQ(tiles->getRows(), 3);

    // Four tiles a second, two across and three down, then round again.
    for (int step = 1; step <= 14; ++step) {
        shader->update(step * 0.25, 0.25);
        // A step of 0.25 s at four tiles a second is exactly one tile, and 14 steps pass the wrap
        // at 6 and at 12. Step 5 shows tile 5, column 1 of row 2, with the corner at (0.5, 0.667);
        // step 6 is back at (0, 0).
        const int tile = step % 6;
        // The affine part: scale x, y, then the tile's corner.
        const float* matrix = shader->getTextureState()->textureUnit(0).getMatrix();
        EXPECT_NEAR(matrix[4], (tile % 2) / 2.0f, 1e-5f) << "step " << step;
        // The inner division is a whole-number one on purpose: it yields the row, and only then is
        // the row scaled to texture height.
        EXPECT_NEAR(matrix[5], (tile / 2) / 3.0f, 1e-5f) << "step " << step;
        EXPECT_NEAR(matrix[0], 0.5f, 1e-6f);
        EXPECT_NEAR(matrix[3], 1.0f / 3.0f, 1e-6f);
    }
}

TEST_F(BillboardTest, AMissingTextureIsLoggedAndTheQuadStillBuilt)
{
    // Has to exist before the quad is built, because the message is logged during that call.
    quarn::test::LogCapture log;
    NodeRefPtr node = createBillboard("textures.billboardtest.nothere", 1.0f, 1.0f, 1, 1.0f);
    EXPECT_TRUE(log.contains("Texture with Key 'textures.billboardtest.nothere' cant found.\n")) << log.text();
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(node->getVisual()->getMaterial());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->getTextureState()->textureUnit(0).getTexture(), nullptr);
    EXPECT_EQ(node->getParent(), level.particleScene.get());
}

// The node's own rotation is relative to its parent, so the controller has to take the parent's
// turn out again for the world rotation to match the camera's.
TEST_F(BillboardTest, UnderARotatedParentTheWorldRotationIsTheCameras)
{
    NodeRefPtr parent(new Node());
    parent->setRotationAxisAngle(Vector(1.0f, 2.0f, 0.5f, 0.0f), 1.1f);
    NodeRefPtr child(new Node());
    parent->addChild(child.get());
    child->addController(new BillboardController(level.camera.get(), BillboardController::MODE_SCREEN));
    child->update(0.0, 0.0);
    const Quaternion world = child->rotationAbsolute();
    const Quaternion camera = level.camera->rotationAbsolute();
    // Rotated axes are compared instead of quaternion components, because a quaternion and its
    // negative stand for the same rotation.
    for (const Vector& axis : {Vector(1, 0, 0, 0), Vector(0, 1, 0, 0), Vector(0, 0, 1, 0)})
        expectNear(world.rotate(axis), camera.rotate(axis), "each axis as the camera's");
}

TEST_F(BillboardTest, AxisModesTurnOnlyAboutTheirAxisTowardsTheView)
{
    level.camera->setTranslationXYZ(2.0f, 30.0f, 4.0f); // steeply above
    level.camera->lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f, 0.0f));
    // Each case drops the component along its axis from this view. For mode 2 the view runs along
    // (-2, -30, -4), which leaves (-2, 0, -4), or about (-0.447, 0, -0.894) at unit length.
    const Vector view = level.camera->direction();
    struct Case
    {
        int mode;
        Vector axis;
        Vector projected;
    };
    const Case cases[] = {
        {1, Vector(1, 0, 0, 0), Vector(0, view.y, view.z, 0)},
        {2, Vector(0, 1, 0, 0), Vector(view.x, 0, view.z, 0)},
        {3, Vector(0, 0, 1, 0), Vector(view.x, view.y, 0, 0)},
    };
    for (const Case& c : cases) {
        NodeRefPtr parent(new Node());
        // The axes expected below are those of the world, so this turn of the parent must not tilt
        // them.
        parent->setRotationAxisAngle(Vector(0.0f, 1.0f, 1.0f, 0.0f), 0.7f);
        NodeRefPtr node(new Node());
        parent->addChild(node.get());
        node->addController(new BillboardController(level.camera.get(), c.mode));
        node->update(0.0, 0.0);
        const Quaternion world = node->rotationAbsolute();
        expectNear(world.rotate(Vector(0, 1, 0, 0)), c.axis, "y stays on the axis");
        expectNear(world.rotate(Vector(0, 0, 1, 0)), normalized(c.projected), "z along the view about it");
    }
}

// The view is exactly opposite to the quad's z axis, so their cross product is zero and gives no
// axis to turn about. The check on y tells the wanted half turn about y from one about x, which
// would also reverse z but leave the quad upside down.
TEST_F(BillboardTest, AViewStraightBackTurnsTheQuadHalfWayRound)
{
    level.camera->setTranslationXYZ(0.0f, 0.0f, 10.0f);
    level.camera->lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f, 0.0f));
    NodeRefPtr node(new Node());
    node->addController(new BillboardController(level.camera.get(), BillboardController::MODE_AXIS_Y));
    node->update(0.0, 0.0);
    expectNear(node->rotationAbsolute().rotate(Vector(0, 0, 1, 0)), Vector(0, 0, -1, 0), "z along the view");
    expectNear(node->rotationAbsolute().rotate(Vector(0, 1, 0, 0)), Vector(0, 1, 0, 0), "y upright");
}

TEST_F(BillboardTest, NoDirectionLeftOrAnUnknownModeKeepsTheRotation)
{
    level.camera->setTranslationXYZ(0.0f, 20.0f, 0.0f);
    // The up vector is -z here because y would be parallel to the view.
    level.camera->lookAt(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f, 0.0f)); // straight down
    // For mode 2 nothing is left of a vertical view once its y is removed, and 4 and -1 are no
    // modes at all. In these cases the node must keep the rotation it had.
    for (int mode : {2, 4, -1}) {
        NodeRefPtr node(new Node());
        node->setRotationAxisAngle(Vector(0.0f, 0.0f, 1.0f, 0.0f), 0.3f);
        const Quaternion before = node->getRotation();
        node->addController(new BillboardController(level.camera.get(), mode));
        node->update(0.0, 0.0);
        const Quaternion after = node->getRotation();
        // Compared exactly, since the rotation is to be left alone and not computed anew to nearly
        // the same value.
        EXPECT_EQ(after.x, before.x) << mode;
        EXPECT_EQ(after.y, before.y) << mode;
        EXPECT_EQ(after.z, before.z) << mode;
        EXPECT_EQ(after.w, before.w) << mode;
    }
}

} // namespace
} // namespace quarn::pebblewick
