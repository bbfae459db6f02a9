/*
 * Lays out UTF-8 text in a box and rasterises it into a Picture through stb_truetype. write starts
 * at the largest allowed size and shrinks it until the lines from breakLines fit, then centres
 * each line and hands it to drawLine. lineWidth and drawLine sum advances and kerning in the same
 * way, so a change to one has to be made in the other or centring drifts. stb_truetype keeps a
 * pointer into the font bytes, so m_data must stay unchanged for as long as m_font is used.
 */
#include "apps/assetgen/textwriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

namespace quarn::assetgen {

namespace {

// Where a word may be broken, shown as a hyphen only at a line's end.
const char* const SOFT_HYPHEN = "\xC2\xAD";

// The code points of a UTF-8 text; broken sequences become '?'.
std::vector<int> codePoints(const std::string& text)
{
    std::vector<int> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length. A byte such as 0x80, which can
        // only continue a sequence, matches no pattern and gives 0.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        // Only one byte is skipped, so decoding picks up again at the next lead byte. The size
        // test also keeps the loop below from reading past the end of the text.
        if (length == 0 || i + std::size_t(length) > text.size()) {
            points.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C2 AD, 0xC2 & 0x1f is 2, and (2 << 6) |
        // 0x2D gives U+00AD.
        int point = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3f);
        points.push_back(point);
        i += std::size_t(length);
    }
    return points;
}

std::uint8_t blend(std::uint8_t under, std::uint8_t over, int coverage)
{
    // Adding 127 rounds to nearest instead of down. Coverage runs from 0, which returns under, to
    // 255, which returns over.
    return std::uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
}

} // namespace

TextWriter::TextWriter(const std::string& fontPath) : m_font(new stbtt_fontinfo)
{
    // A file that cannot be opened yields no bytes, so it ends in the same exception as a broken
    // font.
    std::ifstream in(fontPath, std::ios::binary);
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (m_data.empty() || !stbtt_InitFont(m_font, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0))) {
        // The destructor does not run when a constructor throws, so the font info is freed by
        // hand.
        delete m_font;
        throw std::runtime_error("cannot read the font " + fontPath);
    }
}

// The header only forward-declares stbtt_fontinfo; the delete has to stand where the type is
// complete.
TextWriter::~TextWriter() { delete m_font; }

float TextWriter::lineWidth(const std::string& text, float pixelHeight) const
{
    const float scale = stbtt_ScaleForPixelHeight(m_font, pixelHeight);
    const std::vector<int> points = codePoints(text);
    float width = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(m_font, points[i], &advance, &bearing);
        width += float(advance) * scale;
        if (i + 1 < points.size())
            width += float(stbtt_GetCodepointKernAdvance(m_font, points[i], points[i + 1])) * scale;
    }
    return width;
}

