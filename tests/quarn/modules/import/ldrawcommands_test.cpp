/*
 * Feeds short LDraw texts to the importer's parser and checks the commands that come out: their
 * types and order, their converted coordinates, their colour fields and their printed form. Only
 * parsing is exercised; no command is executed and no mesh is built. Most tests are tables of an
 * input text and the expected result, with the text added to the trace so that a failure names its
 * case. The importer's library is shared between instances and is therefore cleared before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "quarn/modules/import/ldrawcommands.h"
#include "quarn/modules/import/ldrawimporter.h"
#include "tests/quarn/modules/import/importfixture.h"

namespace quarn::import::test {

class LDrawCommandsTest : public ImportFixture
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the display and asset manager exist
        // whenever the library is cleared.
        ImportFixture::SetUp();
        LDrawImporter::clearLibrary();
    }
    void TearDown() override
    {
        LDrawImporter::clearLibrary();
        ImportFixture::TearDown();
    }

    // Parses the text as a file without a name. The commands belong to the returned LDrawFile, so
    // a test must keep it while it uses pointers into it.
    LDrawFile parse(const std::string& text)
    {
        std::istringstream in(text);
        LDrawFile file;
        m_importer.parseFile(in, file, std::string());
        return file;
    }
    std::string dump(const std::string& text)
    {
        std::ostringstream out;
        // The temporary file lives until the loop ends, because the range refers to a member of
        // it.
        for (const auto& command : parse(text).commands)
            command->dump(out);
        return out.str();
    }

    LDrawImporter m_importer;
};

TEST_F(LDrawCommandsTest, LinesBecomeCommandsOfTheirType)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> kinds;
    };
    // A 0 with nothing behind it leaves no command at all, while STEP becomes a plain meta
    // command. In the unknown type 7 line, parsing resumes at the 2, which makes the rest a line
    // command of colour 16.
    const Case cases[] = {
        {"0    \n", {}},
        {"0 STEP\n2 4 1 2 3 4 5 6\n", {"LDrawMetaCommand", "LDrawLineCommand"}},
        {"3 1 0 0 0 1 0 0 0 1 0\n4 1 0 0 0 1 0 0 1 1 0 0 1 0\n5 24 0 0 0 1 1 1 2 2 2 3 3 3\n",
         {"LDrawTriangleCommand", "LDrawQuadrilateralCommand", "LDrawOptionalLineCommand"}},
        // A line of unknown type gives up only its first word.
        {"7 2 16 1 2 3 4 5 6\n", {"LDrawLineCommand"}},
        {"0 Author: Someone\n0 // a note\n0 !COLOUR Red CODE 4 VALUE #FF0000 EDGE #333333\n",
         {"LDrawCommentMetaCommand", "LDrawCommentMetaCommand", "LDrawColorMetaCommand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LDrawFile file = parse(c.text);
        std::vector<std::string> kinds;
        for (const auto& command : file.commands) {
            const std::string name = typeid(*command).name();
            // Relies on the mangled names of GCC and Clang, where a class in a namespace reads
            // like N...16LDrawMetaCommandE. The cut starts at "LDraw", past the length digits, and
            // drops the closing E.
            kinds.push_back(name.substr(name.find("LDraw"), name.size() - name.find("LDraw") - 1));
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(LDrawCommandsTest, BackFaceCullingWordsMapToKeywords)
{
    struct Case
    {
        const char* text;
        const char* keyword;
        std::size_t commands;
    };
    // CERTIFY and CLIP without a direction mean counter-clockwise, and a bare CW or CCW counts as
    // CERTIFY. The first case also shows that the missing direction is not taken from the next
    // line, whose triangle remains a command. An unknown word keeps its command but has an empty
    // keyword.
    const Case cases[] = {
        {"0 BFC CERTIFY\n3 16 0 0 0 1 0 0 0 1 0\n", "CERTIFY_CCW", 2},
        {"0 BFC CERTIFY CW\n", "CERTIFY_CW", 1},
        {"0 BFC CW\n", "CERTIFY_CW", 1},
        {"0 BFC CCW\n", "CERTIFY_CCW", 1},
        {"0 BFC CLIP CW\n", "CLIP_CW", 1},
        {"0 BFC CLIP\n", "CLIP_CCW", 1},
        {"0 BFC NOCERTIFY\n", "NOCERTIFY", 1},
        {"0 BFC INVERTNEXT\n", "INVERTNEXT", 1},
        {"0 BFC SIDEWAYS\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LDrawFile file = parse(c.text);
        ASSERT_EQ(file.commands.size(), c.commands);
        auto* meta = dynamic_cast<LDrawMetaCommand*>(file.commands[0].get());
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(meta->getKeyword(), c.keyword);
        EXPECT_TRUE(meta->isExecutable());
    }
}

TEST_F(LDrawCommandsTest, PointsAndReferencesAreConvertedToTheEngineFrame)
{
    LDrawFile file = parse("3 2 1 2 3 4 5 6 7 8 9\n1 4 10 20 30 1 2 3 4 5 6 7 8 9 PARTS\\S\\3001S01.DAT\n");
    ASSERT_EQ(file.commands.size(), 2u);
    auto* triangle = dynamic_cast<LDrawTriangleCommand*>(file.commands[0].get());
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->color, 2);
    // x and y change sign and z stays, which is a half turn about z. Two flips together keep the
    // handedness, so the winding of a triangle is preserved.
    const float expected[3][3] = {{-1, -2, 3}, {-4, -5, 6}, {-7, -8, 9}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(triangle->vertices[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(triangle->vertices[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(triangle->vertices[i].z, expected[i][2]);
        EXPECT_FLOAT_EQ(triangle->vertices[i].w, 1.0f);
    }
    auto* reference = dynamic_cast<LDrawReferencedFileCommand*>(file.commands[1].get());
    ASSERT_NE(reference, nullptr);
    // The name is put in lower case and loses its leading PARTS directory, while the backslash
    // before the file name remains.
    EXPECT_EQ(reference->fileName, "s\\3001s01.dat");
    // Rows (a, b, -c, -x), (d, e, -f, -y), (-g, -h, i, z).
    const float rows[3][4] = {{1, 2, -3, -10}, {4, 5, -6, -20}, {-7, -8, 9, 30}};
    // The same half turn is applied on both sides of the matrix, so the entries linking z with x
    // or y change sign and the others do not: c = 3 becomes -3, i = 9 stays 9. The position 10,
    // 20, 30 turns like a point, into -10, -20, 30.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(reference->matrix(row, column), rows[row][column]) << row << "," << column;
}

TEST_F(LDrawCommandsTest, ColourDefinitionsReadTheirMaterial)
{
    struct Case
    {
        const char* extension;
        std::uint16_t alpha;
        std::uint16_t luminance;
        const char* material;
        const char* extra; // value, fraction, extra1, extra2
    };
    // Numbers outside 16 bits are clamped: 99999 gives 65535 and -3 gives 0. When several finish
    // words follow each other the last one counts, as in CHROME RUBBER or GLITTER SPECKLE.
    // VFRACTION and SIZE fill the two extra fields for glitter, MINSIZE and MAXSIZE for speckle.
    const Case cases[] = {
        {"", 255, 0, "NORMAL", nullptr},
        {" ALPHA 128 LUMINANCE 15", 128, 15, "NORMAL", nullptr},
        {" ALPHA 99999 LUMINANCE -3", 65535, 0, "NORMAL", nullptr},
        {" CHROME RUBBER", 255, 0, "RUBBER", nullptr},
        {" METAL", 255, 0, "METAL", nullptr},
        {" MATERIAL GLITTER VALUE #FFFFFF FRACTION 0.2 VFRACTION 0.5 SIZE 2", 255, 0, "GLITTER",
         "#FFFFFF 0.2 0.5 2"},
        {" MATERIAL GLITTER SPECKLE VALUE #898788 FRACTION 0.4 MINSIZE 1 MAXSIZE 3", 255, 0, "SPECKLE",
         "#898788 0.4 1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        LDrawFile file = parse(std::string("0 !COLOUR Light_Grey CODE 7 VALUE #9BA19D EDGE #333333") +
                               c.extension + "\n");
        ASSERT_EQ(file.commands.size(), 1u);
        auto* color = dynamic_cast<LDrawColorMetaCommand*>(file.commands[0].get());
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->getKeyword(), "!COLOUR");
        EXPECT_EQ(color->name, "Light_Grey");
        EXPECT_EQ(color->code, 7u);
        EXPECT_EQ(color->value, "#9BA19D");
        EXPECT_EQ(color->edge, "#333333");
        // The rest of the line is kept as written, with its leading blank, besides being split
        // into fields.
        EXPECT_EQ(color->extension, c.extension);
        EXPECT_EQ(color->alpha, c.alpha);
        EXPECT_EQ(color->luminance, c.luminance);
        EXPECT_EQ(color->material, c.material);
        // The extra parameters exist just for the two MATERIAL cases; a plain finish such as METAL
        // has none.
        ASSERT_EQ(color->extra.has_value(), c.extra != nullptr);
        if (c.extra) {
            std::ostringstream extra;
            extra << color->extra->value << " " << color->extra->fraction << " " << color->extra->extra1 << " "
                  << color->extra->extra2;
            EXPECT_EQ(extra.str(), c.extra);
        }
    }
}

TEST_F(LDrawCommandsTest, DumpsNameEveryField)
{
    // The dump shows converted coordinates, so 1, 2, 3 from the text is printed as -1, -2, 3.
    EXPECT_EQ(dump("2 24 1 2 3 4 5 6\n"), "LDrawLineCommand: \n"
                                          " ColorCode: 24\n"
                                          " vertex[0] = -1, -2, 3\n"
                                          " vertex[1] = -4, -5, 6\n"
                                          " executable: 1\n");
    // The word Name: itself is not part of the comment, and a comment is the one kind here that is
    // not executable.
    EXPECT_EQ(dump("0 Name: brick.dat\n"), "LDrawCommentMetaCommand: \n"
                                            " comment:  brick.dat\n"
                                            " MetaCommand: COMMENT\n"
                                            " executable: 0\n");
    // Two blanks follow "Extension:" because the stored text begins with one of its own. Luminance
    // appears as 0 although the line does not mention it.
    EXPECT_EQ(dump("0 !COLOUR Glitter CODE 114 VALUE #DF6695 EDGE #9A2A66 ALPHA 128 MATERIAL GLITTER VALUE "
                   "#923978 FRACTION 0.17 VFRACTION 0.2 SIZE 1\n"),
              "LDrawColorMetaCommand: \n"
              " Name: Glitter\n"
              " ColorCode: 114\n"
              " Value: #DF6695\n"
              " Edge: #9A2A66\n"
              " Alpha: 128\n"
              " Luminance: 0\n"
              " Extension:  ALPHA 128 MATERIAL GLITTER VALUE #923978 FRACTION 0.17 VFRACTION 0.2 SIZE 1\n"
              " Material: GLITTER\n"
              " ExtraParameter: \n"
              "  Value: #923978\n"
              "  Fraction: 0.17\n"
              "  Extra1: 0.2\n"
              "  Extra2: 1\n"
              " MetaCommand: !COLOUR\n"
              " executable: 1\n");
    const std::string reference = dump("1 16 0 0 0 1 0 0 0 1 0 0 0 1 stud.dat\n");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. With the next check it covers the text before and after the matrix, whose numbers are
    // not compared here.
    EXPECT_EQ(reference.rfind("LDrawReferencedFileCommand: \n transformationMatrix:\n[ ", 0), 0u);
    EXPECT_NE(reference.find("]\n Filename: stud.dat\n ColorCode: 16\n executable: 1\n"), std::string::npos);
}

} // namespace quarn::import::test
