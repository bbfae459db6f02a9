#include <gtest/gtest.h>

#include "quarn/animate/flipbookshadercontroller.h"
#include "quarn/animate/keyframer.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::animate {
namespace {

using quarn::math::Vector;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

class NamedAnimation : public Animation
{
public:
    explicit NamedAnimation(const std::string& name) : Animation(name) {}
    float getDuration() const override { return 2.0f; }
};

class PlainController : public AnimationController<NamedAnimation, Node>
{
public:
    void evaluate(double, double) override {}
    Controller* clone() const override { return new PlainController(*this); }
};

TEST(AnimationTest, LookupByNameAnswersTheFirstAddedAndRegistersNames)
{
    quarn::core::RefPtr<PlainController> controller(new PlainController);
    quarn::core::RefPtr<NamedAnimation> walk1(new NamedAnimation("walk"));
    quarn::core::RefPtr<NamedAnimation> walk2(new NamedAnimation("walk"));
    EXPECT_FLOAT_EQ(walk1->getWeight(), 1.0f);
    controller->addAnimation(walk1.get());
    controller->addAnimation(walk2.get());
    EXPECT_EQ(controller->getAnimationByName("walk"), walk1.get());
    EXPECT_EQ(controller->getAnimationByName("Walk"), nullptr);
    quarn::core::RefPtr<PlainController> copy(static_cast<PlainController*>(controller->clone()));
    EXPECT_EQ(copy->getAnimations().size(), 2u);

    auto& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::animate::Animation", "quarn::animate::AnimationRefPtr",
                             "quarn::animate::BaseAnimationControllerPtr", "quarn::animate::FlipBookShaderController",
                             "quarn::animate::NodeTranslationKeyframer", "quarn::animate::NodeRotationKeyframer"})
        EXPECT_NE(registry.getTypeByName(name), nullptr) << name;
    EXPECT_EQ(registry.getTypeByName("quarn::animate::GenericKeyframer"), nullptr);
}

TEST(KeyframerTest, TranslationFollowsKeysInTimeOrderAndClampsOutside)
{
    NodeRefPtr node(new Node);
    quarn::core::RefPtr<NodeTranslationKeyframer> keyframer(new NodeTranslationKeyframer);
    node->addController(keyframer.get());
    node->setTranslationXYZ(5, 5, 5);
    node->update(0.5, 0.1);
    EXPECT_EQ(node->getTranslation().x, 5.0f) << "no keys, no change";

    const float end[3] = {10, 0, 0};
    const float start[3] = {0, 0, 0};
    keyframer->addKeyframe(end, 1.0f);
    keyframer->addKeyframe(start, 0.0f);
    const struct
    {
        double time;
        float x;
    } cases[] = {{2.0, 10.0f}, {-1.0, 0.0f}, {1.0, 10.0f}, {0.0, 0.0f}};
    for (const auto& c : cases) {
        node->update(c.time, 0.3);
        EXPECT_NEAR(node->getTranslation().x, c.x, 1e-4f) << c.time;
        node->update(c.time, 0.9);
        EXPECT_NEAR(node->getTranslation().x, c.x, 1e-4f) << "absolute time only";
    }
    node->update(0.5, 0.1);
    EXPECT_GT(node->getTranslation().x, 0.0f);
    EXPECT_LT(node->getTranslation().x, 10.0f);

    keyframer->setDimension(3);
    EXPECT_EQ(keyframer->getSpline().getControlPoints().size(), 2u);
    keyframer->setDimension(4);
    EXPECT_TRUE(keyframer->getSpline().getControlPoints().empty());
}

TEST(KeyframerTest, GenericKeyframerBindsSupportedPropertiesOnly)
{
    quarn::core::RefPtr<quarn::objects::Camera> camera(new quarn::objects::Camera);
    quarn::core::RefPtr<GenericKeyframer> missing(new GenericKeyframer("noSuchProperty"));
    {
        quarn::test::LogCapture log;
        camera->addController(missing.get());
        EXPECT_TRUE(log.contains("Property 'noSuchProperty' not found in type 'quarn::objects::Camera'!"))
            << log.text();
    }
    EXPECT_EQ(missing->getProperty(), nullptr);

    // A text property is no type a spline drives: unbound, nothing written.
    NodeRefPtr node(new Node);
    node->setName("kept");
    quarn::core::RefPtr<GenericKeyframer> name(new GenericKeyframer("name"));
    const float value = 3.0f;
    name->addKeyframe(&value, 0.0f);
    {
        quarn::test::LogCapture log;
        node->addController(name.get());
        EXPECT_TRUE(log.contains("Unsupported property type: ")) << log.text();
    }
    EXPECT_EQ(name->getProperty(), nullptr);
    node->update(0.0, 0.0);
    EXPECT_EQ(node->getName(), "kept");

    quarn::core::RefPtr<GenericKeyframer> translation(new GenericKeyframer("translation"));
    node->addController(translation.get());
    ASSERT_NE(translation->getProperty(), nullptr);
    EXPECT_EQ(translation->getSpline().getDimension(), 3);
    const float key[3] = {1, 2, 3};
    translation->addKeyframe(key, 0.0f);
    node->update(4.0, 0.0);
    EXPECT_FLOAT_EQ(node->getTranslation().y, 2.0f);
}

