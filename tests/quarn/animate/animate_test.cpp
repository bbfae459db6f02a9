/*
 * Checks keyframers, flip books and tile sheets through the objects they animate. A keyframer is
 * added to a node as a controller, and node->update(time, 0.0) samples its spline at that time and
 * writes the node's translation, rotation or scale. Flip books and tile sheets hang on a shader
 * instead and run on the second argument of update, the elapsed seconds, which they add to a clock
 * of their own. Scenes are also saved and loaded in both formats, and damaged XML has to be
 * refused. The flip book fixture installs a display before shaders and textures are used.
 */
#include <gtest/gtest.h>

#include <cmath>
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
#include "quarn/io/binaryioexception.h"
#include "quarn/serialize/binarysavetoken.h"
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

// The smallest concrete controller: evaluate does nothing, so the tests see the list handling of
// the base class alone. clone goes through the copy constructor, which has to carry the animations
// along.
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
    // Names are compared with case, and a name that is not found gives null.
    EXPECT_EQ(controller->getAnimationByName("Walk"), nullptr);
    quarn::core::RefPtr<PlainController> copy(static_cast<PlainController*>(controller->clone()));
    EXPECT_EQ(copy->getAnimations().size(), 2u);

    auto& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::animate::Animation", "quarn::animate::AnimationRefPtr",
                             "quarn::animate::BaseAnimationControllerPtr", "quarn::animate::FlipBookShaderController",
                             "quarn::animate::NodeTranslationKeyframer", "quarn::animate::NodeRotationKeyframer",
                             "quarn::animate::NodeScaleKeyframer", "quarn::animate::GenericKeyframer"})
        EXPECT_NE(registry.getTypeByName(name), nullptr) << name;
}

TEST(KeyframerTest, SplinesAreLinksWhoseKeysAreWrittenWithTheKeyframer)
{
    const quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::animate::Keyframer");
    ASSERT_NE(type, nullptr);
    const quarn::reflect::Property* spline = type->findOwnProperty("spline");
    ASSERT_NE(spline, nullptr);
    const quarn::reflect::LinkAnnotation* link = nullptr;
    // Stops at the first link annotation, since a set link ends the loop.
    for (int i = 0; i < spline->annotationSet().numberOfAnnotations() && !link; ++i)
        link = dynamic_cast<const quarn::reflect::LinkAnnotation*>(spline->annotationSet().annotationAt(i));
    ASSERT_NE(link, nullptr);
    // The keyframer owns its spline: the link says that the target is destroyed with it.
    EXPECT_TRUE(link->destroysTarget());

    // The writing of a node animated by a keyframer ends, with the keys
    // once, inside the keyframer: no spline is a value of its own that a file
    // could make apart from its keyframer.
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
    // The closing quote in the search text limits the match to a complete type name as an
    // attribute value, the form in which a separately written spline would appear.
    EXPECT_EQ(xml.find("quarn::math::Spline\""), std::string::npos) << xml;
    const std::size_t first = xml.find("<keys count=\"2\" dimension=\"3\" loop=\"0\">");
    ASSERT_NE(first, std::string::npos) << xml;
    // The search starts one character after the known block, so it finds a second block and not
    // the same one again.
    EXPECT_EQ(xml.find("<keys", first + 1), std::string::npos) << xml;
}

std::string saveNode(Node* node, bool binary)
{
    std::ostringstream out;
    quarn::serialize::BinarySaveToken binaryToken;
    quarn::serialize::XMLSaveToken xmlToken;
    // The two token classes are unrelated operands to the conditional operator, so both sides are
    // cast to the common base to give one reference. Both tokens live until the function returns,
    // longer than the save needs.
    quarn::serialize::SaveToken& token =
        binary ? static_cast<quarn::serialize::SaveToken&>(binaryToken) : static_cast<quarn::serialize::SaveToken&>(xmlToken);
    quarn::serialize::Serializer::saveToStream(out, quarn::reflect::Value(node), token);
    return out.str();
}

// Takes bytes of either format; the caller does not say which. The reference is made in the same
// expression as the temporary value, so the root is already held when that value goes away.
NodeRefPtr loadNode(const std::string& bytes)
{
    std::istringstream in(bytes);
    return NodeRefPtr(quarn::serialize::Serializer::loadFromStream(in).getPointer<Node>());
}

