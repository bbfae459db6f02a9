/*
 * Builds, stores and measures bitmap fonts. A font comes from loadFromFile, where an importer
 * fills it, or from courierFont, which decodes a built-in bitmap and computes the glyph records.
 * setRange sizes the glyph vector, which getGlyph then indexes by code minus first character. The
 * static text functions walk 0-terminated text and accept null.
 */
#include "quarn/graphics/font.h"

#include "quarn/assets/importer.h"
#include "quarn/graphics/fontcourierbitmap.h"

namespace quarn::graphics {

namespace {

bool isLineBreak(char16_t c) { return c == 13 || c == 10; }

// Steps over one line break at text (CR, LF or CR LF).
const char16_t* skipLineBreak(const char16_t* text)
{
    // Looking at text[1] is within bounds, because text[0] is not the terminator.
    if (text[0] == 13 && text[1] == 10)
        return text + 2;
    return text + 1;
}

// Decodes the run-length coded alpha bitmap into the top rows of the image,
// as white with that alpha; rows below stay transparent.
void fillCourierImage(Image& image)
{
    using namespace courier;
    image.create(PixelBufferFormat(BITMAP_WIDTH, BITMAP_WIDTH, PixelFormat::RGBA8888), 0);
    const PixelBuffer::WriteLock lock(image, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* out = lock.bytes();
    const std::size_t total = std::size_t(BITMAP_WIDTH) * BITMAP_WIDTH;
    const std::size_t coded = std::size_t(BITMAP_WIDTH) * BITMAP_HEIGHT;
    std::size_t pixel = 0;
    for (std::size_t i = 0; i < CODED_BITMAP_SIZE && pixel < coded; ++i) {
        // The upper four bits are the alpha and the lower four the run length minus one. A byte of
        // 0xF2 gives alpha 15 * 17 = 255 for 2 + 1 = 3 pixels; the factor 17 spreads 0 to 15 over
        // 0 to 255.
        const std::uint8_t alpha = static_cast<std::uint8_t>((CODED_BITMAP[i] >> 4) * 17);
        for (unsigned run = (CODED_BITMAP[i] & 15u) + 1; run > 0 && pixel < coded; --run, ++pixel) {
            out[pixel * 4 + 0] = out[pixel * 4 + 1] = out[pixel * 4 + 2] = 255;
            out[pixel * 4 + 3] = alpha;
        }
    }
    // Goes on from where decoding stopped, so it also clears coded rows the data did not reach.
    for (; pixel < total; ++pixel)
        out[pixel * 4 + 0] = out[pixel * 4 + 1] = out[pixel * 4 + 2] = out[pixel * 4 + 3] = 0;
}

FontRefPtr makeCourierFont()
{
    using namespace courier;
    FontRefPtr font(new Font(0));
    fillCourierImage(font->getImage());
    // The end is exclusive: 255 - 32 = 223 records, for codes 32 to 254.
    font->setRange(32, 255);
    const float size = float(BITMAP_WIDTH);
    for (std::int32_t code = 32; code < 255; ++code) {
        const std::uint32_t cell = cellOf(code);
        // Code 65 has cell 33, which with 21 columns is column 12 of row 1, so x0 = 144 and y0 =
        // 22.
        const float x0 = float((cell % COLUMNS) * CELL_WIDTH);
        const float y0 = float((cell / COLUMNS) * CELL_HEIGHT);
        Glyph& glyph = font->getGlyphs()[std::size_t(code - 32)];
        glyph.s0 = x0 / size;
        // Rows are stored from the top but t counts from the bottom, hence the 1 minus. For row 1,
        // t0 is 1 - 22/256 = 0.914 and t1 is 1 - 44/256 = 0.828.
        glyph.t0 = 1.0f - y0 / size;
        glyph.s1 = (x0 + CELL_WIDTH) / size;
        glyph.t1 = 1.0f - (y0 + CELL_HEIGHT) / size;
        glyph.width = CELL_WIDTH;
        glyph.height = CELL_HEIGHT;
        glyph.offsetX = 0.0f;
        glyph.offsetY = -float(CELL_HEIGHT);
        glyph.advance = float(CELL_WIDTH);
    }
    font->setSize(CELL_HEIGHT);
    font->setLineHeight(CELL_HEIGHT);
    font->setName("courier.wnft");
    return font;
}

} // namespace

Font::Font(std::int32_t size) : m_image(new Image), m_size(size) {}

Font::Font(const Font& other)
    : quarn::core::RefCounted(other), m_image(new Image(*other.m_image)), m_firstChar(other.m_firstChar),
      m_lastChar(other.m_lastChar), m_size(other.m_size), m_lineHeight(other.m_lineHeight), m_glyphs(other.m_glyphs), m_name(other.m_name)
{
}

Font::~Font() = default;

FontRefPtr Font::loadFromFile(const std::string& fileName, std::uint32_t size)
{
    FontRefPtr font(new Font(static_cast<std::int32_t>(size)));
    quarn::assets::Importer::importFile(fileName, font.get());
    // Set after the import, so it replaces a name the importer may have given.
    font->setName(fileName + "_" + std::to_string(size));
    return font;
}

Font* Font::courierFont()
{
    // This reference keeps the one shared font alive, so callers do not own the pointer they get.
    static const FontRefPtr font = makeCourierFont();
    return font.get();
}

std::string Font::describe() const
{
    if (!m_image->created())
        return m_name;
    return m_name + " (" + m_image->getFormat().toString() + ")";
}

void Font::setRange(std::int32_t firstChar, std::int32_t lastChar)
{
    m_firstChar = firstChar;
    // A reversed range becomes an empty one, which keeps the size below from going negative.
    m_lastChar = lastChar > firstChar ? lastChar : firstChar;
    m_glyphs.resize(std::size_t(m_lastChar - m_firstChar));
}

const Glyph* Font::getGlyph(std::int32_t character) const
{
    if (character < m_firstChar || character >= m_lastChar)
        return nullptr;
    const std::size_t index = std::size_t(character - m_firstChar);
    // getGlyphs lets callers resize the vector, so it may be shorter than the range.
    return index < m_glyphs.size() ? &m_glyphs[index] : nullptr;
}

float Font::measureText(const char16_t* text, std::int32_t firstChar, const Glyph* glyphs, float letterSpacing,
                        float defaultAdvance, std::int32_t lastChar)
{
    float widest = 0.0f;
    float width = 0.0f;
    while (text && *text) {
        if (isLineBreak(*text)) {
            widest = std::max(widest, width);
            width = 0.0f;
            text = skipLineBreak(text);
            continue;
        }
        // Spacing goes between characters: three advances of 10 with spacing 2 give 34.
        if (width > 0.0f)
            width += letterSpacing;
        const std::int32_t c = *text;
        width += (c >= firstChar && c < lastChar && glyphs) ? glyphs[c - firstChar].advance : defaultAdvance;
        ++text;
    }
    // The last line has no break after it, so it is compared here.
    return std::max(widest, width);
}

float Font::textHeight(const char16_t* text, float lineHeight)
{
    // Starts at one, so empty or null text is still one line high.
    int lines = 1;
    while (text && *text) {
        if (isLineBreak(*text)) {
            ++lines;
            text = skipLineBreak(text);
        } else {
            ++text;
        }
    }
    return float(lines) * lineHeight;
}

std::int32_t Font::textWidthInPixels(const char16_t* text, const Font& font)
{
    std::int32_t width = 0;
    for (; text && *text; ++text) {
        const Glyph* glyph = font.getGlyph(*text);
        // Line breaks are looked up like other characters, and the widths of all lines add up.
        width += glyph ? glyph->width : font.getSize() / 2;
    }
    return width;
}

} // namespace quarn::graphics
