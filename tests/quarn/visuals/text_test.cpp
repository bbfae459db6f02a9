/*
 * Checks how a text is laid out as one quad of four vertices per drawn character, and which
 * indices, bounds and material go with it. Most tests call layOut, which configures a new Text and
 * updates its mesh, then read vertices back through corner. The small font has round metrics, so
 * expected positions can be added up by hand. A test that changes a setting afterwards updates the
 * mesh again before it looks at the buffers or the material.
 */
#include "quarn/visuals/text.h"

#include <cmath>
#include <string>

#include "quarn/graphics/spritematerial.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturecache.h"
#include "tests/quarn/visuals/visualsfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::Font;
using quarn::graphics::IndexBuffer;
using quarn::math::Vector;

// A font of three characters 'A' to 'C' (8 pixels high): glyph widths 4,
// 5, 6, advances 5, 6, 7 and distinct texture rectangles.
quarn::graphics::FontRefPtr smallFont(const std::string& name = "small")
{
    quarn::graphics::FontRefPtr font(new Font(8));
    font->getImage().create(quarn::graphics::PixelBufferFormat(4, 4, quarn::graphics::PixelFormat::RGBA8888), 0);
    // The end is exclusive: 'A' to 'D' covers three characters, and glyph 0 belongs to 'A'.
    font->setRange('A', 'D');
    for (int i = 0; i < 3; ++i) {
        quarn::graphics::Glyph& glyph = font->getGlyphs()[i];
        glyph.s0 = 0.1f * float(i);
        glyph.t0 = 0.9f;
        glyph.s1 = 0.1f * float(i) + 0.05f;
        glyph.t1 = 0.5f;
        // Width and advance differ by one for each glyph, so using one in place of the other
        // shifts an expected position.
        glyph.width = 4 + i;
        glyph.advance = float(5 + i);
    }
    // The texture of a font is looked up in the cache by this name, so two fonts with different
    // images in one test need different names.
    font->setName(name);
    return font;
}

class TextTest : public VisualsFixture
{
protected:
    TextRefPtr layOut(const std::u16string& text, Text::Alignment alignment, float spacing = 0.0f)
    {
        TextRefPtr visual(new Text);
        visual->setFont(m_font.get());
        visual->setText(text);
        visual->setAlignment(alignment);
        visual->setSpacing(spacing);
        // Builds the buffers now, so that callers can read them straight away.
        visual->updateMeshIfDirty();
        return visual;
    }
    // Corner k of quad q as (x, y) and (u, v).
    static Vector corner(Text& text, std::uint32_t quad, std::uint32_t k)
    {
        // Corners run top-left, bottom-left, bottom-right, top-right, so corner 1 of quad 2 is
        // vertex 9. A vertex is five floats; float 2 is skipped, and u and v come back in the z
        // and w of the result.
        const std::uint32_t v = 4 * quad + k;
        return Vector(floatAt(text, v, 0), floatAt(text, v, 1), floatAt(text, v, 3), floatAt(text, v, 4));
    }

    // Created with the fixture object, before SetUp installs the display.
    quarn::graphics::FontRefPtr m_font = smallFont();
};

TEST_F(TextTest, StartsWithTheCourierFontAndDefaults)
{
    Text text;
    EXPECT_EQ(text.getFont(), Font::courierFont());
    EXPECT_EQ(text.getAlignment(), Text::LEFT);
    EXPECT_EQ(text.getColor(), quarn::graphics::Color(1, 1, 1, 1));
    EXPECT_EQ(text.getSpacing(), 0.0f);
    EXPECT_TRUE(text.getText().empty());
    // The numeric values are pinned. CENTER is 0 while a new text is LEFT, so a zeroed alignment
    // is not the default.
    EXPECT_EQ(Text::CENTER, 0);
    EXPECT_EQ(Text::LEFT, 1);
    EXPECT_EQ(Text::RIGHT, 2);
}

