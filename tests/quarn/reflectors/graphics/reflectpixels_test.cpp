/*
 * Checks that the pixel, image and importer types are registered by name, and that objects made or
 * destroyed through reflection follow the ownership rules of their class: an importer belongs to
 * whoever made it, while an image refuses to be destroyed this way.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "quarn/assets/importer.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace {

using quarn::reflect::TypeRegistry;

TEST(ReflectPixelsTest, PixelTypesAreRegisteredByName)
{
    for (const char* name : {"quarn::graphics::Channel", "quarn::graphics::PixelFormat",
                             "quarn::graphics::PixelBufferFormat", "quarn::graphics::PixelBuffer",
                             "quarn::graphics::PixelSource", "quarn::graphics::PixelFormatConverter",
                             "quarn::graphics::GenericPixelFormatConverter", "quarn::graphics::Image",
                             "quarn::graphics::ImageImporter", "quarn::graphics::TGAImporter",
                             "quarn::graphics::Channel::Content", "quarn::graphics::Channel::Type",
                             "quarn::graphics::PixelBuffer::Flag"})
        EXPECT_NE(TypeRegistry::instance().getTypeByName(name), nullptr) << name;
}

TEST(ReflectPixelsTest, PixelFormatsOfferScriptsTheNamedFormatsAndNoMethods)
{
    const quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::graphics::PixelFormat");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->methods().empty());
    // An exact count, so adding or removing a registered property means changing this number.
    EXPECT_EQ(type->properties().size(), 11u);
}

TEST(ReflectPixelsTest, TheTGAImporterIsMadeByReflection)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::graphics::TGAImporter");
    ASSERT_NE(type, nullptr);
    quarn::reflect::Value made = type->instantiate();
    // The importer is read as a pointer to its base class and handed to a unique_ptr, which
    // deletes it when the test ends.
    std::unique_ptr<quarn::assets::Importer> importer(made.getPointer<quarn::assets::Importer>());
    ASSERT_TRUE(importer);
    // The extension is given without a leading dot.
    EXPECT_STREQ(importer->extension(0), "tga");
}

TEST(ReflectPixelsTest, ImagesCannotBeDestroyedThroughReflection)
{
    quarn::reflect::Type* type = TypeRegistry::instance().getTypeByName("quarn::graphics::Image");
    ASSERT_NE(type, nullptr);
    // The RefPtr owns the image and still needs it after the attempt, so destroy() has to throw
    // without deleting it.
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    try {
        quarn::graphics::Image* pointer = image.get();
        type->destructor()->destroy(quarn::reflect::Value(pointer));
        // Reached just when destroy() returns normally. FAIL() records the failure and leaves the
        // test; it is not caught by the handler below.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message has to name the type in full, so the exact text is compared.
        EXPECT_STREQ(e.what(), "Destructor of type 'quarn::graphics::Image' is inaccessible!");
    }
}

} // namespace
