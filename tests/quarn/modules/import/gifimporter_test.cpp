/*
 * Checks GIF reading into a still picture, a list of timed frames and a flip-book, the last also
 * through reflection and the asset manager. Sources are small pictures of palette indices encoded
 * in memory by writeGif, or streams spelled out byte by byte; the decoded indices are read back
 * and compared with them. Two kinds of failure are kept apart: a stream that is no GIF returns
 * false, while a damaged or refused one throws. The last test changes the root directory of the
 * shared asset manager and has to put it back.
 */
#include "quarn/modules/import/gifimporter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/value.h"
#include "tests/support/giffixtures.h"
#include "tests/support/reflectedtypes.h"
#include "tests/support/scratchdirectory.h"

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::import::GIFImporter;
using quarn::test::GifImage;
using quarn::test::writeGif;

// Four entries, matching the indices 0 to 3 that fullImage produces.
const std::vector<GifColorType> GLOBAL = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Fills the picture with runs of three equal indices that cycle through 0 to 3. The seed shifts
// the cycle, so pixel 5 is (5 / 3 + seed) % 4: 1 for seed 0, 2 for seed 1, 3 for seed 2. Seeds
// that differ by a multiple of 4 give the same picture.
GifImage fullImage(int width, int height, std::uint8_t seed)
{
    GifImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.pixels.push_back(std::uint8_t((i / 3 + seed) % 4));
    return image;
}

// Returns a null reference when the importer answers false; exceptions pass through to the caller,
// so tests can tell the two outcomes apart.
ImageRefPtr importGif(const std::string& bytes)
{
    ImageRefPtr image(new Image);
    std::istringstream stream(bytes);
    GIFImporter importer;
    if (!importer.importStream(stream, *image))
        return {};
    return image;
}

// Steps by the row size the format reports instead of the width, so the lookup stays right if rows
// are padded. Coordinates are not checked and must lie inside the image.
std::uint8_t indexAt(const Image& image, std::uint32_t x, std::uint32_t y)
{
    const Image::ReadLock lock(image);
    return lock.bytes()[y * image.getFormat().getRowBytes() + x];
}

TEST(GIFImporter, ReadsTheIndicesAndPaletteOfTheFirstImage)
{
    // The second image has another seed, so decoding it in place of the first, or over it, would
    // change the indices compared below.
    const GifImage first = fullImage(61, 37, 0);
    ImageRefPtr image = importGif(writeGif(61, 37, GLOBAL, {first, fullImage(61, 37, 1)}));
    ASSERT_TRUE(image);
    EXPECT_EQ(quarn::graphics::PixelFormat::PALETTE8, image->getPixelFormat());
    ASSERT_EQ(61u, image->getWidth());
    for (std::uint32_t y = 0; y < 37; ++y)
        for (std::uint32_t x = 0; x < 61; ++x)
            ASSERT_EQ(first.pixels[y * 61 + x], indexAt(*image, x, y));
    EXPECT_EQ((Image::Pixel{0, 255, 0, 255}), image->getPalette().getEntry(2));
    // Palettes are padded to 256 entries.
    EXPECT_EQ(256u, image->getPalette().getEntryCount());
}

TEST(GIFImporter, LocalColorTableWins)
{
    // The local table gives index 1 the colour 6, 5, 4 where the global one has red, so entry 1
    // shows which table was used.
    GifImage first = fullImage(4, 4, 0);
    first.localColors = {{9, 8, 7}, {6, 5, 4}};
    ImageRefPtr image = importGif(writeGif(4, 4, GLOBAL, {first}));
    ASSERT_TRUE(image);
    EXPECT_EQ((Image::Pixel{6, 5, 4, 255}), image->getPalette().getEntry(1));
}

