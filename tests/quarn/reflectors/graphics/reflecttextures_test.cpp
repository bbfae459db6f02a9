/*
 * Checks what reflection knows about textures, uniforms, fonts and render targets by using it as a
 * script would. A type is found by its registered name, a constructor, property, method or
 * container is taken from that type, and objects, arguments and results travel as Value. The tests
 * that build or change an object then read it back through its ordinary C++ interface, so an entry
 * that is registered but bound to the wrong accessor fails as well. The first test covers names
 * alone, and its list has to follow any renamed type.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/display.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

namespace quarn::graphics {
namespace {

using quarn::reflect::Value;

TEST(ReflectTexturesTest, TexturesProgramsUniformsAndFontsAreRegisteredByName)
{
    // The name is streamed into the failure, since a null result alone would not tell which entry
    // of the list is missing.
    for (const char* name :
         {"quarn::graphics::Texture", "quarn::graphics::DynamicTexture", "quarn::graphics::DynamicTexture::Resolution",
          "quarn::graphics::DepthTexture", "quarn::graphics::BumpMap", "quarn::graphics::CubeMap",
          "quarn::graphics::CubeMapFaceContainer::Face", "quarn::graphics::ShaderProgram",
          "quarn::graphics::ShaderProgram::Type", "quarn::graphics::Uniform",
          "quarn::graphics::uniforms::IntUniform", "quarn::graphics::uniforms::FloatUniform",
          "quarn::graphics::uniforms::VectorUniform", "quarn::graphics::uniforms::ColorUniform",
          "quarn::graphics::uniforms::MatrixUniform", "quarn::graphics::uniforms::FloatArrayUniform",
          "quarn::graphics::uniforms::VectorArrayUniform", "quarn::graphics::uniforms::TimeUniform",
          "quarn::graphics::uniforms::SamplerUniform", "quarn::graphics::Font", "quarn::graphics::FontImporter"})
        EXPECT_NE(quarn::test::namedType(name), nullptr) << name;
}

TEST(ReflectTexturesTest, UniformsAreMadeWithTheirArguments)
{
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::uniforms::FloatUniform");
    ASSERT_NE(type, nullptr);
    const Value arguments[] = {Value(2.5f), Value(std::string("gloss"))};
    // The constructor is chosen by the arguments' types and count, here a float followed by a
    // string, so the same array and count must go to invoke.
    quarn::reflect::Constructor* constructor = type->findConstructor(arguments, 2);
    ASSERT_NE(constructor, nullptr);
    Value made;
    constructor->invoke(made, arguments, 2);
    // The new object comes back as a raw pointer inside the Value. The counted pointer takes hold
    // of it, which keeps it alive for the checks below and releases it when the test ends.
    UniformRefPtr uniform(made.getPointer<Uniform>());
    ASSERT_TRUE(uniform);
    EXPECT_EQ(uniform->getName(), "gloss");
    // getValue hands out an untyped pointer, so the cast has to match the kind of uniform made.
    // Exact comparison is fine because 2.5 has an exact binary form.
    EXPECT_EQ(*static_cast<const float*>(uniform->getValue(nullptr)), 2.5f);

    quarn::reflect::Property* name = type->getProperty(made, "name");
    ASSERT_NE(name, nullptr);
    name->setValue(made, Value(std::string("shine")));
    EXPECT_EQ(uniform->getName(), "shine");
}

TEST(ReflectTexturesTest, ScriptsSetTheResolutionAndReachTheBuiltInFont)
{
    DynamicTextureRefPtr texture(new DynamicTexture);
    quarn::reflect::Type* type = quarn::test::namedType("quarn::graphics::DynamicTexture");
    ASSERT_NE(type, nullptr);
    // This Value wraps the raw pointer, so the change made through reflection lands in the very
    // texture that the counted pointer above keeps alive.
    const Value object(texture.get());
    quarn::reflect::Property* resolution = type->getProperty(object, "resolution");
    ASSERT_NE(resolution, nullptr);
    // The enumerator goes in as a plain 32-bit integer, so the property has to accept a number
    // where the setter takes an enumeration.
    resolution->setValue(object, Value(std::int32_t(DynamicTexture::R_128X128)));
    EXPECT_EQ(texture->getWidth(), 128u);

    quarn::reflect::Type* font = quarn::test::namedType("quarn::graphics::Font");
    ASSERT_NE(font, nullptr);
    quarn::reflect::Method* courier = font->findOwnMethod("courierFont");
    ASSERT_NE(courier, nullptr);
    Value result;
    // The empty Value stands where the object would be: the method is static, so it runs without
    // an instance, and with no arguments the array may be null.
    courier->invoke(result, Value(), nullptr, 0);
    // Addresses are compared, so reflection has to return the shared font itself and not an equal
    // copy.
    EXPECT_EQ(result.getPointer<Font>(), Font::courierFont());
}

// Fills in the device-dependent operations with empty bodies, so the base class's handling of
// attached textures can run without a graphics device.
class AnyTarget : public TextureRenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const Color&, float) override {}
    bool isSupported() const override { return true; }
};

TEST(ReflectTexturesTest, RenderTargetTexturesAreAContainerThatAttaches)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* type = registry.getTypeByName("quarn::graphics::TextureRenderTarget");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isDerivedFrom(registry.getTypeByName("quarn::graphics::RenderTarget")));
    quarn::reflect::ContainerAnnotation* textures = type->findOwnProperty("textures")->getContainerAnnotation();
    ASSERT_NE(textures, nullptr);

    AnyTarget target;
    // The cast makes the Value refer to the target as a TextureRenderTarget, the type the
    // container was taken from, instead of the local subclass.
    const Value owner = Value::fromReference(static_cast<TextureRenderTarget&>(target));
    TextureRefPtr texture(new Texture(new Image(4, 2, PixelFormat::RGB888)));
    textures->elementAdder()->add(owner, Value(texture));
    EXPECT_EQ(textures->elementCounter()->count(owner), 1u);
    // The width shows that adding really attaches the texture: it follows the 4 by 2 image to 4
    // and drops to 0 once the container is cleared.
    EXPECT_EQ(target.getWidth(), 4);
    textures->elementRemover()->clear(owner);
    EXPECT_TRUE(target.getTextures().empty());
    EXPECT_EQ(target.getWidth(), 0);
}

} // namespace
} // namespace quarn::graphics