// Each keyframer kind on a child of its own, with shape parameters, rotation
// keys of eight values and a looping spline among them.
NodeRefPtr animatedTree()
{
    NodeRefPtr root(new Node);
    root->setName("root");
    // Hangs a new named node under the root and gives it the keyframer. The root keeps the node
    // after the local reference is gone, and the node keeps the keyframer, so the returned pointer
    // stays usable for adding keys while root lives.
    auto child = [&](const char* name, Keyframer* keyframer) {
        NodeRefPtr node(new Node);
        node->setName(name);
        root->addChild(node.get());
        node->addController(keyframer);
        return keyframer;
    };
    Keyframer* translation = child("translation", new NodeTranslationKeyframer);
    const float t[4][3] = {{0, 0, 0}, {10, 2, -1}, {4, 8, 3}, {-3, 1, 7}};
    for (int i = 0; i < 4; ++i)
        translation->addKeyframe(t[i], 0.7f * static_cast<float>(i), 0.3f, -0.2f, 0.1f, 0.25f, 0.5f);
    translation->spline().setLoop(quarn::math::Spline::LOOP_REPEAT);

    Keyframer* rotation = child("rotation", new NodeRotationKeyframer);
    // Angles 0, 1.1, 2.2 and 3.3 at times 0, 0.5, 1 and 1.5. The angle is handed in beside the
    // quaternion because a quaternion alone does not tell whole turns apart.
    for (int i = 0; i < 4; ++i) {
        const float angle = 1.1f * static_cast<float>(i);
        rotation->addRotationKeyframe(quarn::math::Quaternion(Vector(0.3f, 1, 0.2f), angle), 0.5f * static_cast<float>(i),
                                      angle);
    }
    Keyframer* scale = child("scale", new NodeScaleKeyframer);
    const float s[3][3] = {{1, 1, 1}, {2, 0.5f, 1}, {3, 3, 0.25f}};
    // Keys go in backwards, at times 2, 1 and 0, so the tree also covers keys that do not arrive
    // in time order.
    for (int i = 2; i >= 0; --i)
        scale->addKeyframe(s[i], static_cast<float>(i), 0, 0.4f);
    // Bound before its keys, since binding sets the dimension.
    Keyframer* generic = child("generic", new GenericKeyframer("translation"));
    const float g[2][3] = {{5, 5, 5}, {-5, 0, 2}};
    generic->addKeyframe(g[0], 0.0f);
    generic->addKeyframe(g[1], 2.0f);
    return root;
}

TEST(KeyframerTest, ScenesWithEveryKeyframerKindRoundTrip)
{
    NodeRefPtr original = animatedTree();
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        // Both passes save the same original tree, so the two formats are measured against
        // identical keys.
        NodeRefPtr loaded = loadNode(saveNode(original.get(), binary));
        ASSERT_TRUE(loaded);
        for (const char* name : {"translation", "rotation", "scale", "generic"}) {
            SCOPED_TRACE(name);
            Node* before = original->findChild(name);
            Node* after = loaded->findChild(name);
            ASSERT_NE(after, nullptr);
            // Exactly one controller also makes the access to element 0 below valid.
            ASSERT_EQ(after->getControllers().size(), 1u);
            auto* keyframer = dynamic_cast<Keyframer*>(after->getControllers()[0]);
            ASSERT_NE(keyframer, nullptr);
            const auto* source = dynamic_cast<Keyframer*>(before->getControllers()[0]);
            // Both pointers are of the base type; typeid on the objects compares the concrete
            // classes, so a translation keyframer that came back as another kind would be noticed.
            EXPECT_EQ(typeid(*keyframer), typeid(*source));
            EXPECT_EQ(keyframer->getSpline().getDimension(), source->getSpline().getDimension());
            EXPECT_EQ(keyframer->getSpline().getLoop(), source->getSpline().getLoop());
            ASSERT_EQ(keyframer->getSpline().getControlPoints().size(), source->getSpline().getControlPoints().size());
            // The times lie before the first key, on it, between keys and after the last one. The
            // translation keys end at 2.1, so -0.5, 2.2 and 3.7 also exercise its loop mode.
            for (double time : {-0.5, 0.0, 0.3, 0.9, 1.45, 2.2, 3.7}) {
                // Both nodes are updated to the same time before their values are read, because
                // the getters return what the controllers wrote last.
                before->update(time, 0.0);
                after->update(time, 0.0);
                const Vector bt = before->getTranslation(), at = after->getTranslation();
                const Vector bs = before->getScale(), as = after->getScale();
                const quarn::math::Quaternion br = before->getRotation(), ar = after->getRotation();
                EXPECT_FLOAT_EQ(at.x, bt.x) << time;
                EXPECT_FLOAT_EQ(at.y, bt.y) << time;
                EXPECT_FLOAT_EQ(at.z, bt.z) << time;
                EXPECT_FLOAT_EQ(as.x, bs.x) << time;
                EXPECT_FLOAT_EQ(as.z, bs.z) << time;
                EXPECT_FLOAT_EQ(ar.x, br.x) << time;
                EXPECT_FLOAT_EQ(ar.w, br.w) << time;
            }
        }
        auto* generic = dynamic_cast<GenericKeyframer*>(loaded->findChild("generic")->getControllers()[0]);
        EXPECT_EQ(generic->getPropertyName(), "translation");
        // A property that is not null shows that the loaded keyframer is bound to its node again
        // and does not merely remember the name.
        EXPECT_NE(generic->getProperty(), nullptr);
    }
}

