#include <gtest/gtest.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/truetype/truetypefontimporter.h"
#include "quarn/opengl/opengldisplay.h"
#include "quarn/opengl/x11/x11opengldisplay.h"

namespace quarn::gui {
namespace {

constexpr int WIDTH = 96;
constexpr int HEIGHT = 48;

// Letters drawn white on black on the real display, read back as the
// brightest value of each pixel column over the rows the text covers.
class GuiTextGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        display = quarn::opengl::x11::createX11OpenGLDisplay();
        display->open(quarn::graphics::DisplayMode(WIDTH, HEIGHT, quarn::graphics::PixelFormat::RGBA8888));
        ASSERT_TRUE(display->isOpen());
    }
    void TearDown() override { quarn::graphics::Display::setInstance(nullptr); }

    // With an alignment kind the built text is aligned and drawn at originX.
    std::vector<int> inkPerColumn(quarn::graphics::Font& font, const std::u16string& letters, float spacing,
                                  std::int32_t alignment = -1, float originX = 0.0f)
    {
        GuiTextRefPtr text = new GuiText;
        text->setFont(&font);
        text->setColor(quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f));
        text->setSpacing(spacing);
        text->setText(letters);
        text->updateMeshIfDirty();
        EXPECT_GT(text->builtGlyphCount(), 0u);
        // As the game's aligned texts are: their clip planes off.
        if (alignment >= 0) {
            text->align(alignment);
            text->clearStateFlags();
        }

        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // As the GUI camera sees its space: y up, whole coordinates on the
        // pixels' centres, the origin on the top-left pixel.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.5, WIDTH - 0.5, 0.5 - HEIGHT, 0.5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(originX, 0.0f, 0.0f);
        quarn::graphics::Shader* shader = text->getMaterial()->shader();
        shader->apply(0, nullptr);
        quarn::graphics::VertexBuffer* vertices = text->getVertexBuffer();
        quarn::graphics::IndexBuffer* indices = text->getSubMeshes()[0]->getIndexBuffer();
        vertices->bind(0);
        vertices->draw(indices, 0, std::int32_t(indices->getIndexCount()));
        vertices->unbind();
        shader->finish();
        glFinish();

        std::vector<unsigned char> pixels(std::size_t(WIDTH) * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<int> columns(WIDTH, 0);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                columns[std::size_t(x)] = std::max<int>(columns[std::size_t(x)], pixels[(std::size_t(y) * WIDTH + x) * 4]);
        return columns;
    }
    // The same measure of a glyph's box in the font's image.
    static std::vector<int> inkOfGlyph(const quarn::graphics::Font& font, char16_t letter)
    {
        const quarn::graphics::Glyph& glyph = *font.getGlyph(letter);
        const quarn::graphics::Image& image = font.getImage();
        const auto width = float(image.getFormat().getWidth());
        const auto height = float(image.getFormat().getHeight());
        const int x0 = int(std::lround(glyph.s0 * width));
        const int y0 = int(std::lround((1.0f - glyph.t0) * height));
        const quarn::graphics::PixelBuffer::ReadLock lock(image);
        std::vector<int> columns(std::size_t(glyph.width), 0);
        for (int y = y0; y < y0 + glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x0 + x)) * 4 + 3;
                columns[std::size_t(x)] = std::max<int>(columns[std::size_t(x)], lock.bytes()[at]);
            }
        return columns;
    }
    quarn::opengl::OpenGLDisplay* display = nullptr;
};

// A font whose 'l' is one opaque texel column, as a thin stem is at small
// sizes, advancing 4.3 pixels with its ink one pixel right of the pen.
// The shared texture cache keeps a font's texture by name past the display it
// was made on, so each test names its font apart.
quarn::graphics::FontRefPtr stemFont(const std::string& name)
{
    quarn::graphics::FontRefPtr font = new quarn::graphics::Font(14);
    font->setName("guitext-gltest-" + name);
    quarn::graphics::Image& image = font->getImage();
    image.create(quarn::graphics::PixelBufferFormat(8, 16, quarn::graphics::PixelFormat::RGBA8888), 0);
    {
        const quarn::graphics::PixelBuffer::WriteLock lock(image, quarn::core::BufferBase::LOCK_WRITE);
        for (int i = 0; i < 8 * 16; ++i) {
            std::uint8_t* pixel = lock.bytes() + 4 * i;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = i % 8 == 3 && i / 8 < 10 ? 255 : 0;
        }
    }
    font->setRange(32, 206);
    for (quarn::graphics::Glyph& glyph : font->getGlyphs())
        glyph.advance = 4.3f;
    quarn::graphics::Glyph& stem = font->getGlyphs()['l' - 32];
    stem.s0 = 3.0f / 8.0f;
    stem.s1 = 4.0f / 8.0f;
    stem.t0 = 1.0f;
    stem.t1 = 1.0f - 10.0f / 16.0f;
    stem.width = 1;
    stem.height = 10;
    stem.offsetX = 1.0f;
    stem.offsetY = -10.0f;
    font->getGlyphs()[205 - 32].offsetY = -14.0f;
    return font;
}