// The first quad's left edge and the centre for each alignment: "AB" is
// 11 wide (advances 5 + 6), one line of 8.
TEST_F(TextTest, AlignmentPlacesTheFirstLineAndTheCentre)
{
    struct Case
    {
        Text::Alignment alignment;
        float firstX;
        float centerX;
    };
    // The line is shifted by none, half or all of its width of 11, and the centre is always 5.5
    // right of the first edge: for RIGHT, -11 + 5.5 = -5.5.
    for (const Case& c : {Case{Text::LEFT, 0.0f, 5.5f}, Case{Text::CENTER, -5.5f, 0.0f}, Case{Text::RIGHT, -11.0f, -5.5f}}) {
        SCOPED_TRACE(c.alignment);
        TextRefPtr text = layOut(u"AB", c.alignment);
        EXPECT_FLOAT_EQ(corner(*text, 0, 0).x, c.firstX);
        EXPECT_FLOAT_EQ(corner(*text, 1, 0).x, c.firstX + 5.0f) << "the second quad starts one advance later";
        EXPECT_FLOAT_EQ(text->getCenter().x, c.centerX);
        EXPECT_FLOAT_EQ(text->getCenter().y, 0.0f);
        EXPECT_FLOAT_EQ(text->getHalfWidth(), 5.5f);
        EXPECT_FLOAT_EQ(text->getHalfHeight(), 4.0f);
    }
}

