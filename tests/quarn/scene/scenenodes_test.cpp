/*
 * Tests two nodes that take their state from elsewhere: an Infinitude, which takes over a camera's
 * translation, and a SpriteNode, which scales itself by its image size over the display size. The
 * camera tests move the camera and read the node back, so the update has to arrive through the
 * node's own observing. The sprite tests install a SpriteDisplay as the global display before a
 * sprite exists, so that code asking the display for buffers gets plain objects. Both groups also
 * end a node's life while the object it listens to lives on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "quarn/graphics/image.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/spritematerial.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/frustum.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/sphere.h"
#include "quarn/scene/infinitude.h"
#include "quarn/scene/intersector.h"
#include "quarn/scene/spritenode.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/recordingdisplay.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::scene {
namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::Node;

// Counts the announcements of one property.
class CountingListener : public quarn::core::PropertyListener
{
public:
    void propertyChanged(const std::string&, const quarn::core::Any&, const quarn::core::Any&) override { ++count; }
    int count = 0;
};

// Exact comparison is fine here: the translations are small whole numbers, which a float holds
// exactly, and they are taken over without arithmetic.
void expectAt(const Node& node, float x, float y, float z)
{
    const Vector& t = node.getTranslation();
    EXPECT_EQ(t.x, x);
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.z, z);
}

class InfinitudeTest : public ::testing::Test
{
protected:
    // A place away from the origin, so that a followed camera can be told from a node that never
    // moved.
    void SetUp() override { m_camera->setTranslation(Vector(1, 2, 3)); }

    RefPtr<Camera> m_camera{new Camera};
    RefPtr<Infinitude> m_infinitude{new Infinitude};
};

TEST_F(InfinitudeTest, FollowsTheCameraFromTheMomentItIsSet)
{
    m_infinitude->setCamera(m_camera.get());
    // At once, before the camera moves.
    expectAt(*m_infinitude, 1, 2, 3);
    m_camera->setTranslation(Vector(4, 5, 6));
    expectAt(*m_infinitude, 4, 5, 6);

    // One radian gives a quaternion w of cos(0.5), about 0.88, while the camera is never turned.
    // The next camera move must replace the translation and leave this rotation in place.
    m_infinitude->setRotationAxisAngle(Vector(0, 1, 0), 1.0f);
    m_camera->setTranslation(Vector(7, 8, 9));
    expectAt(*m_infinitude, 7, 8, 9);
    EXPECT_NE(m_infinitude->getRotation().w, m_camera->getRotation().w) << "only the translation follows";
}

TEST_F(InfinitudeTest, SettingTheSameCameraAgainChangesNothing)
{
    CountingListener listener;
    m_infinitude->addObserver("camera", &listener);
    m_infinitude->setCamera(m_camera.get());
    m_infinitude->setCamera(m_camera.get());
    // The first call goes from no camera to a camera and is announced; the second finds the same
    // pointer and stays silent.
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(m_infinitude->getCamera(), m_camera.get());
    // The fixture's node outlives this stack listener, so the raw pointer has to be withdrawn
    // before the scope ends.
    m_infinitude->removeObserver("camera", &listener);
}

TEST_F(InfinitudeTest, NullStopsFollowingWhereItIs)
{
    m_infinitude->setCamera(m_camera.get());
    m_infinitude->setCamera(nullptr);
    m_camera->setTranslation(Vector(9, 9, 9));
    // The node keeps the place it took in setCamera(); letting go of the camera neither resets it
    // nor lets the later move through.
    expectAt(*m_infinitude, 1, 2, 3);
}

TEST_F(InfinitudeTest, CopiesFollowTooAndTheDeadStopListening)
{
    m_infinitude->setCamera(m_camera.get());
    RefPtr<Node> copy(m_infinitude->clone());
    // Destroys the original while the camera lives on. If it were still registered, the camera's
    // next move would call into a dead node.
    m_infinitude = nullptr;
    m_camera->setTranslation(Vector(0, 1, 0));
    expectAt(*copy, 0, 1, 0);

    RefPtr<Infinitude> constructed(new Infinitude(m_camera.get()));
    expectAt(*constructed, 0, 1, 0);
}

// Hands out plain buffers and images.
class SpriteDisplay : public quarn::test::RecordingDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::graphics::VertexBuffer(usage);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
    // An Image serves as the pixel buffer, and the requested usage is ignored.
    quarn::graphics::PixelBuffer* createPixelBuffer(Usage) override { return new quarn::graphics::Image; }
};

class SpriteNodeTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(m_display); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    std::string writeImage(std::uint32_t width, std::uint32_t height)
    {
        const std::filesystem::path directory = quarn::test::freshScratchDirectory("sprite");
        return quarn::graphics::test::writeColorTGA(directory / "sprite.tga", width, height, 255, 0, 0);
    }

    // The fixture has no delete for this pointer: SetUp hands it to Display as the instance, and
    // TearDown ends it through destroyDisplay().
    SpriteDisplay* m_display = new SpriteDisplay;
};

TEST_F(SpriteNodeTest, ScaleIsTheImageOverTheDisplaySize)
{
    // The size has to be set before the sprite loads its image: 256 / 1024 = 0.25 and 128 / 768 =
    // 0.1667.
    m_display->resize(1024, 768);
    RefPtr<SpriteNode> sprite(new SpriteNode(writeImage(256, 128)));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.25f);
    EXPECT_NEAR(sprite->getScaleY(), 0.1667f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite->matrix().elements[0], 0.25f) << "the matrix carries the scale";

    // Resizes reach the sprite through this registration. The second size gives 256 / 512 and 128
    // / 256, both 0.5, and the matrix must follow along with the two factors.
    m_display->addListener(sprite.get());
    m_display->resize(512, 256);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->matrix().elements[5], 0.5f) << "recomputed after the resize";

    auto* grid = dynamic_cast<quarn::objects::Grid*>(sprite->getVisual());
    ASSERT_NE(grid, nullptr);
    auto* material = dynamic_cast<quarn::graphics::SpriteMaterial*>(grid->getMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getTexture(), sprite->getTexture());
}

TEST_F(SpriteNodeTest, WithoutTextureOrDisplaySizeTheScaleIsOne)
{
    RefPtr<SpriteNode> bare(new SpriteNode);
    // Called directly, with no display involved: without a texture there is no image size to
    // divide, so the scale stays 1.
    bare->resized(1024, 768);
    EXPECT_EQ(bare->getScaleX(), 1.0f);
    EXPECT_EQ(bare->getScaleY(), 1.0f);

    RefPtr<SpriteNode> sprite(new SpriteNode(writeImage(4, 4)));
    EXPECT_EQ(sprite->getScaleX(), 1.0f) << "the display has width 0";
}

TEST_F(SpriteNodeTest, AMissingImageLeavesTheSpriteAlone)
{
    RefPtr<SpriteNode> sprite(new SpriteNode);
    EXPECT_THROW(sprite->loadImage("/nonexistent/sprite.tga"), quarn::io::FileNotFoundException);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getVisual(), nullptr);
}

TEST_F(SpriteNodeTest, NeverCulledAndNeverHit)
{
    RefPtr<Node> root(new Node);
    RefPtr<SpriteNode> sprite(new SpriteNode);
    sprite->setVisual(new quarn::objects::Sphere(1.0f));
    // Far outside the view used below, which spans x from -10 to 10. The child inherits this
    // place, so ordinary culling would drop both nodes.
    sprite->setTranslation(Vector(500, 0, -20));
    Node* child = new Node(new quarn::objects::Sphere(1.0f));
    sprite->addChild(child);
    root->addChild(sprite.get());

    SceneGraphVisibilityTester tester(root.get());
    VisibilitySet set;
    tester.test(quarn::math::Frustum(quarn::math::Matrix::IDENTITY,
                                     quarn::math::Matrix::orthogonalMatrix(-10, 10, 10, -10, 1, 100)),
                set);
    EXPECT_EQ(set.visible(), (VisibilitySet::NodeList{sprite.get(), child}));

    // The ray runs along x = 500 towards negative z, straight through the centre of both unit
    // spheres at z = -20. An empty result therefore comes from the sprite keeping itself and its
    // child out, not from a miss.
    Intersector intersector(quarn::math::Ray(Vector(500, 0, 0, 1), Vector(0, 0, -1, 0)));
    root->traverseIntersect(intersector, intersector.getRay());
    EXPECT_TRUE(intersector.intersections().empty());
}

TEST_F(SpriteNodeTest, TheDisplayForgetsADestroyedSprite)
{
    {
        RefPtr<SpriteNode> sprite(new SpriteNode);
        m_display->addListener(sprite.get());
        EXPECT_EQ(m_display->getListeners().size(), 1u);
    }
    EXPECT_TRUE(m_display->getListeners().empty());
    // Resizing notifies the listeners, so an entry left behind by the dead sprite would be called
    // here.
    m_display->resize(640, 480);
}

} // namespace
} // namespace quarn::scene