TEST(GIFImporter, LongDataFillsTheWholeCodeTable)
{
    // Noise over 256 colours runs the table to 12 bits and past it.
    std::vector<GifColorType> colors(256, GifColorType{1, 2, 3});
    GifImage big = fullImage(300, 200, 0);
    std::uint32_t seed = 1;
    for (auto& p : big.pixels) {
        // Unsigned arithmetic wraps at 32 bits, which makes the sequence the same on every run.
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1664525u + 1013904223u;
        p = std::uint8_t(seed >> 24);
    }
    ImageRefPtr image = importGif(writeGif(300, 200, colors, {big}));
    ASSERT_TRUE(image);
    // Samples 61 of the 60000 pixels. The step is no multiple of the width 300, so the samples
    // move across the columns as well as down the rows.
    for (std::uint32_t i = 0; i < 300 * 200; i += 997)
        ASSERT_EQ(big.pixels[i], indexAt(*image, i % 300, i / 300));
}

TEST(GIFImporter, TransparentPixelsOfASmallImageKeepThePixelsBelow)
{
    GifImage base = fullImage(6, 6, 0);
    base.pixels.assign(36, 1);
    GifImage patch;
    patch.left = 2;
    patch.top = 3;
    patch.width = 2;
    patch.height = 2;
    // Row by row: index 3 lands on (2, 3) and (3, 4), while the transparent 0 at (3, 3) and (2, 4)
    // has to leave the base index 1 visible.
    patch.pixels = {3, 0, 0, 3};
    patch.transparentIndex = 0;
    std::vector<GIFImporter::Frame> frames;
    std::istringstream stream(writeGif(6, 6, GLOBAL, {base, patch}));
    ASSERT_TRUE(GIFImporter::importAnimation(stream, frames));
    ASSERT_EQ(2u, frames.size());
    const Image& last = *frames[1].image;
    EXPECT_EQ(3, indexAt(last, 2, 3));
    EXPECT_EQ(1, indexAt(last, 3, 3));
    EXPECT_EQ(1, indexAt(last, 2, 4));
    EXPECT_EQ(3, indexAt(last, 3, 4));
    EXPECT_EQ(1, indexAt(last, 0, 0));
    // The first frame must still show the base here: composing the second frame may not write into
    // the pixels of the one before.
    EXPECT_EQ(1, indexAt(*frames[0].image, 2, 3));
}

TEST(GIFImporter, EveryImageOfAnAnimationIsAFrame)
{
    std::vector<GifImage> images;
    for (std::uint8_t i = 0; i < 3; ++i) {
        images.push_back(fullImage(4, 4, i));
        // Delays count hundredths of a second, so 10 puts the frames 0.1 s apart.
        images.back().delay = 10;
    }
    std::vector<GIFImporter::Frame> frames;
    std::istringstream stream(writeGif(4, 4, GLOBAL, images));
    ASSERT_TRUE(GIFImporter::importAnimation(stream, frames));
    ASSERT_EQ(3u, frames.size());
    EXPECT_DOUBLE_EQ(0.0, frames[0].time);
    EXPECT_DOUBLE_EQ(0.1, frames[1].time);
    EXPECT_DOUBLE_EQ(0.2, frames[2].time);
    // (1, 1) in a picture 4 wide is pixel 5, which is 3 for the third image and 1 for the first.
    EXPECT_EQ(images[2].pixels[5], indexAt(*frames[2].image, 1, 1));
    EXPECT_EQ(images[0].pixels[5], indexAt(*frames[0].image, 1, 1));
}