TEST_F(TextTest, AQuadSpansTheGlyphWithItsTextureRectangle)
{
    TextRefPtr text = layOut(u"A", Text::LEFT);
    // Top-left, bottom-left, bottom-right, top-right.
    const float expected[4][4] = {{0, 4, 0.0f, 0.9f}, {0, -4, 0.0f, 0.5f}, {4, -4, 0.05f, 0.5f}, {4, 4, 0.05f, 0.9f}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        const Vector v = corner(*text, 0, k);
        EXPECT_FLOAT_EQ(v.x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(v.y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(v.z, expected[k][2]) << k;
        EXPECT_FLOAT_EQ(v.w, expected[k][3]) << k;
    }
    EXPECT_FLOAT_EQ(text->getCenter().x, 2.5f) << "half the advance";
}

// A line feed moves one font height down and back to x = 0 whatever the
// alignment; a carriage return is drawn like any character.
TEST_F(TextTest, LineBreaksStartTheNextLineAtZero)
{
    // The line feed makes no quad, so C is quad 2. Its top is 4 - 8 = -4 and its bottom -12. The
    // whole text spans 4 to -12, which puts the centre at -4 with a half height of 8.
    TextRefPtr centered = layOut(u"AB\nC", Text::CENTER);
    EXPECT_FLOAT_EQ(corner(*centered, 0, 0).x, -5.5f);
    EXPECT_FLOAT_EQ(corner(*centered, 2, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(corner(*centered, 2, 0).y, -4.0f) << "the second line's top";
    EXPECT_FLOAT_EQ(corner(*centered, 2, 1).y, -12.0f);
    EXPECT_FLOAT_EQ(centered->getCenter().y, -4.0f);
    EXPECT_FLOAT_EQ(centered->getHalfHeight(), 8.0f);
    EXPECT_EQ(centered->indexBuffer()->getRangeCount(), 18) << "three quads";

    TextRefPtr right = layOut(u"A\nB", Text::RIGHT);
    EXPECT_FLOAT_EQ(corner(*right, 1, 0).x, 0.0f);

    // The carriage return is quad 1, from x = 5 to 9. It does not move the pen, so B starts at 5
    // as well and overlaps it. Measuring still counts two lines of 8, half of which is 8.
    TextRefPtr carriage = layOut(u"A\rB", Text::LEFT);
    EXPECT_EQ(carriage->indexBuffer()->getRangeCount(), 18) << "the CR is a quad";
    EXPECT_FLOAT_EQ(corner(*carriage, 1, 2).x, 5.0f + 4.0f) << "outside the font: half the height wide";
    EXPECT_FLOAT_EQ(corner(*carriage, 2, 0).x, 5.0f) << "and no advance";
    EXPECT_FLOAT_EQ(carriage->getHalfHeight(), 8.0f) << "measured as a line break";
}

TEST_F(TextTest, CharactersOutsideTheFontAreBlankAndAdvanceBySpacingOnly)
{
    // A ends its step at 5 + 1 = 6, where the blank quad starts; it is half the font height wide
    // and reaches 10. The pen moves on by the spacing of 1 alone, so B starts at 7, inside the
    // blank quad.
    TextRefPtr text = layOut(u"A\u00e9B", Text::LEFT, 1.0f);
    const Vector topLeft = corner(*text, 1, 0);
    EXPECT_FLOAT_EQ(topLeft.x, 6.0f) << "A's advance plus the spacing";
    EXPECT_FLOAT_EQ(corner(*text, 1, 2).x, 10.0f) << "4 wide";
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(corner(*text, 1, k).z, 0.0f);
        EXPECT_EQ(corner(*text, 1, k).w, 0.0f);
    }
    EXPECT_FLOAT_EQ(corner(*text, 2, 0).x, 7.0f) << "the spacing only";
}

TEST_F(TextTest, TheEmptyTextDrawsNothingButIsOneLineHigh)
{
    TextRefPtr text = layOut(u"", Text::LEFT);
    IndexBuffer* indices = text->indexBuffer();
    // The buffer exists even with nothing to draw; the range of zero is what keeps it from
    // drawing.
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->getStart(), 0u);
    EXPECT_EQ(indices->getRangeCount(), 0);
    EXPECT_EQ(text->getHalfWidth(), 0.0f);
    EXPECT_FLOAT_EQ(text->getHalfHeight(), 4.0f);
    EXPECT_TRUE(text->intersect(quarn::math::Ray(Vector(0, 0, 10), Vector(0, 0, -1)), nullptr).empty());
}

TEST_F(TextTest, IndicesFormTwoTrianglesPerQuadAndBuffersNeverShrink)
{
    TextRefPtr text = layOut(u"ABC", Text::LEFT);
    IndexBuffer* indices = text->indexBuffer();
    EXPECT_EQ(indices->getElementSize(), 2u);
    EXPECT_EQ(indices->getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);
    EXPECT_EQ(indices->getUsage(), quarn::graphics::DisplayBuffer::USAGE_DYNAMIC_DRAW);
    EXPECT_EQ(text->getVertexBuffer()->getFormat().getStride(), 20u);
    EXPECT_EQ(indices->getIndexCount(), 18u);
    const std::vector<std::uint32_t> all = PrimitiveFixture::indices(*indices);
    // The second quad: 4, 5, 6 and 7, 4, 6 share the diagonal from top-left to bottom-right and
    // wind the same way.
    EXPECT_EQ(std::vector<std::uint32_t>(all.begin() + 6, all.begin() + 12),
              (std::vector<std::uint32_t>{4, 5, 6, 7, 4, 6}));

    // Going from three characters to one leaves room for three in both buffers. The drawn part has
    // to be taken from the range, 6, and not from the index count, still 18.
    text->setText(u"A");
    text->updateMeshIfDirty();
    EXPECT_EQ(text->getVertexBuffer()->getVertexCount(), 12u) << "kept";
    EXPECT_EQ(indices->getIndexCount(), 18u) << "kept";
    EXPECT_EQ(indices->getRangeCount(), 6) << "only the range shrinks";
}

// 2-byte indices would wrap past 16384 characters and draw the first
// characters' corners for the later ones.
TEST_F(TextTest, LongTextsUseFourByteIndices)
{
    // 16384 quads use vertices 0 to 65535, the most that two bytes can number; one more character
    // needs index 65536 and beyond. The list ends on the bottom-right corner of the last quad, 4 *
    // 16384 + 2 = 65538 here and 4 * 16383 + 2 = 65534 below.
    TextRefPtr text = layOut(std::u16string(16385, u'A'), Text::LEFT);
    IndexBuffer* indices = text->indexBuffer();
    EXPECT_EQ(indices->getElementSize(), 4u);
    const std::vector<std::uint32_t> all = PrimitiveFixture::indices(*indices);
    ASSERT_EQ(all.size(), 6u * 16385);
    EXPECT_EQ(all.back(), 4u * 16384 + 2);

    TextRefPtr fits = layOut(std::u16string(16384, u'A'), Text::LEFT);
    EXPECT_EQ(fits->indexBuffer()->getElementSize(), 2u);
    EXPECT_EQ(PrimitiveFixture::indices(*fits->indexBuffer()).back(), 65534u);
}

TEST_F(TextTest, TheMaterialIsTheFontImageAndChangesWithTheFontAndTheColour)
{
    TextRefPtr text = layOut(u"A", Text::LEFT);
    auto* material = dynamic_cast<quarn::graphics::SpriteMaterial*>(text->getMaterial());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->getTexture(), nullptr);
    EXPECT_TRUE(material->getTexture()->getPixelBuffer()->created()) << "the font image was copied in";
    EXPECT_EQ(material->getColor(), quarn::graphics::Color(1, 1, 1, 1));
    // Held, so that a new material cannot take the old one's address.
    const quarn::graphics::SpriteMaterialRefPtr white(material);

    // The glyph rectangles of the new font index its own image, not the
    // image of the font the text had before.
    quarn::graphics::FontRefPtr other = smallFont("other");
    text->setFont(other.get());
    text->updateMeshIfDirty();
    auto* changed = dynamic_cast<quarn::graphics::SpriteMaterial*>(text->getMaterial());
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, material);
    // The cache hands back the same texture under the name of the font, which ties the material to
    // the new font.
    EXPECT_EQ(changed->getTexture().get(), quarn::graphics::TextureCache::getOrCreate("other"));
    EXPECT_NE(changed->getTexture(), material->getTexture());
    const quarn::graphics::SpriteMaterialRefPtr second(changed);

    text->setColor(quarn::graphics::Color(1, 0, 0, 1));
    text->updateMeshIfDirty();
    auto* red = dynamic_cast<quarn::graphics::SpriteMaterial*>(text->getMaterial());
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red, changed);
    // A new colour makes a new material, but the texture is shared with the one before.
    EXPECT_EQ(red->getTexture(), changed->getTexture());
    EXPECT_EQ(red->getColor(), quarn::graphics::Color(1, 0, 0, 1));
}

