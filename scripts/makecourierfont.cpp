// Makes quarn/graphics/fontcourierbitmap.cpp, the glyph bitmap of the
// built-in monospaced font, from DejaVu Sans Mono (Debian fonts-dejavu-core)
// with stb_truetype (libstb-dev). Run by hand when the bitmap must change:
//
//   g++ -O1 -I/usr/include/stb scripts/makecourierfont.cpp -o /tmp/makecourierfont
//   /tmp/makecourierfont /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
//       > quarn/graphics/fontcourierbitmap.cpp
//
// Layout (kept in step with Font::courierFont): cells of 12x22 pixels, 21 to
// a row, in a 256x230 alpha bitmap; cell 0 is the space, cells 1 to 94 the
// codes 33 to 126 and cells 95 to 188 the codes 161 to 254. The alpha values
// are quantised to 4 bits and run-length coded: each byte holds a value in
// its high nibble and the run length minus one in its low nibble.
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int WIDTH = 256;
constexpr int HEIGHT = 230;
constexpr int CELL_WIDTH = 12;
constexpr int CELL_HEIGHT = 22;
constexpr int COLUMNS = 21;
constexpr int BASELINE = 17;
constexpr float EM_PIXELS = 19.0f;

int cellOf(int code)
{
    if (code >= 33 && code <= 126)
        return code - 32;
    if (code >= 161 && code <= 254)
        return code - 161 + 95;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecourierfont font.ttf\n");
        return 1;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), 0)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, EM_PIXELS);
    std::vector<unsigned char> bitmap(WIDTH * HEIGHT, 0);
    for (int code = 33; code <= 254; ++code) {
        if (code > 126 && code < 161)
            continue;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
        const float shiftX = (CELL_WIDTH - advance * scale) / 2.0f;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, code, scale, scale, shiftX, 0.0f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0)
            continue;
        std::vector<unsigned char> glyph(w * h);
        stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), w, h, w, scale, scale, shiftX, 0.0f, code);
        const int cell = cellOf(code);
        const int cellX = (cell % COLUMNS) * CELL_WIDTH, cellY = (cell / COLUMNS) * CELL_HEIGHT;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = x0 + x, py = BASELINE + y0 + y;
                if (px < 0 || px >= CELL_WIDTH || py < 0 || py >= CELL_HEIGHT)
                    continue;
                bitmap[(cellY + py) * WIDTH + cellX + px] = glyph[y * w + x];
            }
        }
    }

    std::vector<unsigned char> coded;
    for (std::size_t i = 0; i < bitmap.size();) {
        const int value = (bitmap[i] + 8) / 17;
        std::size_t run = 1;
        while (run < 16 && i + run < bitmap.size() && (bitmap[i + run] + 8) / 17 == value)
            ++run;
        coded.push_back(static_cast<unsigned char>((value << 4) | (run - 1)));
        i += run;
    }

    std::printf("// The glyph bitmap of the built-in monospaced font, made by\n"
                "// scripts/makecourierfont.cpp from DejaVu Sans Mono (fonts-dejavu-core, a\n"
                "// free font) with stb_truetype; see there for the layout and coding.\n"
                "#include \"quarn/graphics/fontcourierbitmap.h\"\n\n"
                "namespace quarn::graphics::courier {\n\n"
                "const std::uint8_t CODED_BITMAP[] = {\n");
    for (std::size_t i = 0; i < coded.size(); ++i)
        std::printf("%s%u,%s", i % 24 == 0 ? "    " : "", coded[i], i % 24 == 23 || i + 1 == coded.size() ? "\n" : "");
    std::printf("};\n\nconst std::size_t CODED_BITMAP_SIZE = sizeof(CODED_BITMAP);\n\n"
                "} // namespace quarn::graphics::courier\n");
    return 0;
}
