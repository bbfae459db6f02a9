/*
 * Tests the camera that mirrors a view in the ground plane and the pass that renders a cube map
 * around a node. The camera tests compare its matrices with those of a plain camera, so they need
 * no drawing. The cube map tests draw through the fixture's recording display and count the events
 * it noted. A last test looks the reflection and shadow types up by name.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/texturerendertarget.h"
#include "quarn/modules/fx/cubemaprenderpass.h"
#include "quarn/modules/fx/reflectioncamera.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/render/renderer.h"
#include "tests/quarn/render/passfixture.h"

namespace quarn::fx {
namespace {

using quarn::math::Matrix;
using quarn::math::Vector;

class ReflectionTest : public quarn::render::test::PassFixture
{
};

TEST_F(ReflectionTest, DefaultNormalBendsTheThirdRowOfTheProjection)
{
    // The plain camera serves as reference: only row 2 may differ from it, and the loop below
    // compares rows 0, 1 and 3 exactly.
    ReflectionCameraRefPtr camera(new ReflectionCamera);
    quarn::objects::CameraRefPtr plain(new quarn::objects::Camera);
    const Matrix& p = camera->projectionMatrix();
    const Matrix& expected = plain->projectionMatrix();
    EXPECT_FLOAT_EQ(p(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(p(2, 1), -1.0f);
    EXPECT_FLOAT_EQ(p(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(p(2, 3), 1.0f);
    for (int i : {0, 1, 3})
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(p(i, c), expected(i, c)) << i << "," << c;
}

TEST_F(ReflectionTest, TheViewIsMirroredInTheGroundPlane)
{
    quarn::objects::CameraRefPtr eye(new quarn::objects::Camera);
    eye->setTranslationXYZ(1.0f, 3.0f, 8.0f);
    ReflectionCameraRefPtr mirror(new ReflectionCamera(eye.get()));
    // Mirroring in y = 0 turns (2, 5, -1) into (2, -5, -1), so the mirrored view of the first must
    // equal the plain view of the second. With the eye at (1, 3, 8) and no rotation, both give y =
    // -5 - 3 = -8.
    const Vector point(2.0f, 5.0f, -1.0f);
    const Vector seen = mirror->viewMatrix().multiply44(point);
    const Vector direct = eye->viewMatrix().multiply44(Vector(2.0f, -5.0f, -1.0f));
    EXPECT_NEAR(seen.x, direct.x, 1e-5f);
    EXPECT_NEAR(seen.y, direct.y, 1e-5f);
    EXPECT_NEAR(seen.z, direct.z, 1e-5f);

    // Without a view camera it mirrors its own view.
    ReflectionCameraRefPtr alone(new ReflectionCamera);
    alone->setTranslationXYZ(1.0f, 3.0f, 8.0f);
    const Vector own = alone->viewMatrix().multiply44(point);
    EXPECT_NEAR(own.y, direct.y, 1e-5f);

    // Moves of the followed camera reach the mirror until it lets go.
    eye->setTranslationXYZ(1.0f, 4.0f, 8.0f);
    EXPECT_NE(mirror->viewMatrix().multiply44(point).y, seen.y);
    mirror->setViewCamera(nullptr);
    // The matrix is fetched only to clear the dirty flag, so that the check below sees nothing but
    // the effect of the eye's next move.
    mirror->projectionMatrix();
    eye->setTranslationXYZ(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(mirror->getDirtyFlags() & quarn::objects::Node::DIRTY_PROJECTION);
}

TEST_F(ReflectionTest, DistanceMarksDirtyButChangesNoMatrix)
{
    ReflectionCameraRefPtr camera(new ReflectionCamera);
    // Held by value, so that recalculating the camera's matrix after the distance changes cannot
    // alter it.
    const Matrix before = camera->projectionMatrix();
    camera->setReflectionDistance(4.0f);
    EXPECT_TRUE(camera->getDirtyFlags() & quarn::objects::Node::DIRTY_PROJECTION);
    const Matrix after = camera->projectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before.elements[i], after.elements[i]);
}

TEST_F(ReflectionTest, CubeMapPassRendersSixFacesAndGivesTheHiddenFlagBack)
{
    // Set before the pass is made, because the pass is expected to own a cube map straight after
    // construction.
    m_display->textureTargets = true;
    CubeMapRenderPassRefPtr pass(new CubeMapRenderPass);
    ASSERT_TRUE(pass->getCubeMap());
    EXPECT_TRUE(pass->getCubeMap()->getPixelBuffer()->getFormat().isCubeMap());
    quarn::objects::Node* ball = addNode("ball", Vector(0.0f, 1.0f, 0.0f));
    addNode("wall", Vector(5.0f, 1.0f, 0.0f));
    pass->setScene(m_scene.get());
    pass->setNode(ball);
    quarn::render::Renderer renderer;
    // Both starting states are tried: a pass that simply showed the node after drawing would pass
    // for false and fail for true. Clearing the events makes the counts below belong to one draw.
    for (bool hidden : {false, true}) {
        ball->setHidden(hidden);
        m_display->events.clear();
        pass->draw(renderer, m_camera.get());
        EXPECT_EQ(ball->isHidden(), hidden);
        EXPECT_EQ(eventsWith("clear 2147483647").size(), 6u) << "each face clears";
        EXPECT_EQ(eventsWith("draw wall").size(), 1u) << "only the +X face looks at the wall";
        EXPECT_EQ(eventsWith("draw ball").size(), 0u);
    }
    // The pass's own camera has been moved to the ball, which stands at y = 1.
    EXPECT_EQ(pass->getCamera()->getTranslation().y, 1.0f);

    // A failing face still shows the node again.
    pass->setNode(nullptr);
    EXPECT_THROW(pass->draw(renderer, m_camera.get()), quarn::core::Exception);
}

// Each missing piece fails its own check, under the name the pass's users know.
TEST_F(ReflectionTest, CubeMapPassNamesWhatItLacks)
{
    m_display->textureTargets = true;
    quarn::objects::Node* ball = addNode("ball", Vector(0.0f, 1.0f, 0.0f));
    quarn::render::Renderer renderer;
    struct Case
    {
        // Tells which pieces the pass is given. Each case leaves out exactly one, so the failing
        // check can only be the one named in text.
        bool node, scene, target;
        const char* text;
    };
    for (const Case& c : {Case{false, true, true, "m_node"}, Case{true, false, true, "scene()"},
                          Case{true, true, false, "renderTarget"}}) {
        CubeMapRenderPassRefPtr pass(new CubeMapRenderPass);
        if (c.node)
            pass->setNode(ball);
        if (c.scene)
            pass->setScene(m_scene.get());
        // Works the other way round from node and scene: the pass comes with a render target, so
        // the case has to take it away.
        if (!c.target)
            pass->setRenderTarget(nullptr);
        try {
            pass->draw(renderer, m_camera.get());
            // Reached only when draw returns without throwing.
            ADD_FAILURE() << c.text << " passed";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("Expression: ") + c.text), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(ReflectionTest, TypesAreKnownByName)
{
    auto& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::fx::ShadowMapRenderPass", "quarn::fx::StencilShadowPass",
                             "quarn::fx::ShadowMatrixUniform", "quarn::fx::shadows::ShadowMaterial",
                             "quarn::fx::CubeMapRenderPass", "quarn::fx::ReflectionCamera"})
        EXPECT_TRUE(registry.getTypeByName(name)) << name;
}

} // namespace
} // namespace quarn::fx
