#include <gtest/gtest.h>

#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::objects::test {
namespace {

using quarn::reflect::Value;

// A script makes a terrain by name, sizes it and reads heights and patches
// through the registered members.
TEST(TerrainRegistrationTest, ScriptsBuildAndQueryATerrainByName)
{
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::Terrain");
    ASSERT_NE(type, nullptr);
    Value made = type->instantiate();
    TerrainRefPtr terrain(made.getPointer<Terrain>());
    ASSERT_NE(terrain.get(), nullptr);

    Value object(terrain.get());
    Value result;
    Value size[] = {Value(64.0f), Value(64.0f), Value(65u), Value(65u)};
    type->getMethod(object, "resize")->invoke(result, object, size, 4);
    EXPECT_EQ(terrain->getPatches().size(), 4u);

    Value at[] = {Value(1.0f), Value(-3.0f)};
    type->getMethod(object, "getHeight")->invoke(result, object, at, 2);
    EXPECT_FLOAT_EQ(result.getValue<float>(), 0.0f);

    type->getProperty(object, "groundFog")->setValue(object, Value(true));
    EXPECT_TRUE(terrain->getGroundFog());
    EXPECT_NE(type->getProperty(object, "patches"), nullptr);
    EXPECT_NE(quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::objects::Terrain::HeightAdjustment"),
        nullptr);
    for (const char* name : {"importHeightMap", "importBaseTexture", "lod", "adjustHeight", "getInfluence"})
        EXPECT_NE(type->getMethod(object, name), nullptr) << name;
}

// A grey image's bottom row becomes the near edge (row 0), heights are
// byte * scale / 256, and an image of another size is rescaled first.
TEST(TerrainImportTest, HeightImagesAreFlippedAndScaled)
{
    TerrainRefPtr terrain(new Terrain);
    terrain->resize(32.0f, 32.0f, 33, 33);
    std::vector<std::uint8_t> grey(33 * 33, 0);
    for (int column = 0; column < 33; ++column)
        grey[32 * 33 + column] = 128; // the image's last row
    quarn::graphics::Image image(grey.data(), 33, 33, quarn::graphics::PixelFormat::GRAYSCALE);
    terrain->importHeightImage(image, 4.0f);
    EXPECT_FLOAT_EQ(terrain->heixel(5, 0), 2.0f);
    EXPECT_FLOAT_EQ(terrain->heixel(5, 32), 0.0f);

    const std::uint8_t small[4] = {64, 64, 64, 64};
    quarn::graphics::Image tiny(small, 2, 2, quarn::graphics::PixelFormat::GRAYSCALE);
    terrain->importHeightImage(tiny, 1.0f);
    EXPECT_FLOAT_EQ(terrain->heixel(16, 16), 0.25f);

    auto* base = quarn::reflect::TypeRegistry::instance().getTypeByName("quarn::graphics::TerrainBaseTexture");
    ASSERT_NE(base, nullptr);
    EXPECT_NE(base->findOwnMethod("compose"), nullptr);
    EXPECT_NE(base->findOwnProperty("components"), nullptr);
}

// A base texture that cannot be loaded fails the import with the loader's
// exception, which names the import as where it was thrown.
TEST(TerrainImportTest, BaseTextureLoadErrorsNameTheImport)
{
    TerrainRefPtr terrain(new Terrain);
    terrain->resize(32.0f, 32.0f, 33, 33);
    try {
        terrain->importBaseTexture("no-such-base-texture.png");
        ADD_FAILURE() << "a missing image was imported";
    } catch (const quarn::core::Exception& e) {
        ASSERT_NE(e.getStackTrace(), nullptr);
        ASSERT_FALSE(e.getStackTrace()->getFrames().empty());
        const auto& outermost = e.getStackTrace()->getFrames().front();
        EXPECT_EQ(outermost.description, "quarn::objects::Terrain::importBaseTexture") << e.getStackTraceString();
        EXPECT_EQ(outermost.file, "quarn/scene/terrain/terrain");
    }
    EXPECT_EQ(terrain->getBaseTexture(), nullptr);
}

} // namespace
} // namespace quarn::objects::test
