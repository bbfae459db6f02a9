#pragma once

#include <string>
#include <vector>

#include "apps/assetgen/picture.h"

struct stbtt_fontinfo;

namespace quarn::assetgen {

// Writes words onto pictures with a TrueType font: centred in a box, in
// as many lines as the box's width asks for, as large as fits.
class TextWriter
{
public:
    explicit TextWriter(const std::string& fontPath);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // The UTF-8 text in the box [x0, x1) x [y0, y1), at most maxHeight
    // pixels a line; smaller and broken at blanks or soft hyphens (U+00AD)
    // where it would not fit.
    void write(Picture& picture, const std::string& text, int x0, int y0, int x1, int y1, int maxHeight,
               Rgba colour) const;

    // The width in pixels of one line of the text at the given height.
    float lineWidth(const std::string& text, float pixelHeight) const;

private:
    std::vector<std::string> breakLines(const std::string& text, float pixelHeight, float width) const;
    void drawLine(Picture& picture, const std::string& line, float x, float baseline, float pixelHeight,
                  Rgba colour) const;

    std::vector<unsigned char> m_data;
    stbtt_fontinfo* m_font;
};

} // namespace quarn::assetgen
