/*
 * Creates, loads, copies and decodes textures and checks their pixels, load states, serials and
 * which object a load hands back. The file tests write small TGA files into a scratch directory
 * and open them by path, which is also the key in the shared resource registry. Pixels are mostly
 * compared through getPixelValue, whose result has red in the lowest byte and alpha in the
 * highest. The last tests begin decodes ahead of the load and expect the same pixels, errors and
 * load order as without them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/depthtexture.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/dynamictexture.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturecache.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/texturedecodes.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/graphics/displayfixture.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics::test {
namespace {

using quarn::assets::ResourceManager;

// Keeps half the requested width and height, as a device that shrinks
// textures would: logical and stored sizes differ.
class HalvingImage : public Image
{
protected:
    PixelBufferFormat createImpl(const PixelBufferFormat& format, std::uint32_t) override
    {
        // The returned format is what gets stored: a create of 8 by 4 keeps 4 by 2. Without the
        // lower bound of 1, a side of 1 would halve to 0.
        return PixelBufferFormat(std::max(1u, format.getWidth() / 2), std::max(1u, format.getHeight() / 2),
                                 format.getPixelFormat());
    }
};

// Pixel (x, y) of a w by h image holds (x, y, 10 * x + y, 200).
ImageRefPtr coordinateImage(std::uint32_t width, std::uint32_t height, const PixelFormat& format)
{
    // Red holds the column and green the row, so a test can read from a pixel which source
    // position it came from. The casts to a byte keep this exact only for small images.
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(10 * x + y), 200});
    ImageRefPtr image(new Image(rgba.data(), width, height, PixelFormat::RGBA8888));
    // The image is built as RGBA and converted last, so one loop serves each format. A format
    // without alpha loses the 200, and its pixels then read back with alpha 0xFF.
    image->setPixelFormat(format);
    return image;
}

class TextureTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        // File names repeat between tests, broken.tga for one, so each test asks for its directory
        // anew.
        m_directory = quarn::test::freshScratchDirectory("texture");
    }
    std::string file(const std::string& name) const { return (m_directory / name).string(); }

    std::filesystem::path m_directory;
};

TEST_F(TextureTest, AFileLoadedTwiceIsOneTexture)
{
    const std::string name = writeColorTGA(file("twice.tga"), 4, 2, 10, 20, 30);
    TextureRefPtr first = Texture::loadFromFile(name);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getWidth(), 4u);
    EXPECT_EQ(first->getState(), quarn::assets::Resource::STATE_LOADED);
    // The second load is served from the registry, even with the file gone.
    std::filesystem::remove(name);
    // With the file deleted, a load that went to the disk would fail, so getting the same pointer
    // back shows the registry answered.
    TextureRefPtr second = Texture::loadFromFile(name);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(ResourceManager::instance().getResource(name), first.get());
}

TEST_F(TextureTest, ReloadingReadsTheChangedFile)
{
    const std::string name = writeColorTGA(file("reload.tga"), 2, 2, 10, 20, 30);
    TextureRefPtr texture = Texture::loadFromFile(name);
    // The new file differs in size as well as colour, and reload works on the existing object, so
    // those holding this texture see the change.
    writeColorTGA(file("reload.tga"), 3, 1, 40, 50, 60);
    texture->reload();
    EXPECT_EQ(texture->getWidth(), 3u);
    // The file's 40, 50, 60 are 0x28, 0x32, 0x3C, with red lowest, giving 0xFF3C3228. Column 2
    // exists only in the new, three pixel wide picture.
    EXPECT_EQ(texture->getPixelValue(2, 0), 0xFF3C3228u);
}

TEST_F(TextureTest, TheCacheReadsAnAssetWithoutRegisteringIt)
{
    const std::string name = writeColorTGA(file("asset.tga"), 2, 2, 1, 2, 3);
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(name);
    ASSERT_TRUE(asset);
    TextureRefPtr texture = TextureCache::loadFromAsset(asset.get());
    EXPECT_EQ(texture->getSourceAsset(), asset.get());
    EXPECT_EQ(texture->getPixelValue(1, 1), 0xFF030201u);
    EXPECT_EQ(ResourceManager::instance().getResource(name), nullptr);
    ResourceManager::instance().registerResource(name, texture.get());
    // Once the texture is registered under the asset's name, the same call returns it instead of
    // reading the file again.
    EXPECT_EQ(TextureCache::loadFromAsset(asset.get()).get(), texture.get());
}

TEST_F(TextureTest, AnEmptyPlaceholderDoesNotSatisfyALoad)
{
    const std::string name = writeColorTGA(file("placeholder.tga"), 2, 2, 1, 2, 3);
    // getOrCreate registers the empty texture it makes, which is why the second call returns the
    // same pointer. The load below must look past that entry, as its buffer was never created.
    TextureRefPtr placeholder = TextureCache::getOrCreate(name);
    EXPECT_EQ(TextureCache::getOrCreate(name), placeholder.get());
    EXPECT_FALSE(placeholder->getPixelBuffer()->created());

    TextureRefPtr loaded = Texture::loadFromFile(name);
    EXPECT_NE(loaded.get(), placeholder.get());
    EXPECT_EQ(loaded->getPixelValue(0, 0), 0xFF030201u);
    EXPECT_FALSE(placeholder->getPixelBuffer()->created()) << "holders of the placeholder keep the empty one";
}

TEST_F(TextureTest, AnEmptyPlaceholderUnderThePathDoesNotSatisfyALoadEither)
{
    writeColorTGA(file("shared.tga"), 2, 2, 1, 2, 3);
    quarn::assets::AssetManager& assets = quarn::assets::AssetManager::instanceMutable();
    quarn::assets::AssetProviderRefPtr provider(new quarn::assets::providers::FileSystemProvider(m_directory.string()));
    assets.registerProvider(provider);
    const std::string path = assets.openFile("shared.tga")->getDescription().getPath();
    // The placeholder is to sit under the asset's path while the load asks by the short name. Were
    // the two strings equal, this would only repeat the test above.
    ASSERT_NE(path, "shared.tga");

    TextureRefPtr placeholder = TextureCache::getOrCreate(path);
    TextureRefPtr loaded = Texture::loadFromFile("shared.tga");
    // The asset manager is shared by the tests, so the provider is taken out as soon as the load
    // is done, ahead of the checks.
    assets.unregisterProvider(provider.get());
    EXPECT_NE(loaded.get(), placeholder.get());
    EXPECT_EQ(loaded->getPixelValue(0, 0), 0xFF030201u);
    EXPECT_FALSE(placeholder->getPixelBuffer()->created()) << "holders of the placeholder keep the empty one";
}

TEST_F(TextureTest, MissingFilesThrowOrAreLogged)
{
    EXPECT_THROW(Texture::loadFromFile(file("missing.tga")), quarn::io::FileNotFoundException);
    // A failed load leaves no entry behind, so a later attempt under this name does not find a
    // half-made texture.
    EXPECT_EQ(ResourceManager::instance().getResource(file("missing.tga")), nullptr);
    EXPECT_FALSE(Texture::tryLoadFromFile(file("missing.tga")));
    EXPECT_NE(logText().find("(" + file("missing.tga") + ")"), std::string::npos) << logText();
}

TEST_F(TextureTest, GetPixelReadsEachFormatClass)
{
    struct Case
    {
        const PixelFormat& format;
        // True runs create on the texture, which sets its format class, and then fills the buffer
        // directly. False goes through the texture's own copyFrom, which leaves the class as it
        // was.
        bool throughCreate;
        std::int32_t formatClass;
        std::uint32_t alpha;
    };
    // A created RGB888 texture has class 0 and RGBA8888 class 1. BGRA8888 has class 2, and so does
    // a new texture that was only copied into, as the last row shows.
    const Case cases[] = {{PixelFormat::RGB888, true, 0, 0xFF},
                          {PixelFormat::RGBA8888, true, 1, 200},
                          {PixelFormat::BGRA8888, true, 2, 200},
                          // copyFrom keeps the class, so a copied RGB888 source reads converted.
                          {PixelFormat::RGB888, false, 2, 0xFF}};
    for (const Case& c : cases) {
        TextureRefPtr texture(new Texture);
        ImageRefPtr source = coordinateImage(3, 2, c.format);
        if (c.throughCreate) {
            texture->create(3, 2, c.format, 0);
            texture->getPixelBuffer()->copyFrom(*source, 0);
        } else {
            texture->copyFrom(*source, 0);
        }
        EXPECT_EQ(texture->getFormatClass(), c.formatClass) << c.format.toString();
        // Pixel (2, 1) has blue 10 * 2 + 1 = 21, so RGBA8888 gives 0xC8150102. The packed value is
        // the same for BGRA8888, whose stored byte order differs.
        EXPECT_EQ(texture->getPixelValue(2, 1), 2u | (1u << 8) | (21u << 16) | (c.alpha << 24)) << c.format.toString();
    }
}

TEST_F(TextureTest, GetPixelWrapsAroundInBothDirections)
{
    TextureRefPtr texture(new Texture);
    texture->copyFrom(*coordinateImage(4, 3, PixelFormat::RGBA8888), 0);
    // Negative positions count back from the far edge: in a 4 by 3 image, -5 is column 3 and -4 is
    // row 2. A bare remainder would not do, since -5 % 4 is -1 in C++.
    const std::int32_t cases[][4] = {// x, y, expected column, expected row
                                     {4, 3, 0, 0},
                                     {-1, 0, 3, 0},
                                     {0, -1, 0, 2},
                                     {-5, -4, 3, 2},
                                     {9, 7, 1, 1}};
    for (const auto& c : cases) {
        const PixelBuffer::Pixel pixel = texture->getPixel(c[0], c[1]);
        EXPECT_EQ(pixel[0], c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(pixel[1], c[3]) << c[0] << "," << c[1];
    }
}

TEST_F(TextureTest, LogicalCoordinatesMapOntoASmallerStoredBuffer)
{
    TextureRefPtr texture(new Texture(new HalvingImage));
    texture->create(8, 4, PixelFormat::RGBA8888, 0);
    ASSERT_EQ(texture->getPixelBuffer()->getWidth(), 4u);
    // The source has the stored size, 4 by 2, because this copy goes straight to the buffer and
    // not through the texture's logical 8 by 4.
    texture->getPixelBuffer()->copyFrom(*coordinateImage(4, 2, PixelFormat::RGBA8888), 0);
    EXPECT_EQ(texture->getWidth(), 8u);
    // Logical column 7 of 8 lands on stored column 7 * 4 / 8 = 3, and logical row 3 of 4 on stored
    // row 3 * 2 / 4 = 1.
    EXPECT_EQ(texture->getPixel(7, 3)[0], 3);
    EXPECT_EQ(texture->getPixel(7, 3)[1], 1);
    // -1 lies in the last stored column, not in column 0.
    EXPECT_EQ(texture->getPixel(-1, 0)[0], 3);
    // Scaling before wrapping would lose the sign, as -1 * 2 / 4 truncates to row 0. Wrapped
    // first, -1 is logical row 3, which is stored row 1.
    EXPECT_EQ(texture->getPixel(-1, -1)[1], 1);
}

TEST_F(TextureTest, AnEmptyTextureAnswersTransparentBlack)
{
    TextureRefPtr texture(new Texture);
    // Nothing has been created, so there is no pixel to fetch and no size to wrap by; the answer
    // is 0 for negative positions too, not an exception.
    EXPECT_EQ(texture->getPixelValue(0, 0), 0u);
    EXPECT_EQ(texture->getPixelValue(-3, 7), 0u);
}

TEST_F(TextureTest, ContentChangesTakeAFreshSerialAndRebindOnlyTextures)
{
    Display& display = recording();
    RenderStateCache& cache = display.renderStateCache();
    quarn::core::RefPtr<RenderState> blend(display.createAlphaBlendState());
    quarn::core::RefPtr<RenderState> units(display.createTextureState());
    const auto applyBoth = [&] {
        cache.applyState(blend.get(), RenderState::ID_ALPHA_BLEND);
        cache.applyState(units.get(), RenderState::ID_TEXTURE);
    };
    // Reads what the cache holds as current for a kind of state; null means the next apply of that
    // kind cannot be skipped as already set.
    const auto cached = [&](std::uint32_t id) { return cache.getCurrentStates().getRenderState(id); };

    TextureRefPtr texture(new Texture);
    EXPECT_EQ(texture->getState(), quarn::assets::Resource::STATE_NEVER_LOADED);
    // Both kinds are put in the cache first, so that the null seen after create can only come from
    // create dropping the texture state.
    applyBoth();
    texture->create(2, 2, PixelFormat::RGB888, 0);
    const std::int32_t serial = texture->getSerial();
    EXPECT_EQ(texture->getState(), quarn::assets::Resource::STATE_LOADED);
    EXPECT_EQ(cached(RenderState::ID_TEXTURE), nullptr);
    EXPECT_EQ(cached(RenderState::ID_ALPHA_BLEND), blend.get()) << "the other kinds stay cached";

    // The create emptied the texture slot, so it is filled again; otherwise the null expected
    // after copyFrom would already be there and prove nothing.
    applyBoth();
    texture->copyFrom(*coordinateImage(2, 2, PixelFormat::RGB888), 0);
    EXPECT_GT(texture->getSerial(), serial);
    EXPECT_EQ(cached(RenderState::ID_TEXTURE), nullptr);
    EXPECT_EQ(cached(RenderState::ID_ALPHA_BLEND), blend.get());

    texture->unload();
    EXPECT_EQ(texture->getState(), quarn::assets::Resource::STATE_UNLOADED);
    // This texture has no source asset, yet restore brings it back to the loaded state.
    texture->restore();
    EXPECT_EQ(texture->getState(), quarn::assets::Resource::STATE_LOADED);
}

TEST_F(TextureTest, ToStringNamesTheAddressWithoutSource)
{
    TextureRefPtr texture(new Texture);
    texture->create(2, 2, PixelFormat::RGB888, 0);
    std::ostringstream address;
    // The address is streamed here rather than spelled out, because the text a pointer prints as
    // depends on the standard library.
    address << static_cast<const void*>(texture.get());
    EXPECT_EQ(texture->toString(), address.str() + " (" + texture->getPixelBuffer()->getFormat().toString() + ")");
}

TEST_F(TextureTest, ACopySharesTheBufferAndStartsUnloaded)
{
    TextureRefPtr texture(new Texture);
    texture->create(2, 2, PixelFormat::RGB888, 0);
    TextureRefPtr copy(new Texture(*texture));
    // The buffer is shared, not duplicated, so pixels written through one texture show in the
    // other. The load state is not taken along: the copy has a width of 2 and still counts as
    // never loaded.
    EXPECT_EQ(copy->getPixelBuffer(), texture->getPixelBuffer());
    EXPECT_EQ(copy->getFormatClass(), 0);
    EXPECT_EQ(copy->getWidth(), 2u);
    EXPECT_EQ(copy->getState(), quarn::assets::Resource::STATE_NEVER_LOADED);
}

TEST_F(TextureTest, DynamicTexturesChangeResolutionWithinTheEnumeration)
{
    DynamicTextureRefPtr texture(new DynamicTexture);
    EXPECT_EQ(texture->getResolution(), DynamicTexture::R_512X512);
    EXPECT_EQ(texture->getWidth(), 512u);
    EXPECT_EQ(texture->getPixelBuffer()->getFlags(), PixelBuffer::FLAG_NO_MIPMAPS | Texture::FLAG_CLAMP_LINEAR);

    texture->setResolution(DynamicTexture::R_1024X1024);
    EXPECT_EQ(texture->getPixelBuffer()->getWidth(), 1024u);
    EXPECT_EQ(texture->getHeight(), 1024u);
    const std::int32_t serial = texture->getSerial();
    // Setting the current value again must not recreate the buffer, which would discard its
    // contents and take a new serial.
    texture->setResolution(DynamicTexture::R_1024X1024);
    EXPECT_EQ(texture->getSerial(), serial) << "the same value changes nothing";

    // A refused value throws and leaves the resolution at 1024, so a caller that catches the
    // exception still has a usable texture.
    for (std::int32_t wrong : {0, 8, -1, 31}) {
        EXPECT_THROW(texture->setResolution(wrong), GraphicsException) << wrong;
        EXPECT_EQ(texture->getResolution(), DynamicTexture::R_1024X1024);
    }
    texture->setResolution(DynamicTexture::R_64X64);
    EXPECT_EQ(texture->getWidth(), 64u);
}

TEST_F(TextureTest, DepthTexturesHoldOneDepthChannel)
{
    DepthTextureRefPtr texture(new DepthTexture(24));
    const PixelFormat& format = texture->getFormat();
    ASSERT_EQ(format.getChannelCount(), 1u);
    EXPECT_EQ(format.getChannel(0).m_content, Channel::DEPTH);
    EXPECT_EQ(format.getChannel(0).m_type, Channel::TYPE_UNSIGNED);
    EXPECT_EQ(format.getChannelBits(Channel::DEPTH), 24u);
    // clone hands back a raw pointer that the caller must free, typed as DynamicTexture. The cast
    // checks that the object behind it is a DepthTexture, not just its base part.
    std::unique_ptr<DynamicTexture> clone(texture->clone());
    EXPECT_NE(dynamic_cast<DepthTexture*>(clone.get()), nullptr);
}

// Hands out images and records the usage asked for.
class BufferDisplay : public RecordingDisplay
{
public:
    std::vector<std::int32_t> usages;

    PixelBuffer* createPixelBuffer(Usage usage) override
    {
        // The usage is noted before the image is made, so the list follows the order in which
        // textures ask for buffers.
        usages.push_back(usage);
        return new Image;
    }
};

TEST_F(TextureTest, TexturesTakeTheirBufferFromTheDisplay)
{
    auto* display = new BufferDisplay;
    // The display has to be installed before the textures are constructed, since the constructor
    // is what asks for the buffer.
    Display::setInstance(display);
    TextureRefPtr texture(new Texture);
    DynamicTextureRefPtr dynamic(new DynamicTexture);
    // One request per texture is expected: a dynamic texture must not first ask for a static
    // buffer and then replace it.
    EXPECT_EQ(display->usages, (std::vector<std::int32_t>{DisplayBufferUsageContainer::USAGE_STATIC,
                                                          DisplayBufferUsageContainer::USAGE_DYNAMIC}));
    EXPECT_EQ(texture->getDisplay(), display);
}

TEST_F(TextureTest, LoadFromBufferPrefersARegisteredTextureWithContents)
{
    // No file of this name is written; here the string serves only as a registry key.
    const std::string name = file("buffer");
    TextureRefPtr made = Texture::loadFromBuffer(*coordinateImage(2, 2, PixelFormat::RGB888), name, 0);
    EXPECT_EQ(ResourceManager::instance().getResource(name), nullptr) << "not registered";
    ResourceManager::instance().registerResource(name, made.get());
    // The 5 by 5 image is ignored because the registered 2 by 2 texture already has contents,
    // hence the width of 2 below.
    TextureRefPtr again = Texture::loadFromBuffer(*coordinateImage(5, 5, PixelFormat::RGB888), name, 0);
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(again->getWidth(), 2u);
}

// The texture loaded from the file as a load always has, and as a copy
// loaded with its decode begun ahead.
struct LoadedBothWays
{
    TextureRefPtr direct;
    TextureRefPtr decoded;
    std::string directError;
    std::string decodedError;
};

// Opens the asset once and gives it to two separate textures, bypassing the registry, which would
// hand out one object for both. Errors are kept as text so that callers can compare them. If the
// asset cannot be opened both pointers stay null, so callers test decoded before using it.
LoadedBothWays loadBothWays(const std::string& path)
{
    LoadedBothWays result;
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(path);
    if (!asset)
        return result;
    result.direct = new Texture;
    result.decoded = new Texture;
    result.direct->setSourceAsset(asset.get());
    result.decoded->setSourceAsset(asset.get());
    try {
        result.direct->ensureLoaded();
    } catch (const std::exception& error) {
        result.directError = error.what();
    }
    TextureDecodes decodes;
    decodes.begin(*result.decoded);
    // Whether or not the worker is done, the load finishes the decode.
    try {
        result.decoded->ensureLoaded();
    } catch (const std::exception& error) {
        result.decodedError = error.what();
    }
    // The load takes its decode out of the list whether it succeeded or threw, so nothing is left
    // pending for this texture.
    EXPECT_FALSE(decodes.isDecoding(*result.decoded));
    return result;
}

TEST_F(TextureTest, ADecodeAheadLoadsTheSamePixels)
{
    // Each pixel of the 5 by 3 image is different, so shifted, swapped or flipped rows in the
    // decoded copy would show.
    const std::string name = writeTGA(file("ahead.tga"), *coordinateImage(5, 3, PixelFormat::RGBA8888));
    const LoadedBothWays loaded = loadBothWays(name);
    ASSERT_TRUE(loaded.decoded && loaded.decoded->isLoaded()) << loaded.decodedError;
    EXPECT_EQ(loaded.decoded->getFormat(), loaded.direct->getFormat());
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(loaded.decoded->getPixelValue(x, y), loaded.direct->getPixelValue(x, y)) << x << ", " << y;
}

TEST_F(TextureTest, ABrokenFileDecodedAheadFailsItsLoadAsEver)
{
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the file is opened for loading.
    std::ofstream(file("broken.tga"), std::ios::binary) << "not an image at all";
    const LoadedBothWays loaded = loadBothWays(file("broken.tga"));
    ASSERT_TRUE(loaded.decoded);
    // Checked ahead of the comparison, since two empty messages would be equal as well.
    EXPECT_FALSE(loaded.directError.empty());
    EXPECT_EQ(loaded.decodedError, loaded.directError);
    EXPECT_FALSE(loaded.decoded->isLoaded());
}

TEST_F(TextureTest, LoadStepsTakeTheDecodesInTheProvidersOrder)
{
    std::ofstream(file("broken.tga"), std::ios::binary) << "not an image at all";
    const std::vector<std::string> names = {writeColorTGA(file("a.tga"), 3, 2, 10, 20, 30),
                                            writeColorTGA(file("b.tga"), 2, 2, 40, 50, 60), file("broken.tga"),
                                            writeColorTGA(file("c.tga"), 1, 4, 70, 80, 90)};
    quarn::assets::providers::DefaultResourceProvider provider;
    std::vector<TextureRefPtr> textures;
    for (const std::string& name : names) {
        textures.emplace_back(new Texture);
        textures.back()->setSourceAsset(quarn::assets::AssetManager::instanceMutable().openFile(name).get());
        // The provider is given a plain pointer; the textures vector keeps the objects alive while
        // it works through them.
        provider.addResource(name, textures.back().get());
    }
    TextureDecodes decodes;
    std::vector<unsigned> waitingAtSteps;
    int failedSteps = 0;
    // The bound makes a decode that never finishes end in failed expectations rather than a hang.
    for (int round = 0; round < 10000; ++round) {
        unsigned waiting = 0;
        // waiting is filled in by the call: 0 ends the loop, and a false result means the next
        // load would have to wait for its decode, so the round sleeps instead of stepping.
        const bool ready = decodes.beginLoadSteps(provider, 2, waiting);
        if (waiting == 0)
            break;
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Noted only when a step follows, so the number of sleeping rounds, which varies with
        // timing, does not affect the list.
        waitingAtSteps.push_back(waiting);
        try {
            provider.loadStep();
        } catch (const quarn::core::Exception&) {
            ++failedSteps;
        }
    }
    // The broken file's step throws; its failed load leaves it without a
    // source, so the next step passes over it and the one after loads c.
    EXPECT_EQ(1, failedSteps);
    // By step: 4 loads a, 3 loads b, 2 is the broken file throwing, the first 1 passes over it,
    // and the second 1 loads c. The broken texture stops being counted once it has failed.
    EXPECT_EQ(waitingAtSteps, (std::vector<unsigned>{4, 3, 2, 1, 1}));
    EXPECT_EQ(textures[0]->getPixelValue(2, 1), 0xFF1E140Au);
    EXPECT_EQ(textures[1]->getPixelValue(1, 1), 0xFF3C3228u);
    EXPECT_EQ(textures[3]->getPixelValue(0, 3), 0xFF5A5046u);
    EXPECT_FALSE(textures[2]->isLoaded());
    // Decodes may finish in a different order, but a texture's age follows its load step, so b is
    // newer than a, and c newer than b.
    EXPECT_TRUE(quarn::assets::Resource::isNewer(textures[1].get(), textures[0].get()));
    EXPECT_TRUE(quarn::assets::Resource::isNewer(textures[3].get(), textures[1].get()));
}

} // namespace
} // namespace quarn::graphics::test
