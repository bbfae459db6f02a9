#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/image.h"

namespace quarn::graphics {

// Where one glyph lies in the font image and how it is placed.
struct Glyph
{
    // Texture coordinates of two opposite corners, t counted from the bottom.
    float s0 = 0.0f;
    float t0 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Relative to the pen position.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Pen advance after the glyph, in pixels.
    float advance = 0.0f;
};

// A bitmap font: one image holding all glyphs and the glyph records of a
// contiguous range of character codes.
class Font : public quarn::core::RefCounted
{
public:
    explicit Font(std::int32_t size = 0);
    Font(const Font& other);
    Font& operator=(const Font&) = delete;
    ~Font() override;

    // Filled by the importers; named after the file and the size.
    static quarn::core::RefPtr<Font> loadFromFile(const std::string& fileName, std::uint32_t size);
    // The built-in monospaced font (12 by 22 pixels), made on first use.
    static Font* courierFont();

    // The name, and the image's format when there is an image.
    std::string describe() const;

    // The width of the widest line of a 0-terminated text; characters
    // outside [firstChar, lastChar) advance by the default.
    static float measureText(const char16_t* text, std::int32_t firstChar, const Glyph* glyphs,
                             float letterSpacing, float defaultAdvance, std::int32_t lastChar);
    // Lines times the line height; a CR LF pair breaks one line.
    static float textHeight(const char16_t* text, float lineHeight);
    // The sum of the glyph widths; half the font size outside the range.
    static std::int32_t textWidthInPixels(const char16_t* text, const Font& font);

    Image& getImage() const { return *m_image; }
    std::int32_t getFirstChar() const { return m_firstChar; }
    std::int32_t getLastChar() const { return m_lastChar; }
    void setRange(std::int32_t firstChar, std::int32_t lastChar);
    // Pixels from one line to the next.
    std::uint32_t getLineHeight() const { return m_lineHeight; }
    void setLineHeight(std::uint32_t lineHeight) { m_lineHeight = lineHeight; }
    std::int32_t getSize() const { return m_size; }
    void setSize(std::int32_t size) { m_size = size; }
    const std::vector<Glyph>& getGlyphs() const { return m_glyphs; }
    std::vector<Glyph>& getGlyphs() { return m_glyphs; }
    // The glyph of the character, or null outside the range.
    const Glyph* getGlyph(std::int32_t character) const;
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    ImageRefPtr m_image;
    std::int32_t m_firstChar = 0;
    std::int32_t m_lastChar = 0;
    std::int32_t m_size;
    std::uint32_t m_lineHeight = 0;
    std::vector<Glyph> m_glyphs;
    std::string m_name;
};

using FontRefPtr = quarn::core::RefPtr<Font>;

} // namespace quarn::graphics