// Without a font the last geometry stays, and so does the image its glyph
// rectangles index: dropping the material would draw it untextured.
TEST_F(TextTest, ANullFontKeepsTheLastGeometryWithItsMaterial)
{
    TextRefPtr text = layOut(u"AB", Text::LEFT);
    quarn::graphics::Material* material = text->getMaterial();
    ASSERT_NE(material, nullptr);
    text->setFont(nullptr);
    text->updateMeshIfDirty();
    EXPECT_EQ(text->getMaterial(), material);
    EXPECT_EQ(text->indexBuffer()->getRangeCount(), 12) << "both quads still draw";
}

TEST_F(TextTest, AFontWithoutANameWarnsAndGetsAnEmptyTexture)
{
    // Capturing starts before the font and the text exist, so the warning is caught whenever it is
    // logged.
    quarn::test::LogCapture log;
    quarn::graphics::FontRefPtr unnamed = smallFont("");
    TextRefPtr text(new Text);
    text->setFont(unnamed.get());
    text->updateMeshIfDirty();
    EXPECT_TRUE(log.contains("Font has no name"));
    EXPECT_NE(text->getMaterial(), nullptr);
}

TEST_F(TextTest, BoundsFollowTheLayout)
{
    TextRefPtr text(new Text);
    text->setFont(m_font.get());
    text->setText(u"AB\nC");
    text->setAlignment(Text::RIGHT);
    // No updateMeshIfDirty was called, so asking for the radius has to bring the layout up to date
    // itself. Half sizes 5.5 and 8 give about 9.71.
    EXPECT_FLOAT_EQ(text->boundingSphereRadius(), std::sqrt(5.5f * 5.5f + 8.0f * 8.0f)) << "lays out first";
    // The 7s and 9s are marks that show whether getExtent writes to z and w.
    Vector minimum(0, 0, 7, 7), maximum(0, 0, 9, 9);
    text->getExtent(minimum, maximum);
    EXPECT_FLOAT_EQ(minimum.x, -11.0f);
    EXPECT_FLOAT_EQ(minimum.y, -12.0f);
    EXPECT_FLOAT_EQ(maximum.x, 0.0f);
    EXPECT_FLOAT_EQ(maximum.y, 4.0f);
    EXPECT_EQ(minimum.z, 7.0f) << "z and w are left alone";
    EXPECT_EQ(maximum.w, 9.0f);
}

TEST_F(TextTest, ACopySharesTheFontAndKeepsTheSettings)
{
    TextRefPtr text = layOut(u"ABC", Text::CENTER, 2.0f);
    TextRefPtr copy(static_cast<Text*>(text->clone()));
    // Compared by address: the copy refers to the same font object, not to a duplicate.
    EXPECT_EQ(copy->getFont(), m_font.get());
    EXPECT_EQ(copy->getText(), u"ABC");
    EXPECT_EQ(copy->getAlignment(), Text::CENTER);
    EXPECT_EQ(copy->getSpacing(), 2.0f);
    // The width is right without an update of the copy by the caller.
    EXPECT_FLOAT_EQ(copy->getHalfWidth(), text->getHalfWidth());
}

} // namespace
} // namespace quarn::visuals::test