// Two rotation keys hold the same quaternions; only the angles handed in
// tell one turn more or less between them.
TEST(KeyframerTest, RotationKeysCarryTheirAnglesSoWholeTurnsArePlayed)
{
    const Vector axis(0.0f, 1.0f, 0.0f);
    const float end = 1.0f;
    // Plays two keys, 0 at time 0 and end at time 1, on a fresh node and returns the rotation at
    // the given time. The second quaternion is the same in all calls; endAngle alone varies, being
    // 1 or about 7.283.
    auto rotationAt = [&](float endAngle, float time) {
        NodeRefPtr node(new Node);
        auto* keyframer = new NodeRotationKeyframer;
        node->addController(keyframer);
        keyframer->addRotationKeyframe(quarn::math::Quaternion(axis, 0.0f), 0.0f, 0.0f);
        keyframer->addRotationKeyframe(quarn::math::Quaternion(axis, end), 1.0f, endAngle);
        const quarn::math::ControlPoint& key = keyframer->getSpline().getControlPoints().back();
        // A rotation key holds eight values: the quaternion in 0 to 3, the angle in 4 and the axis
        // in 5 to 7. Index 6 is therefore the y of the axis (0, 1, 0).
        EXPECT_EQ(key.dimension, 8);
        EXPECT_FLOAT_EQ(key.values[4], endAngle);
        EXPECT_NEAR(key.values[6], 1.0f, 1e-5f) << "the axis";
        node->update(time, 0.0);
        return node->getRotation();
    };
    const float turn = 6.2831853f;
    for (float time : {0.25f, 0.75f}) {
        SCOPED_TRACE(time);
        const quarn::math::Quaternion shortWay = rotationAt(end, time);
        const quarn::math::Quaternion longWay = rotationAt(end + turn, time);
        // For unit quaternions the absolute dot product is 1 when both describe the same rotation,
        // and the sign is dropped because q and -q turn alike. Rotations a quarter turn apart
        // about one axis give about 0.707, far below the limit.
        const float dot = shortWay.x * longWay.x + shortWay.y * longWay.y + shortWay.z * longWay.z +
                          shortWay.w * longWay.w;
        EXPECT_LT(std::fabs(dot), 0.99f) << "an extra turn between the keys turns the node elsewhere on the way";
    }
    // At the keys themselves the turn count changes nothing.
    const quarn::math::Quaternion atEnd = rotationAt(end + turn, 1.0f);
    // One more turn adds pi to the half angle and flips the sign of the quaternion: sin(0.5) is
    // about 0.479, sin(3.64) about -0.479. Absolute values make the two comparable.
    EXPECT_NEAR(std::fabs(atEnd.y), std::fabs(quarn::math::Quaternion(axis, end).y), 1e-5f);
}