TEST(GIFImporter, AnimationsAreBoundedInSize)
{
    // Tiny image blocks on the largest screen: each frame costs the whole screen.
    std::string bytes("GIF89a\x00\x10\x00\x10\x00\x00\x00", 13);
    // The screen is 0x1000 = 4096 pixels each way, so a frame takes 16 MiB at one byte per pixel,
    // though its block is 15 bytes long. The explicit string lengths are needed because the
    // literals contain zero bytes, which would otherwise end them.
    for (int i = 0; i < 20; ++i)
        bytes += std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\x00", 15);
    bytes += ";";
    std::vector<GIFImporter::Frame> frames;
    std::istringstream stream(bytes);
    EXPECT_THROW(GIFImporter::importAnimation(stream, frames), quarn::io::ContentException);
    // Frames read before the throw may remain in the list, but 16 of them already make 256 MiB.
    EXPECT_LE(frames.size(), 16u);

    // 0x1001 = 4097 pixels wide, a single column more than the screen above, and refused before
    // any image block appears.
    std::string tooLarge("GIF89a\x01\x10\x00\x10\x00\x00\x00;", 14);
    EXPECT_THROW(importGif(tooLarge), quarn::io::ContentException);
}

TEST(GIFImporter, RefusalsAndErrors)
{
    // Empty input, a signature cut short and a foreign signature are all "not a GIF", not errors.
    EXPECT_FALSE(importGif(""));
    EXPECT_FALSE(importGif("GI"));
    EXPECT_FALSE(importGif("PNG89a"));

    const std::string good = writeGif(4, 4, GLOBAL, {fullImage(4, 4, 0)});
    // Offsets: 6 signature, 7 screen, 12 palette (4 entries), then the image block.
    const std::size_t imageBlock = 6 + 7 + 12;
    ASSERT_EQ(0x2C, good[imageBlock]);
    // The image descriptor takes 10 bytes: the 0x2C introducer, four 16-bit numbers and a flag
    // byte. The code size follows it.
    const std::size_t codeSize = imageBlock + 10;

    GifImage interlaced = fullImage(4, 4, 0);
    interlaced.interlaced = true;
    // Sizes 1 and 10 lie on either side of what the importer accepts; nothing else in the file
    // differs from the good one.
    std::string size1 = good;
    size1[codeSize] = 1;
    std::string size10 = good;
    size10[codeSize] = 10;
    std::string badIntroducer = good;
    badIntroducer[imageBlock] = 0x42;
    // Data: a clear code, then a code (7) well above the next free one (6).
    std::string aboveNext = good.substr(0, codeSize + 1) + std::string("\x02\xcc\x01\x00;", 5);
    // In aboveNext the bytes 0xCC 0x01 read as 3-bit codes, lowest bits first: 4 (clear), 1, then
    // 7. Code 6 could still be legal there, as the entry just being formed, but 7 refers to
    // nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {writeGif(4, 4, GLOBAL, {interlaced}), "Interlaced GIF images not supported!"},
        {size1, "Unexpected file content"},
        {size10, "Unexpected file content"},
        {badIntroducer, "Unexpected file content"},
        {aboveNext, "Unexpected file content"},
    };
    for (const auto& [bytes, message] : cases) {
        // Caught by hand because EXPECT_THROW cannot look at the message. The text is searched
        // for, not compared whole, so the exception may add details around it.
        try {
            importGif(bytes);
            ADD_FAILURE() << "no error for " << message;
        } catch (const quarn::io::ContentException& e) {
            EXPECT_NE(std::string::npos, e.getMessage().find(message)) << e.getMessage();
        }
    }
    // Losing only the last byte is a read error, not a content error, even though this import
    // wants just the first image.
    EXPECT_THROW(importGif(good.substr(0, good.size() - 1)), quarn::io::FileReadException);
}

