/*
 * Parses GIF streams into 8-bit palette images, either the first picture alone or a whole
 * animation with the start time of each picture. parseStream walks the blocks and asks a subclass
 * through nextImage for the image to draw into; readImage then reads one image block, has
 * decodeLZW unpack its indices, and sets or blits them onto that target. Graphic control data come
 * in a block of their own before the image, so transparency and delay are held back until the next
 * image block uses them. Damaged data throw, while a wrong signature makes the result false.
 */
#include "quarn/modules/import/gifimporter.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <memory>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/graphics/filters/blitfilter.h"
#include "quarn/graphics/palette.h"
#include "quarn/io/binaryio.h"
#include "quarn/io/ioexception.h"

namespace quarn::import {

namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::Palette;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::PixelFormat;

constexpr unsigned MAX_CODE_BITS = 12;
constexpr unsigned TABLE_SIZE = 1u << MAX_CODE_BITS;

[[noreturn]] void unexpectedContent(const char* file, int line, const char* function)
{
    throw quarn::io::ContentException("Unexpected file content", file, line, function);
}

std::uint8_t readByte(std::istream& stream)
{
    return quarn::io::readValue<std::uint8_t>(stream);
}

void readExactly(std::istream& stream, void* bytes, std::size_t size)
{
    stream.read(static_cast<char*>(bytes), std::streamsize(size));
    if (std::size_t(stream.gcount()) != size)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

// A colour table of 2^(bits + 1) entries, padded to 256 so that every index
// byte has a colour.
void readColorTable(std::istream& stream, unsigned bits, Palette& palette)
{
    // The three size bits give 2 to 256 entries: bits = 7 gives 1u << 8 = 256, which at three
    // bytes each just fills rgb. Entries the file does not supply stay black.
    const unsigned count = 1u << (bits + 1);
    std::uint8_t rgb[256 * 3] = {};
    readExactly(stream, rgb, count * 3);
    palette.load(rgb, 256, PixelFormat::RGB888);
}

// The parser shared by single images and animations; what each image block
// is drawn into is up to the subclass.
class GIFParser
{
public:
    virtual ~GIFParser() = default;
    // The image the next image block is drawn into, or null to stop.
    virtual Image* nextImage() = 0;
    virtual void setDelay(std::uint16_t) {}

    bool parseStream(std::istream& stream);

private:
    void readImage(std::istream& stream, Image& target);
    void decodeLZW(std::istream& stream, unsigned minimumSize, std::uint8_t* pixels, std::size_t pixelCount);
    // The next code of the current width, or -1 when the data sub-blocks end.
    int getNextCode(std::istream& stream);

    Palette m_globalPalette;
    std::uint32_t m_screenWidth = 0;
    std::uint32_t m_screenHeight = 0;
    // Graphic control: transparency and the transparent index.
    bool m_transparent = false;
    std::uint8_t m_transparentIndex = 0;

    // LZW bit reader.
    unsigned m_codeWidth = 0;
    // Bits not yet used, the next one lowest. At most 11 are left when another byte is added, so
    // no more than 19 are held.
    std::uint32_t m_bits = 0;
    unsigned m_bitCount = 0;
    std::uint8_t m_block[256] = {};
    unsigned m_blockLeft = 0;
    unsigned m_blockPosition = 0;
    bool m_dataEnded = false;
};

// The loop ends at the trailer byte 0x3B or when nextImage returns null; in the second case the
// image block just announced stays unread. A stream with no image block at all still gives true.
bool GIFParser::parseStream(std::istream& stream)
{
    char signature[6];
    stream.read(signature, 6);
    if (stream.gcount() != 6 || std::memcmp(signature, "GIF", 3) != 0)
        return false;
    std::uint8_t screen[7];
    readExactly(stream, screen, 7);
    m_screenWidth = std::uint32_t(screen[0] | (screen[1] << 8));
    m_screenHeight = std::uint32_t(screen[2] | (screen[3] << 8));
    if (std::uint64_t(m_screenWidth) * m_screenHeight > GIFImporter::MAX_PIXELS)
        unexpectedContent(QUARN_SOURCE_POSITION);
    if (screen[4] & 0x80)
        readColorTable(stream, screen[4] & 7, m_globalPalette);

    while (stream.good()) {
        const std::uint8_t introducer = readByte(stream);
        if (introducer == 0x21) {
            const std::uint8_t label = readByte(stream);
            if (label == 0xF9) {
                std::uint8_t control[6];
                // control[0] is the sub-block size, control[1] the flags, control[2] and
                // control[3] the delay, control[4] the transparent index, and control[5] the size
                // of the next sub-block, 0 when the extension ends there.
                readExactly(stream, control, 6);
                m_transparent = (control[1] & 1) != 0;
                m_transparentIndex = control[4];
                setDelay(std::uint16_t(control[2] | (control[3] << 8)));
                // Sub-blocks beyond the fixed ones are skipped with the rest.
                if (control[5] != 0)
                    for (std::uint8_t size = control[5]; size != 0; size = readByte(stream))
                        stream.ignore(size);
            } else {
                for (std::uint8_t size = readByte(stream); size != 0; size = readByte(stream))
                    stream.ignore(size);
            }
        } else if (introducer == 0x2C) {
            Image* target = nextImage();
            if (!target)
                break;
            // A target that already has the screen's size and format keeps its pixels; this is how
            // an animation image starts from the picture before it.
            if (target->getWidth() != m_screenWidth || target->getHeight() != m_screenHeight ||
                target->getPixelFormat() != PixelFormat::PALETTE8) {
                target->create(PixelBufferFormat(m_screenWidth, m_screenHeight, PixelFormat::PALETTE8), 0);
                // A screen without pixels has no store to clear.
                if (const std::size_t size = target->getFormat().getByteSize(); size > 0) {
                    const quarn::graphics::PixelBuffer::WriteLock lock(*target,
                                                                       quarn::graphics::PixelBuffer::LOCK_WRITE);
                    std::memset(lock.bytes(), 0, size);
                }
            }
            target->setPalette(m_globalPalette);
            readImage(stream, *target);
            // A graphic control block applies to one image, so its values must not reach the next.
            m_transparent = false;
            m_transparentIndex = 0;
        } else if (introducer == 0x3B) {
            break;
        } else {
            unexpectedContent(QUARN_SOURCE_POSITION);
        }
    }
    return true;
}

void GIFParser::readImage(std::istream& stream, Image& target)
{
    std::uint8_t descriptor[9];
    readExactly(stream, descriptor, 9);
    const std::uint32_t left = std::uint32_t(descriptor[0] | (descriptor[1] << 8));
    const std::uint32_t top = std::uint32_t(descriptor[2] | (descriptor[3] << 8));
    const std::uint32_t width = std::uint32_t(descriptor[4] | (descriptor[5] << 8));
    const std::uint32_t height = std::uint32_t(descriptor[6] | (descriptor[7] << 8));
    const std::uint8_t flags = descriptor[8];
    if (flags & 0x40)
        throw quarn::io::ContentException("Interlaced GIF images not supported!", QUARN_SOURCE_POSITION);
    if (std::uint64_t(width) * height > GIFImporter::MAX_PIXELS)
        unexpectedContent(QUARN_SOURCE_POSITION);

    // Starts from the global palette that parseStream has just set, so an image without a local
    // table uses that one.
    Palette palette(target.getPalette());
    if (flags & 0x80)
        readColorTable(stream, flags & 7, palette);

    const unsigned minimumSize = readByte(stream);
    if (minimumSize < 2 || minimumSize > 9)
        unexpectedContent(QUARN_SOURCE_POSITION);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height, 0);
    // Runs even for an empty rectangle, because decoding also moves the stream past the image data
    // to the next block. Pixels the data do not reach keep index 0.
    decodeLZW(stream, minimumSize, pixels.data(), pixels.size());
    if (width == 0 || height == 0)
        return;

    if (left == 0 && top == 0 && width == target.getWidth() && height == target.getHeight()) {
        target.setContents(pixels.data(), PixelBufferFormat(width, height, PixelFormat::PALETTE8), &palette,
                           target.getFlags());
        return;
    }
    // A target without pixels takes nothing of the image but its palette.
    if (target.getFormat().getByteSize() == 0) {
        target.setPalette(palette);
        return;
    }
    const ImageRefPtr piece(new Image);
    piece->setContents(pixels.data(), PixelBufferFormat(width, height, PixelFormat::PALETTE8), &palette, 0);
    // The last argument is an index from 0 to 255 when transparency is on, and otherwise -1, which
    // no pixel can have.
    quarn::core::RefPtr<quarn::graphics::filters::BlitFilter> blit(new quarn::graphics::filters::BlitFilter(
        piece, left, top, 0, 0, m_transparent ? std::int32_t(m_transparentIndex) : -1));
    blit->apply(target);
    target.setPalette(palette);
}

// Codes are packed from the lowest bit upwards and may span bytes and sub-blocks. With width 3 and
// the byte 0x8C (10001100), the first code is 100 = 4, the next 001 = 1, and the remaining 10
// becomes the low bits of the third.
int GIFParser::getNextCode(std::istream& stream)
{
    if (m_codeWidth > MAX_CODE_BITS)
        unexpectedContent(QUARN_SOURCE_POSITION);
    while (m_bitCount < m_codeWidth) {
        if (m_blockLeft == 0) {
            if (m_dataEnded)
                return -1;
            const std::uint8_t size = readByte(stream);
            if (size == 0) {
                // The terminator has been consumed; the flag keeps later calls and the clean-up in
                // decodeLZW from reading into the next block.
                m_dataEnded = true;
                return -1;
            }
            readExactly(stream, m_block, size);
            m_blockLeft = size;
            m_blockPosition = 0;
        }
        m_bits |= std::uint32_t(m_block[m_blockPosition++]) << m_bitCount;
        m_bitCount += 8;
        --m_blockLeft;
    }
    const int code = int(m_bits & ((1u << m_codeWidth) - 1));
    m_bits >>= m_codeWidth;
    m_bitCount -= m_codeWidth;
    return code;
}

// Each table entry above the end code is an earlier string plus one byte: prefix holds the code of
// that string and suffix the byte. A prefix is a lower code than its entry, so following prefixes
// ends at a single pixel.
void GIFParser::decodeLZW(std::istream& stream, unsigned minimumSize, std::uint8_t* pixels, std::size_t pixelCount)
{
    // Walking the prefixes yields a string last byte first, so it is collected here and written
    // out in reverse.
    std::unique_ptr<std::uint8_t[]> stack(new std::uint8_t[TABLE_SIZE + 1]);
    std::unique_ptr<std::uint8_t[]> suffix(new std::uint8_t[TABLE_SIZE + 1]());
    std::unique_ptr<std::uint16_t[]> prefix(new std::uint16_t[TABLE_SIZE + 1]());
    m_bits = 0;
    m_bitCount = 0;
    m_blockLeft = 0;
    m_blockPosition = 0;
    m_dataEnded = false;

    // For a minimum size of 2, codes 0 to 3 are pixels, 4 clears, 5 ends and 6 is the first free
    // entry; codes start 3 bits wide.
    const unsigned clear = 1u << minimumSize;
    const unsigned end = clear + 1;
    for (unsigned i = 0; i < clear; ++i)
        suffix[i] = std::uint8_t(i);
    m_codeWidth = minimumSize + 1;
    unsigned limit = 1u << m_codeWidth;
    unsigned next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    std::size_t written = 0;
    const auto output = [&](std::uint8_t value) {
        if (written < pixelCount)
            pixels[written++] = value;
    };

    for (;;) {
        int code = getNextCode(stream);
        if (code < 0)
            return;
        if (unsigned(code) == clear) {
            // The old suffix and prefix entries can stay: codes above next are refused and next
            // itself is handled apart, so an entry is rewritten before it is read again.
            m_codeWidth = minimumSize + 1;
            limit = 1u << m_codeWidth;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (unsigned(code) == end)
            break;
        if (previous < 0) {
            // The first code after a clear is a single pixel.
            if (unsigned(code) > end)
                code = 0;
            first = std::uint8_t(code);
            output(first);
            previous = code;
            continue;
        }
        // A code beyond the next free one has no string: the data are damaged.
        if (unsigned(code) > next)
            unexpectedContent(QUARN_SOURCE_POSITION);
        unsigned depth = 0;
        unsigned walk = unsigned(code);
        // The code may name the entry about to be added, which is the previous string followed by
        // its own first byte. After the single pixel 1, code 6 with next = 6 yields 1, 1.
        if (walk == next) {
            stack[depth++] = first;
            walk = unsigned(previous);
        }
        while (walk > end) {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = std::uint8_t(walk);
        first = std::uint8_t(walk);
        while (depth > 0)
            output(stack[--depth]);
        // The entry joins the previous string and the first byte of this one. Once all 4096 codes
        // are taken, nothing is added until a clear.
        if (next < limit) {
            suffix[next] = first;
            prefix[next] = std::uint16_t(previous);
            ++next;
        }
        // The width grows as soon as the last code of the current width is taken: at 3 bits limit
        // is 8, and after entry 7 next reaches 8, so the following code has 4 bits.
        if (next >= limit && m_codeWidth < MAX_CODE_BITS) {
            limit *= 2;
            ++m_codeWidth;
        }
        previous = code;
    }
    // Whatever is left of the data sub-blocks after the end code.
    if (!m_dataEnded)
        for (std::uint8_t size = readByte(stream); size != 0; size = readByte(stream))
            stream.ignore(size);
}

// Hands out the caller's image once; the null from the second call ends parsing after the first
// image.
class SingleImageGIFParser : public GIFParser
{
public:
    explicit SingleImageGIFParser(Image& image) : m_image(image) {}

    Image* nextImage() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        return &m_image;
    }

private:
    Image& m_image;
    bool m_done = false;
};

// Each image after the first is drawn onto an Image constructed from the one before. With delays
// of 10 and 20, the first frame is at 0.0 s, the second at 0.1 s, and endTime gives 0.3 s.
class GIFAnimationParser : public GIFParser
{
public:
    explicit GIFAnimationParser(std::vector<GIFImporter::Frame>& frames) : m_frames(frames) {}

    Image* nextImage() override
    {
        if (!m_current) {
            m_current = new Image;
        } else {
            // Counts the stored frames, the current one about to be stored and the new one.
            // Starting from an empty vector, a 1000 x 1000 screen passes for 268 images and throws
            // at the 269th, as the limit is 268435456.
            const std::uint64_t pixels = std::uint64_t(m_current->getWidth()) * m_current->getHeight();
            if ((m_frames.size() + 2) * pixels > GIFImporter::MAX_ANIMATION_PIXELS)
                throw quarn::io::ContentException("GIF animation too large", QUARN_SOURCE_POSITION);
            // Stored before m_time moves on, since a frame's time leaves out its own delay.
            m_frames.push_back({m_time, m_current});
            m_time += m_currentDelay;
            m_current = new Image(*m_current);
        }
        // A delay says how long its own image stays; an image without a
        // graphic control extension has none.
        m_currentDelay = m_pendingDelay;
        m_pendingDelay = 0.0;
        return m_current.get();
    }
    void setDelay(std::uint16_t delay) override { m_pendingDelay = delay * 0.01; }

    // The image drawn last is a frame as well.
    void finish()
    {
        if (m_current)
            m_frames.push_back({m_time, m_current});
        m_current = nullptr;
    }
    // When the last image has shown for its delay.
    double endTime() const { return m_time + m_currentDelay; }

private:
    std::vector<GIFImporter::Frame>& m_frames;
    ImageRefPtr m_current;
    double m_time = 0.0;
    double m_currentDelay = 0.0;
    double m_pendingDelay = 0.0;
};

// Returns the asset rather than its stream buffer: std::istream does not own the buffer it reads
// from, so callers hold the asset until parsing is done.
quarn::assets::AssetRefPtr openGif(const std::string& fileName)
{
    quarn::assets::AssetRefPtr asset =
        quarn::assets::AssetManager::instanceMutable().openAsset(fileName, 0, quarn::assets::AssetManager::OPENMODE_BINARY);
    if (!asset || !asset->getStream())
        throw quarn::io::FileNotFoundException(fileName, QUARN_SOURCE_POSITION);
    return asset;
}

} // namespace

bool GIFImporter::importStream(std::istream& stream, Image& image)
{
    SingleImageGIFParser parser(image);
    return parser.parseStream(stream);
}

// Frames are appended while parsing goes on, so after an exception the vector holds those stored
// until then.
bool GIFImporter::importAnimation(std::istream& stream, std::vector<Frame>& frames)
{
    GIFAnimationParser parser(frames);
    if (!parser.parseStream(stream))
        return false;
    parser.finish();
    return true;
}

bool GIFImporter::importAnimationFromFile(const std::string& fileName, std::vector<Frame>& frames)
{
    quarn::assets::AssetRefPtr asset = openGif(fileName);
    std::istream stream(asset->getStream());
    return importAnimation(stream, frames);
}

bool GIFImporter::importAnimation(std::istream& stream, quarn::animate::FlipBookAnimation& animation)
{
    std::vector<Frame> frames;
    GIFAnimationParser parser(frames);
    if (!parser.parseStream(stream))
        return false;
    parser.finish();
    // Added only once the whole file has been read: a damaged GIF leaves
    // the flip-book as it was.
    for (const Frame& frame : frames)
        animation.addFrame(frame.image.get(), frame.time);
    // finish leaves m_time at the start of the last image, so endTime can still add that image's
    // delay.
    if (!frames.empty())
        animation.addFrame(frames.back().image.get(), parser.endTime());
    return true;
}

bool GIFImporter::importAnimationFromFile(const std::string& fileName, quarn::animate::FlipBookAnimation& animation)
{
    quarn::assets::AssetRefPtr asset = openGif(fileName);
    std::istream stream(asset->getStream());
    return importAnimation(stream, animation);
}

} // namespace quarn::import