TEST(KeyframerTest, DamagedKeyBlocksAreRefused)
{
    NodeRefPtr root(new Node);
    root->setName("root");
    quarn::core::RefPtr<NodeTranslationKeyframer> keyframer(new NodeTranslationKeyframer);
    const float key[3] = {1, 2, 3};
    keyframer->addKeyframe(key, 0.0f);
    root->addController(keyframer.get());
    const std::string xml = saveNode(root.get(), false);
    // Replaces the first match. A text that is not found fails the test, so a case cannot pass on
    // undamaged input unnoticed. EXPECT is used since the ASSERT macros return without a value,
    // which a lambda returning a string does not allow.
    auto replacedIn = [](const std::string& source, const std::string& from, const std::string& to) {
        std::string text = source;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << source;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Starts from the intact xml on every call, so damage from one case does not leak into the
    // next.
    auto replaced = [&](const std::string& from, const std::string& to) { return replacedIn(xml, from, to); };
    // More keys than the block holds, a dimension no key has room for, a key
    // time that is no number, a loop mode that does not exist, and a spline
    // as a value of its own.
    const std::string spline = "<value id=\"3\" type=\"quarn::math::Spline\"></value></quarn>";
    // The last case takes two edits: the appended spline value raises the number of values, so
    // numvalues goes from 2 to 3 along with it. The count then agrees with the content, and the
    // spline itself is what remains to be refused.
    for (const std::string& bad : {replaced("count=\"1\"", "count=\"100000\""),
                                   replaced("dimension=\"3\"", "dimension=\"9\""),
                                   replaced("CDATA[0 1 2 3", "CDATA[nan 1 2 3"),
                                   replaced("loop=\"0\"", "loop=\"3\""),
                                   replacedIn(replaced("numvalues=\"2\"", "numvalues=\"3\""), "</quarn>", spline)}) {
        std::istringstream in(bad);
        EXPECT_THROW(quarn::serialize::Serializer::loadFromStream(in), quarn::core::Exception) << bad;
    }
}

TEST(KeyframerTest, GenericKeyframerBindsSupportedPropertiesOnly)
{
    quarn::core::RefPtr<quarn::objects::Camera> camera(new quarn::objects::Camera);
    quarn::core::RefPtr<GenericKeyframer> missing(new GenericKeyframer("noSuchProperty"));
    {
        // Binding happens inside addController, so the capture is opened just before it and the
        // block ends it right after the check.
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
    // An unbound keyframer stays attached and is still updated; this has to leave the name
    // untouched.
    node->update(0.0, 0.0);
    EXPECT_EQ(node->getName(), "kept");

    quarn::core::RefPtr<GenericKeyframer> translation(new GenericKeyframer("translation"));
    node->addController(translation.get());
    // Binding to a vector property sets the spline's dimension to 3, which the key added next
    // relies on.
    ASSERT_NE(translation->getProperty(), nullptr);
    EXPECT_EQ(translation->getSpline().getDimension(), 3);
    const float key[3] = {1, 2, 3};
    translation->addKeyframe(key, 0.0f);
    // Time 4 is far past the single key at time 0, and the key's value still holds: y is 2.
    node->update(4.0, 0.0);
    EXPECT_FLOAT_EQ(node->getTranslation().y, 2.0f);
}

class PixelDisplay : public quarn::test::RecordingDisplay
{
};

// Counts notifications. The object is not owned by the state it listens to, so it must be detached
// before it goes out of scope.
struct ChangeCounter : quarn::graphics::renderstate::RenderStateListener
{
    void renderStateChanged(quarn::graphics::RenderState&) override { ++changes; }
    int changes = 0;
};

// References held by locals of a test body are released before TearDown, so shaders and textures
// let go while the display still exists.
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
    // Added as 0.5, 0.0, 1.0 and sorted by time into a, b, c. The latest frame time, 1.0, is the
    // duration, so c marks the end and is not displayed in this test.
    book->addFrame(b.get(), 0.5);
    book->addFrame(a.get(), 0.0);
    book->addFrame(c.get(), 1.0);
    EXPECT_FLOAT_EQ(book->getDuration(), 1.0f);
    EXPECT_EQ(book->getFrames()[0].image.get(), a.get());

    // Frames of the same time stay in the order they were added in (an
    // imported animation without delays), also in long lists.
    FlipBookAnimation same;
    std::vector<quarn::core::RefPtr<quarn::graphics::Image>> images;
    // Twenty frames at 0.0 and twenty at 0.25. The length matters: an unstable sort can happen to
    // keep equal entries in order in a short list and still shuffle them in a long one.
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
    // The red value names the frame: 10 is a, 20 is b, 30 is c. The texture is fetched anew on
    // every call, so a swapped texture is seen; the state must have one, which is asserted before
    // the first call.
    auto shown = [&] { return state->textureUnit(0).getTexture()->getPixel(0, 0)[0]; };
    ASSERT_TRUE(state->textureUnit(0).getTexture());
    EXPECT_DOUBLE_EQ(controller->getTime(), 0.1);
    EXPECT_EQ(shown(), 10);

    // Every evaluation marks the texture state changed, also when the frame
    // stays: the display applies it again.
    ChangeCounter counter;
    state->setListener(&counter);
    // The clock starts at 0.1 from the update above: 0.1 + 0.5 = 0.6 reaches b, which starts at
    // 0.5, and 0.7 stays on it. At 1.7 the clock is past the duration of 1.0; getTime still
    // reports 1.7, and the picture is b, not the end frame c.
    const struct
    {
        double delta;
        double time;
        int shown;
    } steps[] = {{0.5, 0.6, 20}, {0.1, 0.7, 20}, {1.0, 1.7, 20}};
    for (const auto& step : steps) {
        // Read anew before each update, so every step has to raise the count by itself.
        const int before = counter.changes;
        shader->update(0.0, step.delta);
        EXPECT_DOUBLE_EQ(controller->getTime(), step.time);
        EXPECT_EQ(shown(), step.shown) << step.time;
        EXPECT_GT(counter.changes, before) << step.time;
    }
    // counter was declared after the shader and is destroyed first, so the state must not keep its
    // address.
    state->setListener(nullptr);

    // An animation of weight 0 is passed over for the next one.
    quarn::core::RefPtr<FlipBookAnimation> muted(new FlipBookAnimation);
    // Both muted frames are c, which would show as 30. At 0.7 the second animation is in b, so a
    // 20 proves that the muted one was skipped although it comes first.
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
    // The weight acts as a switch: 0.5 becomes 0 and 0.6 becomes 1, with nothing in between.
    animation.setWeight(0.5f);
    EXPECT_FALSE(animation.isActive());
    EXPECT_EQ(animation.getWeight(), 0.0f);
    animation.setWeight(0.6f);
    EXPECT_TRUE(animation.isActive());
    EXPECT_EQ(animation.getWeight(), 1.0f);
    // Four tiles at four tiles per second last one second.
    EXPECT_FLOAT_EQ(TileSheetAnimation(0, 4, 4.0f).getDuration(), 1.0f);

    // After 0.25 s the clock is 2.5 tiles: tile 4, column 0, row 1 of 4 x 2.
    const quarn::math::Matrix m = animation.advance(0.25, 4, 2);
    EXPECT_DOUBLE_EQ(animation.getTime(), 2.5);
    // The fourth component of 1 lets the matrix's offset take effect. The corner (1, 1) maps to
    // ((1 + column) / 4, (1 + row) / 2), here (0.25, 1).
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
    // The clock stands still as well: a second that passes without a texture state is not counted,
    // or the update by 5 below would reach tile 6.
    EXPECT_DOUBLE_EQ(animation->getTime(), 0.0);

    // Tile 5 of a 4 x 2 sheet: column 1, row 1.
    quarn::graphics::TextureState* state = shader->getOrCreateTextureState();
    shader->update(0.0, 5.0);
    const float* matrix = state->textureUnit(0).getMatrix();
    // Elements 0 and 3 are the scale, one tile's share of the sheet: 1/4 and 1/2. Elements 4 and 5
    // are the offset: column 1 / 4 and row 1 / 2.
    EXPECT_FLOAT_EQ(matrix[0], 0.25f);
    EXPECT_FLOAT_EQ(matrix[3], 0.5f);
    EXPECT_FLOAT_EQ(matrix[4], 0.25f);
    EXPECT_FLOAT_EQ(matrix[5], 0.5f);

    // With a uniform the matrix goes there, marked for the next upload,
    // and the texture state keeps its matrix.
    quarn::core::RefPtr<quarn::graphics::uniforms::MatrixUniform> uniform(
        new quarn::graphics::uniforms::MatrixUniform(quarn::math::Matrix(), "textureMatrix"));
    controller->setTextureMatrixUniform(uniform.get());
    // Handing over the uniform does not mark it changed, so the flag seen after the update comes
    // from the controller's write.
    EXPECT_FALSE(uniform->isChanged());
    shader->update(0.0, 1.0);
    EXPECT_TRUE(uniform->isChanged());
    // The origin maps to the offset alone. The clock went from 5 to 6, so tile 6 is in column 2,
    // row 1.
    const Vector corner = uniform->get().multiply44(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(corner.x, 2.0f / 4.0f, 1e-6f) << "tile 6: column 2";
    EXPECT_NEAR(corner.y, 1.0f / 2.0f, 1e-6f);
    // Still the offset of tile 5; tile 6 would have made it 0.5.
    EXPECT_FLOAT_EQ(state->textureUnit(0).getMatrix()[4], 0.25f);
}

} // namespace
} // namespace quarn::animate
