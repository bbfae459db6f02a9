#include <gtest/gtest.h>

#include <sstream>

#include "quarn/animate/flipbookshadercontroller.h"
#include "quarn/animate/keyframer.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/renderstate/renderstatelistener.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/linkannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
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

TEST(KeyframerTest, SplinesAreLinksWrittenOnce)
{
    const quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::animate::Keyframer");
    ASSERT_NE(type, nullptr);
    const quarn::reflect::Property* spline = type->findOwnProperty("spline");
    ASSERT_NE(spline, nullptr);
    const quarn::reflect::LinkAnnotation* link = nullptr;
    for (int i = 0; i < spline->annotationSet().numberOfAnnotations() && !link; ++i)
        link = dynamic_cast<const quarn::reflect::LinkAnnotation*>(spline->annotationSet().annotationAt(i));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->destroysTarget());

    // A node animated by a keyframer is written with its spline, a plain
    // value the writer cannot compare with others: written once, and the
    // writing ends.
    quarn::core::RefPtr<NodeTranslationKeyframer> keyframer(new NodeTranslationKeyframer);
    const float start[3] = {0, 0, 0};
    const float end[3] = {10, 0, 0};
    keyframer->addKeyframe(start, 0.0f);
    keyframer->addKeyframe(end, 1.0f);
    NodeRefPtr node(new Node);
    node->addController(keyframer.get());
    std::ostringstream out;
    quarn::serialize::XMLSaveToken token;
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(node.get()), token);
    const std::string xml = out.str();
    const std::string splineValue = "type=\"quarn::math::Spline\">\n";
    const std::size_t first = xml.find(splineValue);
    ASSERT_NE(first, std::string::npos) << xml;
    EXPECT_EQ(xml.find(splineValue, first + 1), std::string::npos) << xml;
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

struct ChangeCounter : quarn::graphics::renderstate::RenderStateListener
{
    void renderStateChanged(quarn::graphics::RenderState&) override { ++changes; }
    int changes = 0;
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

    // Frames of the same time stay in the order they were added in (an
    // imported animation without delays), also in long lists.
    FlipBookAnimation same;
    std::vector<quarn::core::RefPtr<quarn::graphics::Image>> images;
    for (int i = 0; i < 40; ++i) {
        images.emplace_back(new quarn::graphics::Image(aRgb, 1, 1, quarn::graphics::PixelFormat::RGB888));
        same.addFrame(images.back().get(), i < 20 ? 0.0 : 0.25);
    }
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(same.getFrames()[std::size_t(i)].image.get(), images[std::size_t(i)].get()) << i;

    quarn::core::RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
    quarn::core::RefPtr<FlipBookShaderController> controller(new FlipBookShaderController(book.get()));
    shader->addController(controller.get());
    shader->update(0.0, 0.1);
    quarn::graphics::TextureState* state = shader->getTextureState();
    ASSERT_NE(state, nullptr);
    auto shown = [&] { return state->textureUnit(0).getTexture()->getPixel(0, 0)[0]; };
    ASSERT_TRUE(state->textureUnit(0).getTexture());
    EXPECT_DOUBLE_EQ(controller->getTime(), 0.1);
    EXPECT_EQ(shown(), 10);

    // Every evaluation marks the texture state changed, also when the frame
    // stays: the display applies it again.
    ChangeCounter counter;
    state->setListener(&counter);
    const struct
    {
        double delta;
        double time;
        int shown;
    } steps[] = {{0.5, 0.6, 20}, {0.1, 0.7, 20}, {1.0, 1.7, 20}};
    for (const auto& step : steps) {
        const int before = counter.changes;
        shader->update(0.0, step.delta);
        EXPECT_DOUBLE_EQ(controller->getTime(), step.time);
        EXPECT_EQ(shown(), step.shown) << step.time;
        EXPECT_GT(counter.changes, before) << step.time;
    }
    state->setListener(nullptr);

    // An animation of weight 0 is passed over for the next one.
    quarn::core::RefPtr<FlipBookAnimation> muted(new FlipBookAnimation);
    muted->addFrame(c.get(), 0.0);
    muted->addFrame(c.get(), 5.0);
    muted->setWeight(0.0f);
    quarn::core::RefPtr<quarn::graphics::Shader> other(new quarn::graphics::Shader);
    quarn::core::RefPtr<FlipBookShaderController> both(new FlipBookShaderController(muted.get()));
    both->addAnimation(book.get());
    other->addController(both.get());
    other->update(0.0, 0.7);
    EXPECT_EQ(other->getTextureState()->textureUnit(0).getTexture()->getPixel(0, 0)[0], 20);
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

TEST_F(FlipBookTest, TileSheetControllersWriteTheUniformOrTheTextureMatrix)
{
    quarn::core::RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
    quarn::core::RefPtr<TileSheetAnimation> animation(new TileSheetAnimation(0, 8, 1.0f));
    quarn::core::RefPtr<TileSheetAnimationController> controller(new TileSheetAnimationController(4, 2));
    controller->addAnimation(animation.get());
    shader->addController(controller.get());

    // Without a texture state there is nothing to write into.
    shader->update(0.0, 1.0);
    EXPECT_DOUBLE_EQ(animation->getTime(), 0.0);

    // Tile 5 of a 4 x 2 sheet: column 1, row 1.
    quarn::graphics::TextureState* state = shader->getOrCreateTextureState();
    shader->update(0.0, 5.0);
    const float* matrix = state->textureUnit(0).getMatrix();
    EXPECT_FLOAT_EQ(matrix[0], 0.25f);
    EXPECT_FLOAT_EQ(matrix[3], 0.5f);
    EXPECT_FLOAT_EQ(matrix[4], 0.25f);
    EXPECT_FLOAT_EQ(matrix[5], 0.5f);

    // With a uniform the matrix goes there, marked for the next upload,
    // and the texture state keeps its matrix.
    quarn::core::RefPtr<quarn::graphics::uniforms::MatrixUniform> uniform(
        new quarn::graphics::uniforms::MatrixUniform(quarn::math::Matrix(), "textureMatrix"));
    controller->setTextureMatrixUniform(uniform.get());
    EXPECT_FALSE(uniform->isChanged());
    shader->update(0.0, 1.0);
    EXPECT_TRUE(uniform->isChanged());
    const Vector corner = uniform->get().multiply44(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(corner.x, 2.0f / 4.0f, 1e-6f) << "tile 6: column 2";
    EXPECT_NEAR(corner.y, 1.0f / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(state->textureUnit(0).getMatrix()[4], 0.25f);
}

} // namespace
} // namespace quarn::animate