TEST_F(GuiTextGLTest, EachThinStemIsOneSharpColumnAtTheWholePixelNearestItsPlace)
{
    const quarn::graphics::FontRefPtr font = stemFont("stem");
    // The spacing a 720-pixel display gives: pens at 0, 4.9, 9.8, 14.7,
    // their ink one pixel further right, and the text's own space starts
    // half a pixel into the first column.
    const std::vector<int> columns = inkPerColumn(*font, u"llll", 0.6f);
    std::vector<int> inked;
    for (int x = 0; x < WIDTH; ++x)
        if (columns[std::size_t(x)] > 8)
            inked.push_back(x);
    EXPECT_EQ(inked, (std::vector<int>{2, 7, 12, 17}));
    for (int x : inked)
        EXPECT_EQ(columns[std::size_t(x)], 255) << "the stem at " << x << " is smeared";
}

// Aligning moves the built glyphs as a whole; by a whole number of pixels,
// or every stem lands between two columns and is drawn as two grey ones.
TEST_F(GuiTextGLTest, AlignedTextKeepsEachThinStemOneSharpColumn)
{
    const quarn::graphics::FontRefPtr font = stemFont("aligned-stem");
    for (std::int32_t kind : {0, 1, 2}) {
        const std::vector<int> columns = inkPerColumn(*font, u"llll", 0.6f, kind, 40.0f);
        std::vector<int> inked;
        for (int x = 0; x < WIDTH; ++x)
            if (columns[std::size_t(x)] > 8)
                inked.push_back(x);
        ASSERT_EQ(inked.size(), 4u) << "alignment " << kind;
        for (std::size_t k = 1; k < inked.size(); ++k)
            EXPECT_EQ(inked[k] - inked[k - 1], 5) << "alignment " << kind;
        for (int x : inked)
            EXPECT_EQ(columns[std::size_t(x)], 255) << "alignment " << kind << ": the stem at " << x << " is smeared";
    }
}

std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game's face at the sizes its screens use (the developer GUI's, the
// start dialog's, a level screen's on a small window and on a large one, the
// menus' three): every thin letter is drawn once, column for column as it
// was baked, each column's ink within an eighth of the baked one (the font
// texture is block-compressed, which moves an alpha value by a few steps).
TEST_F(GuiTextGLTest, ThinLettersOfTheGamesFaceAreDrawnAsBakedAtEverySize)
{
    const std::string ttf = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(ttf.empty()) << "fonts-dejavu-core is a test dependency";
    for (std::int32_t size : {12, 15, 20, 22, 29, 36}) {
        quarn::graphics::FontRefPtr font = new quarn::graphics::Font(size);
        font->setName("guitext-gltest-dejavu-" + std::to_string(size));
        quarn::truetype::TrueTypeFontImporter importer;
        std::istringstream stream(ttf);
        ASSERT_TRUE(importer.importStream(stream, *font)) << size;
        // A line's first letter, some of whose ink lies left of the pen, and
        // letters after a blank whose advance leaves the pen between pixels.
        for (const char16_t* before : {u"", u"\u00a0"})
            for (char16_t letter : {u'l', u'i', u'I', u'j', u'J', u'T'}) {
                const std::string what = "size " + std::to_string(size) + ", letter " + char(letter) +
                                         (*before ? " after a blank" : " first");
                const quarn::graphics::Glyph& glyph = *font->getGlyph(letter);
                const float pen = *before ? font->getGlyph(0xa0)->advance + 0.6f : 0.0f;
                // The box's first column: the whole pixel nearest to the pen
                // plus the glyph's offset, never left of the line; pixel 0 is
                // the half pixel left of the text's origin.
                const int first = int(std::max(std::round(pen + glyph.offsetX), 0.0f)) + 1;
                const std::vector<int> baked = inkOfGlyph(*font, letter);
                const std::vector<int> drawn = inkPerColumn(*font, before + std::u16string(1, letter), 0.6f);
                std::string wrong;
                for (int x = 0; x < WIDTH; ++x) {
                    const int k = x - first;
                    const int expected = k >= 0 && k < int(baked.size()) ? baked[std::size_t(k)] : 0;
                    if (std::abs(drawn[std::size_t(x)] - expected) > 32)
                        wrong += " " + std::to_string(x) + ": " + std::to_string(drawn[std::size_t(x)]) + " for " +
                                 std::to_string(expected);
                }
                EXPECT_EQ(wrong, "") << what;
            }
    }
}

} // namespace
} // namespace quarn::gui