class PixelDisplay : public quarn::test::RecordingDisplay
{
};

class FlipBookTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(new PixelDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }
};

TEST_F(FlipBookTest, FramesShowInTimeOrderUntilTheLastFrameMarksTheEnd)
{
    quarn::core::RefPtr<FlipBookAnimation> book(new FlipBookAnimation);
    const std::uint8_t aRgb[3] = {10, 10, 10};
    quarn::core::RefPtr<quarn::graphics::Image> a(
        new quarn::graphics::Image(aRgb, 1, 1, quarn::graphics::PixelFormat::RGB888));
    const std::uint8_t bRgb[3] = {20, 20, 20};
    quarn::core::RefPtr<quarn::graphics::Image> b(
        new quarn::graphics::Image(bRgb, 1, 1, quarn::graphics::PixelFormat::RGB888));
    const std::uint8_t cRgb[3] = {30, 30, 30};
    quarn::core::RefPtr<quarn::graphics::Image> c(
        new quarn::graphics::Image(cRgb, 1, 1, quarn::graphics::PixelFormat::RGB888));
    book->addFrame(b.get(), 0.5);
    book->addFrame(a.get(), 0.0);
    book->addFrame(c.get(), 1.0);
    EXPECT_FLOAT_EQ(book->getDuration(), 1.0f);
    EXPECT_EQ(book->getFrames()[0].image.get(), a.get());

    quarn::core::RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
    quarn::core::RefPtr<FlipBookShaderController> controller(new FlipBookShaderController(book.get()));
    shader->addController(controller.get());
    shader->update(0.0, 0.1);
    ASSERT_NE(shader->getTextureState(), nullptr);
    ASSERT_TRUE(shader->getTextureState()->textureUnit(0).getTexture());
    EXPECT_DOUBLE_EQ(controller->getTime(), 0.1);
    shader->update(0.0, 0.5);
    EXPECT_DOUBLE_EQ(controller->getTime(), 0.6);
    shader->update(0.0, 1.0);
    EXPECT_DOUBLE_EQ(controller->getTime(), 1.6);

    book->setWeight(0.0f);
    shader->update(0.0, 0.1);
}

TEST(TileSheetTest, WeightSnapsAndMatricesSelectTheTile)
{
    TileSheetAnimation animation(2, 6, 10.0f);
    animation.setWeight(0.5f);
    EXPECT_FALSE(animation.isActive());
    EXPECT_EQ(animation.getWeight(), 0.0f);
    animation.setWeight(0.6f);
    EXPECT_TRUE(animation.isActive());
    EXPECT_EQ(animation.getWeight(), 1.0f);
    EXPECT_FLOAT_EQ(TileSheetAnimation(0, 4, 4.0f).getDuration(), 1.0f);

    // After 0.25 s the clock is 2.5 tiles: tile 4, column 0, row 1 of 4 x 2.
    const quarn::math::Matrix m = animation.advance(0.25, 4, 2);
    EXPECT_DOUBLE_EQ(animation.getTime(), 2.5);
    const Vector corner = m.multiply44(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_NEAR(corner.x, (1.0f + 0.0f) / 4.0f, 1e-6f);
    EXPECT_NEAR(corner.y, (1.0f + 1.0f) / 2.0f, 1e-6f);

    // An empty range or sheet divides by nothing.
    TileSheetAnimation empty(3, 3, 5.0f);
    const Vector shown = empty.advance(1.0, 4, 2).multiply44(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(shown.x, 3.0f / 4.0f, 1e-6f);
    EXPECT_NEAR(shown.y, 0.0f, 1e-6f);
    TileSheetAnimation noSheet(0, 4, 5.0f);
    const Vector nothing = noSheet.advance(1.0, 0, 0).multiply44(Vector(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(nothing.x, 0.0f);
}

} // namespace
} // namespace quarn::animate