std::vector<std::string> TextWriter::breakLines(const std::string& text, float pixelHeight, float width) const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Explicit line breaks first, then blanks and soft hyphens where a line
    // runs too long: a long compound word keeps the size of the short ones
    // in two lines rather than shrinking to fit one.
    while (start <= text.size()) {
        // An empty text, or one ending in a line break, still enters the loop once with start
        // equal to the size and yields an empty line.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line;
        std::size_t piece = start;
        bool afterBlank = false;
        while (piece < end) {
            // Capping at end covers both "not found" and a separator beyond this line. With none
            // left, stop equals end, which counts as a blank and ends the inner loop.
            const std::size_t blank = std::min(text.find(' ', piece), end);
            const std::size_t hyphen = std::min(text.find(SOFT_HYPHEN, piece), end);
            const std::size_t stop = std::min(blank, hyphen);
            const std::string next = text.substr(piece, stop - piece);
            const std::string joined = line.empty() ? next : line + (afterBlank ? " " : "") + next;
            // The first piece is taken even when it is too wide, as it cannot be broken further.
            // The "-" is not measured here; write measures the finished lines and shrinks the text
            // if one sticks out.
            if (!line.empty() && lineWidth(joined, pixelHeight) > width) {
                lines.push_back(afterBlank ? line : line + "-");
                line = next;
            } else {
                line = joined;
            }
            afterBlank = stop == blank;
            // A soft hyphen takes two bytes in UTF-8. Skipping it here drops it from the line
            // unless the break above turned it into "-".
            piece = stop + (afterBlank ? 1 : std::string(SOFT_HYPHEN).size());
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void TextWriter::write(Picture& picture, const std::string& text, int x0, int y0, int x1, int y1, int maxHeight,
                       Rgba colour) const
{
    const float boxWidth = float(x1 - x0);
    const float boxHeight = float(y1 - y0);
    float pixelHeight = float(maxHeight);
    std::vector<std::string> lines;
    // The largest size at which every line fits the box.
    for (;; pixelHeight -= 1.0f) {
        // Lines are broken afresh at each size, because smaller letters let more pieces share a
        // line.
        lines = breakLines(text, pixelHeight, boxWidth);
        const bool fitsHeight = float(lines.size()) * pixelHeight * 1.15f <= boxHeight;
        const bool fitsWidth = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return lineWidth(line, pixelHeight) <= boxWidth;
        });
        // At 6 pixels or less the loop gives up, and the text may then leave the box.
        if ((fitsHeight && fitsWidth) || pixelHeight <= 6.0f)
            break;
    }
    const float scale = stbtt_ScaleForPixelHeight(m_font, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(m_font, &ascent, &descent, &gap);
    const float lineHeight = pixelHeight * 1.15f;
    // Two lines at 20 pixels take 46, so in a box 100 high the first starts 27 below y0.
    const float top = float(y0) + (boxHeight - lineHeight * float(lines.size())) / 2.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float x = float(x0) + (boxWidth - lineWidth(lines[i], pixelHeight)) / 2.0f;
        // stb_truetype gives descent as a negative number, so ascent - descent is the full letter
        // height. The leftover line space is split evenly above and below it.
        const float baseline = top + lineHeight * float(i) + (lineHeight - float(ascent - descent) * scale) / 2.0f +
                               float(ascent) * scale;
        drawLine(picture, lines[i], x, baseline, pixelHeight, colour);
    }
}

void TextWriter::drawLine(Picture& picture, const std::string& line, float x, float baseline, float pixelHeight,
                          Rgba colour) const
{
    const float scale = stbtt_ScaleForPixelHeight(m_font, pixelHeight);
    const std::vector<int> points = codePoints(line);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The pen keeps its fraction, and the rasteriser gets it as shift, so spacing is not
        // rounded per glyph. The box and the bitmap must use the same shift to agree in size.
        const float shift = x - std::floor(x);
        int left = 0, top = 0, right = 0, bottom = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(m_font, points[i], scale, scale, shift, 0.0f, &left, &top, &right,
                                            &bottom);
        const int width = right - left;
        const int height = bottom - top;
        // A blank has an empty box: nothing is drawn, but the pen still advances below.
        if (width > 0 && height > 0) {
            std::vector<unsigned char> coverage(std::size_t(width) * std::size_t(height));
            stbtt_MakeCodepointBitmapSubpixel(m_font, coverage.data(), width, height, width, scale, scale, shift,
                                              0.0f, points[i]);
            const int originX = int(std::floor(x)) + left;
            const int originY = int(std::lround(baseline)) + top;
            for (int v = 0; v < height; ++v)
                for (int u = 0; u < width; ++u) {
                    const int px = originX + u;
                    const int py = originY + v;
                    // Picture::at does not check its arguments, so glyphs are clipped here pixel
                    // by pixel.
                    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height())
                        continue;
                    // The colour's alpha scales the coverage: full coverage at alpha 128 gives
                    // 128.
                    const int c = coverage[std::size_t(v) * std::size_t(width) + std::size_t(u)] * colour.a / 255;
                    Rgba& under = picture.at(px, py);
                    // On a clear ground the ink keeps its colour and only its coverage shows.
                    if (under.a == 0)
                        under = {colour.r, colour.g, colour.b, std::uint8_t(c)};
                    else
                        under = {blend(under.r, colour.r, c), blend(under.g, colour.g, c), blend(under.b, colour.b, c),
                             std::uint8_t(std::max<int>(under.a, c))};
                }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(m_font, points[i], &advance, &bearing);
        x += float(advance) * scale;
        if (i + 1 < points.size())
            x += float(stbtt_GetCodepointKernAdvance(m_font, points[i], points[i + 1])) * scale;
    }
}

} // namespace quarn::assetgen