TEST(GIFImporter, AScreenWithoutPixelsGivesAnEmptyImage)
{
    // Some writers leave the screen size at 0; the image is then cut to nothing.
    GifImage dot;
    dot.pixels = {1};
    // Two images on a 0 x 0 screen: the import still succeeds, and both count as frames although
    // there is nothing to store.
    const std::string bytes = writeGif(0, 0, GLOBAL, {dot, dot});
    ImageRefPtr image = importGif(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(0u, image->getFormat().getByteSize());
    std::istringstream stream(bytes);
    std::vector<GIFImporter::Frame> frames;
    ASSERT_TRUE(GIFImporter::importAnimation(stream, frames));
    EXPECT_EQ(2u, frames.size());
}

TEST(GIFImporter, OutputStopsAtTheImageSize)
{
    // A 2 x 1 image whose data hold three pixels.
    std::string bytes("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13);
    // Flag byte 0x80 above announces a global table of two colours, hence six bytes here.
    bytes += std::string("\0\0\0\xff\xff\xff", 6);
    bytes += std::string("\x2c\0\0\0\0\x02\x00\x01\x00\x00\x02", 11);
    // Codes least significant bit first: clear, 1, 1, 1 (three pixels; the
    // table reaches 8 entries and codes grow to 4 bits), end.
    bytes += std::string("\x02\x4c\x52\x00;", 5);
    ImageRefPtr image = importGif(bytes);
    ASSERT_TRUE(image);
    // Two bytes for 2 x 1 pixels: the third decoded pixel is dropped without an error.
    EXPECT_EQ(2u, image->getFormat().getByteSize());
    EXPECT_EQ(1, indexAt(*image, 1, 0));
}

} // namespace

namespace {

using quarn::animate::FlipBookAnimation;

// Three images, each a different full picture, with different delays.
std::vector<GifImage> threeImagesWithDelays(const std::vector<int>& delays)
{
    std::vector<GifImage> images;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // The position serves as the seed, so up to four images in a row differ from each other.
        images.push_back(fullImage(4, 4, std::uint8_t(i)));
        // A delay of -1 stands for an image without a graphic control extension.
        images.back().delay = delays[i];
    }
    return images;
}

} // namespace

