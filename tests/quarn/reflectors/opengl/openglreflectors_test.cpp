/*
 * Checks that the OpenGL classes are present in the type registry and linked to the right base
 * types. The display and render state classes are reached by name alone, without including their
 * headers, so the registry is the only thing that connects them here. The library test goes one
 * step further and makes an instance, which it then uses through the base Library interface.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quarn/core/refptr.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;

TEST(OpenGLReflectorsTest, DefaultLibraryIsALibraryMadeByTypeName)
{
    Type* type = TypeRegistry::instance().getTypeByName("quarn::opengl::DefaultOpenGLLibrary");
    ASSERT_NE(type, nullptr);
    std::vector<Type*> implementations;
    // Collects the registered types that implement Library. Finding the OpenGL one among them
    // shows that its base was registered too, not just its name.
    TypeRegistry::instance().getImplementations(implementations,
                                                quarn::reflect::typeOf<quarn::system::Library>());
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), type), implementations.end());

    // The counted pointer keeps the new library alive for the rest of the test.
    quarn::system::LibraryRefPtr library(type->instantiate().getPointer<quarn::system::Library>());
    ASSERT_TRUE(library);
    // Without a context nothing the driver must offer is handed out.
    EXPECT_EQ(library->getSymbol("glBindBufferARB"), nullptr);
}

TEST(OpenGLReflectorsTest, DisplaysDeriveFromTheDisplayByName)
{
    TypeRegistry& registry = TypeRegistry::instance();
    Type* display = registry.getTypeByName("quarn::graphics::Display");
    Type* opengl = registry.getTypeByName("quarn::opengl::OpenGLDisplay");
    Type* x11 = registry.getTypeByName("quarn::opengl::x11::X11OpenGLDisplay");
    // An unknown name gives null, so all three lookups are asserted before any of them is
    // dereferenced.
    ASSERT_NE(display, nullptr);
    ASSERT_NE(opengl, nullptr);
    ASSERT_NE(x11, nullptr);
    EXPECT_TRUE(opengl->isDerivedFrom(display));
    // Each check covers one link, from the X11 display to the OpenGL display and from there to the
    // general display.
    EXPECT_TRUE(x11->isDerivedFrom(opengl));
}

TEST(OpenGLReflectorsTest, RenderStatesAndTargetsDeriveFromTheirKinds)
{
    TypeRegistry& registry = TypeRegistry::instance();
    // Each pair names the derived type first and its base second. The last pair continues the two
    // before it, so the frame buffer and copy targets also reach RenderTarget, by way of
    // TextureRenderTarget.
    const std::pair<const char*, const char*> pairs[] = {
        {"quarn::opengl::OpenGLAlphaBlendState", "quarn::graphics::AlphaBlendState"},
        {"quarn::opengl::OpenGLFillState", "quarn::graphics::FillState"},
        {"quarn::opengl::OpenGLStencilBufferState", "quarn::graphics::StencilBufferState"},
        {"quarn::opengl::OpenGLTextureState", "quarn::graphics::TextureState"},
        {"quarn::opengl::OpenGLFrameBufferObject", "quarn::graphics::TextureRenderTarget"},
        {"quarn::opengl::OpenGLCopyTexImageRenderTarget", "quarn::graphics::TextureRenderTarget"},
        {"quarn::graphics::TextureRenderTarget", "quarn::graphics::RenderTarget"}};
    for (const auto& [derived, base] : pairs) {
        Type* derivedType = registry.getTypeByName(derived);
        Type* baseType = registry.getTypeByName(base);
        // A missing type ends the whole test, since the next check dereferences it, while a wrong
        // base only fails its own pair and lets the loop go on.
        ASSERT_NE(derivedType, nullptr) << derived;
        ASSERT_NE(baseType, nullptr) << base;
        EXPECT_TRUE(derivedType->isDerivedFrom(baseType)) << derived;
    }
    // The logical blend state has no registration of its own.
    EXPECT_EQ(registry.getTypeByName("quarn::opengl::OpenGLLogicalBlendState"), nullptr);
}