TEST(GIFImporter, EachImageShowsForItsOwnDelay)
{
    // Delays belong to the image their graphic control extension precedes;
    // an image without one stays for no time.
    struct Case
    {
        std::vector<int> delays;
        // Start times are the sums of the delays before each image, so the last delay never shows:
        // 5, 20, 40 give 0, 0.05 and 0.25. With 30, -1, 7 the second and third image both start at
        // 0.3.
        std::vector<double> times;
    };
    const Case cases[] = {
        {{10, 10, 10}, {0.0, 0.1, 0.2}},
        {{5, 20, 40}, {0.0, 0.05, 0.25}},
        {{30, -1, 7}, {0.0, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        std::vector<GIFImporter::Frame> frames;
        std::istringstream stream(writeGif(4, 4, GLOBAL, threeImagesWithDelays(c.delays)));
        ASSERT_TRUE(GIFImporter::importAnimation(stream, frames));
        ASSERT_EQ(c.times.size(), frames.size());
        // The middle delay is different in each case (10, 20, -1), so printing it identifies the
        // case that failed.
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_DOUBLE_EQ(c.times[i], frames[i].time) << c.delays[1] << " frame " << i;
    }
}

TEST(GIFImporter, AnAnimatedGifFillsAFlipBookWithItsImagesInOrder)
{
    const std::vector<GifImage> images = threeImagesWithDelays({5, 20, 40});
    FlipBookAnimation book;
    std::istringstream stream(writeGif(4, 4, GLOBAL, images));
    ASSERT_TRUE(GIFImporter::importAnimation(stream, book));

    // Every image at its start, then the last again once its delay is over:
    // the flip-book's last record only marks the end.
    const auto& frames = book.getFrames();
    ASSERT_EQ(4u, frames.size());
    // The closing time is the sum of all delays, 0.05 + 0.2 + 0.4 = 0.65, which is also the
    // duration checked below.
    const double times[] = {0.0, 0.05, 0.25, 0.65};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_DOUBLE_EQ(times[i], frames[i].time) << i;
        auto* image = dynamic_cast<Image*>(frames[i].image.get());
        ASSERT_NE(nullptr, image) << i;
        EXPECT_EQ(quarn::graphics::PixelFormat::PALETTE8, image->getPixelFormat());
        // Record 3 has no image of its own in the file, so its index is held at 2, the last
        // source.
        const GifImage& source = images[std::min<std::size_t>(i, 2)];
        for (std::uint32_t p = 0; p < 16; ++p)
            ASSERT_EQ(source.pixels[p], indexAt(*image, p % 4, p / 4)) << i << " pixel " << p;
        EXPECT_EQ((Image::Pixel{255, 0, 0, 255}), image->getPalette().getEntry(1));
    }
    EXPECT_NE(frames[0].image, frames[1].image);
    // The closing record refers to the very same image object, not to an equal copy.
    EXPECT_EQ(frames[2].image, frames[3].image);
    EXPECT_FLOAT_EQ(0.65f, book.getDuration());

    // Zero delays keep the images in file order.
    FlipBookAnimation still;
    std::istringstream noDelays(writeGif(4, 4, GLOBAL, threeImagesWithDelays({-1, -1, -1})));
    ASSERT_TRUE(GIFImporter::importAnimation(noDelays, still));
    ASSERT_EQ(4u, still.getFrames().size());
    // All the images start at time 0 here, so only their order in the book tells them apart; pixel
    // 5 is 1, 2 and 3 in turn.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(images[i].pixels[5], indexAt(*dynamic_cast<Image*>(still.getFrames()[i].image.get()), 1, 1)) << i;
}

TEST(GIFImporter, FlipBooksAreLeftAloneByFilesThatAreNoneOrDamaged)
{
    FlipBookAnimation book;
    std::istringstream notGif("PNG and more");
    EXPECT_FALSE(GIFImporter::importAnimation(notGif, book));

    std::string bytes = writeGif(4, 4, GLOBAL, threeImagesWithDelays({10, 10, 10}));
    // The cut comes after the data of all three images, so a book filled while reading would
    // already hold frames when the exception arrives.
    std::istringstream cut(bytes.substr(0, bytes.size() - 1));
    EXPECT_THROW(GIFImporter::importAnimation(cut, book), quarn::io::FileReadException);
    EXPECT_TRUE(book.getFrames().empty());
    EXPECT_FLOAT_EQ(0.0f, book.getDuration());
}

TEST(GIFImporter, TheReflectedImporterReadsAFlipBookThroughTheAssetManager)
{
    const std::filesystem::path dir = quarn::test::freshScratchDirectory("gifanimation");
    quarn::test::writeFile(dir / "anim.gif", writeGif(4, 4, GLOBAL, threeImagesWithDelays({10, 10, 10})));
    // The manager is a single shared instance. Its root is pointed at the scratch directory so
    // that the bare name "anim.gif" resolves there.
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    manager.setRootDirectory(dir.string());

    quarn::reflect::Type* type = quarn::test::namedType("quarn::import::GIFImporter");
    ASSERT_NE(nullptr, type);
    quarn::reflect::Method* method = type->findOwnMethod("importAnimationFromFile");
    ASSERT_NE(nullptr, method);
    quarn::core::RefPtr<FlipBookAnimation> book(new FlipBookAnimation);
    // The book is passed by reference, so the method fills this very object and the frames can be
    // counted on it afterwards.
    quarn::reflect::Value arguments[] = {quarn::reflect::Value(std::string("anim.gif")),
                                         quarn::reflect::Value::fromReference(*book)};
    quarn::reflect::Value result;
    // The empty value stands in the place of the object, as the method is static.
    method->invoke(result, quarn::reflect::Value(), arguments, 2);
    EXPECT_TRUE(result.getValue<bool>());
    EXPECT_EQ(4u, book->getFrames().size());

    // A missing file throws and must leave the four frames of the earlier import in place.
    EXPECT_THROW(GIFImporter::importAnimationFromFile("missing.gif", *book), quarn::io::FileNotFoundException);
    EXPECT_EQ(4u, book->getFrames().size());
    // Later tests in the same process would otherwise look for their files in the scratch
    // directory.
    manager.setRootDirectory(".");
}
