/*
 * Feeds short LDraw texts to LDrawImporter and checks what comes out: positions, winding, one
 * sub-mesh per colour, materials, and how references to other files are followed. A test registers
 * the files its model names with addFile, then calls import(), which hands back the scene. faces()
 * and edges() pick the triangle mesh and the line mesh out of that scene, and facing() and
 * shaderOf() reduce them to values that can be compared. The importer's library is static and
 * outlives a single import, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/import/ldrawimporter.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/import/importfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::import::test {

using quarn::scene::Scene;
using quarn::scene::SceneRefPtr;

namespace {

// The expected colours are computed from these entries channel by channel. VALUE and EDGE differ
// in each entry, so a test can tell which of the two a mesh took.
const char* const CONFIG = "0 LDraw.org Configuration File\n"
                           "0 !COLOUR Black CODE 0 VALUE #05131D EDGE #595959\n"
                           "0 !COLOUR Red CODE 4 VALUE #C91A09 EDGE #333333\n"
                           "0 !COLOUR Trans_Clear CODE 47 VALUE #FCFCFC EDGE #C3C3C3 ALPHA 128\n"
                           "0 !COLOUR Glow CODE 21 VALUE #E0FFB0 EDGE #A4C374 LUMINANCE 15\n";

// A triangle facing +z once converted, in the given colour.
std::string triangle(int color) { return "3 " + std::to_string(color) + " 0 0 0 1 0 0 0 1 0\n"; }

// Writes a type 1 line: colour, position 0 0 0, nine matrix numbers row by row, then the file
// name. The default matrix is the identity, and the closing newline lets callers join lines with
// +.
std::string reference(int color, const std::string& name, const char* matrix = "1 0 0 0 1 0 0 0 1")
{
    return "1 " + std::to_string(color) + " 0 0 0 " + matrix + " " + name + "\n";
}

} // namespace

class LDrawImporterTest : public ImportFixture
{
protected:
    // Clearing first drops what an earlier test left in the static library. A colour configuration
    // left there would give materials to tests that expect a null one.
    void SetUp() override
    {
        ImportFixture::SetUp();
        LDrawImporter::clearLibrary();
    }
    void TearDown() override
    {
        LDrawImporter::clearLibrary();
        ImportFixture::TearDown();
    }

    // Each call uses a new importer and a new scene, so what passes from one call to the next goes
    // through the static library or the fixture's files. The scene is returned after a refused
    // import too, and an unexpected result is reported without stopping the test.
    SceneRefPtr import(const std::string& text, bool expected = true)
    {
        SceneRefPtr scene(new Scene);
        std::istringstream in(text);
        LDrawImporter importer;
        EXPECT_EQ(importer.importStream(in, *scene), expected);
        return scene;
    }
    // The triangles hang on the scene itself. The visual must not be null, and the cast throws
    // std::bad_cast if it is no Mesh.
    static quarn::objects::Mesh& faces(Scene& scene)
    {
        return dynamic_cast<quarn::objects::Mesh&>(*scene.getVisual());
    }
    // The lines are in the scene's last child, so the scene must have one; the tests that call
    // this put a type 2 line in their model.
    static quarn::objects::Mesh& edges(Scene& scene)
    {
        return dynamic_cast<quarn::objects::Mesh&>(*scene.getChildren().back()->getVisual());
    }
    // Per triangle: +1 when it faces +z (by its stored normal), -1 otherwise.
    static std::vector<int> facing(const quarn::objects::Mesh& mesh)
    {
        std::vector<int> result;
        const std::vector<float> normals = attribute(mesh, quarn::graphics::VertexFormat::SLOT_NORMAL, 3);
        // Three vertices of three floats make nine values per triangle, and i + 2 is the z of the
        // first vertex's normal. This relies on triangles not sharing vertices and being stored
        // one after the other.
        for (std::size_t i = 0; i + 8 < normals.size(); i += 9)
            result.push_back(normals[i + 2] > 0 ? 1 : -1);
        return result;
    }
    static const quarn::graphics::Shader* shaderOf(const quarn::objects::Mesh& mesh, std::size_t subMesh)
    {
        // Gives null when the sub-mesh has no material or one that is no Shader. A sub-mesh number
        // out of range throws from at().
        return dynamic_cast<const quarn::graphics::Shader*>(mesh.getSubMeshes().at(subMesh)->getMaterial());
    }
};

TEST_F(LDrawImporterTest, StreamsNotStartingWithADigitAreRefused)
{
    // The literal with the byte order mark is in two pieces because a hex escape takes in all hex
    // digits that follow: joined, the 0 of the model line would become part of \xBF.
    for (const std::string& text : {std::string(" 3 16 0 0 0 1 0 0 0 1 0\n"), std::string("x\n"),
                                    std::string("\xEF\xBB\xBF" "0 model\n"), std::string()}) {
        SceneRefPtr scene = import(text, false);
        EXPECT_EQ(scene->getVisual(), nullptr);
    }
}

TEST_F(LDrawImporterTest, VerticesAreScaledByAQuarter)
{
    SceneRefPtr scene = import("0 BFC CERTIFY CCW\n3 4 4 8 12 0 0 0 8 0 0\n");
    // Besides the scale, x and y change sign while z stays: (4, 8, 12) becomes (-1, -2, 3). That
    // is a half turn about z, not a mirroring, so the vertices keep their order.
    EXPECT_EQ(positions(faces(*scene)), (std::vector<float>{-1, -2, 3, 0, 0, 0, -2, 0, 0}));
}

TEST_F(LDrawImporterTest, ReferencesPlaceTheirFileByTheirMatrix)
{
    addFile("part.dat", "0 BFC CERTIFY CCW\n3 16 4 0 0 0 4 0 0 0 4\n");
    // Turned a quarter about the file's y axis, then moved by (8, 12, 16).
    SceneRefPtr scene = import("0 BFC CERTIFY CCW\n1 16 8 12 16 0 0 1 0 1 0 -1 0 0 part.dat\n");
    // The matrix maps (x, y, z) to (z + 8, y + 12, -x + 16). The first vertex (4, 0, 0) becomes
    // (8, 12, 12) in file units, and the quarter scale with its sign changes then gives (-2, -3,
    // 3).
    EXPECT_EQ(positions(faces(*scene)), (std::vector<float>{-2, -3, 3, -2, -4, 4, -3, -3, 4}));
}

TEST_F(LDrawImporterTest, ColourSixteenTakesTheColourOfTheReference)
{
    addFile("ldconfig.ldr", CONFIG);
    addFile("plate.dat", triangle(16));
    SceneRefPtr scene = import(reference(4, "plate.dat") + triangle(16));
    quarn::objects::Mesh& mesh = faces(*scene);
    ASSERT_EQ(mesh.getSubMeshes().size(), 2u);
    // Ascending codes: the top level's 16 is black (0), the reference red (4).
    const auto* black = shaderOf(mesh, 0);
    const auto* red = shaderOf(mesh, 1);
    ASSERT_NE(black, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->getMaterialState()->getDiffuse().r, 0.85f * 0xC9 / 255.0f);
    EXPECT_FLOAT_EQ(red->getMaterialState()->getAmbient().g, 0.35f * 0x1A / 255.0f);
    EXPECT_FLOAT_EQ(black->getMaterialState()->getDiffuse().b, 0.85f * 0x1D / 255.0f);
    // Uncertified: both sides of each triangle.
    EXPECT_EQ(indices(*mesh.getSubMeshes()[0]), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(indices(*mesh.getSubMeshes()[1]), (std::vector<std::uint32_t>{6, 7, 8, 9, 10, 11}));
}

TEST_F(LDrawImporterTest, TransparentAndGlowingColoursGetTheirStates)
{
    addFile("ldconfig.ldr", CONFIG);
    SceneRefPtr scene = import(triangle(21) + triangle(47) + "2 47 0 0 0 1 1 1\n");
    quarn::objects::Mesh& mesh = faces(*scene);
    const auto* glow = shaderOf(mesh, 0);
    const auto* clear = shaderOf(mesh, 1);
    // The green of #E0FFB0 is FF, so the emission carries the whole channel: neither the diffuse
    // factor 0.85 nor the LUMINANCE of 15 scales it.
    EXPECT_FLOAT_EQ(glow->getMaterialState()->getEmission().g, 1.0f);
    EXPECT_EQ(glow->getAlphaBlendState(), nullptr);
    ASSERT_NE(clear->getAlphaBlendState(), nullptr);
    EXPECT_TRUE(clear->getAlphaBlendState()->isEnabled());
    EXPECT_FLOAT_EQ(clear->getMaterialState()->getDiffuse().a, 128 / 255.0f);
    const auto* edge = shaderOf(edges(*scene), 0);
    ASSERT_NE(edge->getFillState(), nullptr);
    EXPECT_FLOAT_EQ(edge->getFillState()->getLineWidth(), 2.0f);
}

TEST_F(LDrawImporterTest, WindingFollowsCertificationInversionAndMirroring)
{
    addFile("ccw.dat", "0 BFC CERTIFY CCW\n" + triangle(16));
    addFile("cw.dat", "0 BFC CERTIFY CW\n" + triangle(16));
    addFile("plain.dat", triangle(16));
    struct Case
    {
        const char* what;
        std::string model;
        std::vector<int> facing;
    };
    // Negates x, which turns the winding of a triangle around but leaves the side it should face,
    // +z, as it was.
    const char* mirror = "-1 0 0 0 1 0 0 0 1";
    // A face gets a single side when its own file and the file that references it are both
    // certified; otherwise both sides are made, +z first. INVERTNEXT applies to the one reference
    // after it, as the pair {-1, 1} shows. A mirrored part still faces +z, so the importer has to
    // make up for the reversed winding, and inversion is applied on top of that.
    const Case cases[] = {
        {"certified CCW", "0 BFC CERTIFY CCW\n" + triangle(1), {1}},
        {"certified CW", "0 BFC CERTIFY CW\n" + triangle(1), {-1}},
        {"uncertified", triangle(1), {1, -1}},
        {"CCW part", "0 BFC CERTIFY CCW\n" + reference(1, "ccw.dat"), {1}},
        {"CW part", "0 BFC CERTIFY CCW\n" + reference(1, "cw.dat"), {-1}},
        {"part under an uncertified file", reference(1, "ccw.dat"), {1, -1}},
        {"uncertified part", "0 BFC CERTIFY CCW\n" + reference(1, "plain.dat"), {1, -1}},
        {"inverted part, then a plain one",
         "0 BFC CERTIFY CCW\n0 BFC INVERTNEXT\n" + reference(1, "ccw.dat") + reference(1, "ccw.dat"), {-1, 1}},
        {"mirrored part", "0 BFC CERTIFY CCW\n" + reference(1, "ccw.dat", mirror), {1}},
        {"mirrored and inverted part", "0 BFC CERTIFY CCW\n0 BFC INVERTNEXT\n" + reference(1, "ccw.dat", mirror),
         {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneRefPtr scene = import(c.model);
        EXPECT_EQ(facing(faces(*scene)), c.facing);
    }
}

TEST_F(LDrawImporterTest, ZeroAreaFacesAddNothing)
{
    // The triangle's points lie on one line, and so do the four of the quadrilateral. Both are
    // dropped without failing the import, which leaves the two sides of the last triangle.
    SceneRefPtr scene = import("3 1 0 0 0 1 1 1 2 2 2\n4 1 0 0 0 1 0 0 2 0 0 3 0 0\n" + triangle(1));
    EXPECT_EQ(facing(faces(*scene)), (std::vector<int>{1, -1}));
}

TEST_F(LDrawImporterTest, CrossedQuadrilateralsAreRepaired)
{
    // Written in the order (0,0) (1,1) (1,0) (0,1): the diagonal comes second.
    SceneRefPtr scene = import("0 BFC CERTIFY CCW\n4 1 0 0 0 1 1 0 1 0 0 0 1 0\n");
    const std::vector<float> p = positions(faces(*scene));
    // Two one-sided triangles of nine floats each. The loop below reads all 18, so a different
    // size has to end the test here.
    ASSERT_EQ(p.size(), 18u);
    // Two triangles that share the diagonal and cover the square once.
    float area = 0;
    for (int t = 0; t < 2; ++t) {
        const float* a = &p[t * 9];
        // Half the z of the cross product of two sides; the absolute value makes the sum
        // independent of the facing. The unit square shrinks to sides of 0.25, hence 0.25 * 0.25 =
        // 0.0625.
        area += 0.5f * std::abs((a[3] - a[0]) * (a[7] - a[1]) - (a[4] - a[1]) * (a[6] - a[0]));
    }
    EXPECT_FLOAT_EQ(area, 0.0625f);
}

TEST_F(LDrawImporterTest, EdgeColoursGetOneSubMeshEach)
{
    addFile("ldconfig.ldr", CONFIG);
    // The codes come as 4, 0, 4. Sub-meshes follow ascending codes, so the middle line gets
    // vertices 0 and 1, and the two lines of code 4 are gathered behind it as 2 to 5.
    SceneRefPtr scene = import("2 4 0 0 0 1 0 0\n2 0 0 0 0 0 1 0\n2 4 0 0 0 0 0 1\n");
    quarn::objects::Mesh& mesh = edges(*scene);
    ASSERT_EQ(mesh.getSubMeshes().size(), 2u);
    EXPECT_EQ(indices(*mesh.getSubMeshes()[0]), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(indices(*mesh.getSubMeshes()[1]), (std::vector<std::uint32_t>{2, 3, 4, 5}));
    EXPECT_EQ(mesh.getSubMeshes()[1]->getIndexBuffer()->getPrimitiveType(),
              quarn::graphics::IndexBuffer::LINE_LIST);
    // Lines take the EDGE colour #333333 of code 4, not its VALUE, whose red is C9.
    EXPECT_FLOAT_EQ(shaderOf(mesh, 1)->getMaterialState()->getDiffuse().r, 0.85f * 0x33 / 255.0f);
    EXPECT_EQ(positions(mesh).size(), 18u);
}

TEST_F(LDrawImporterTest, AModelsColoursStayWithItsImportAndTheConfigurationWins)
{
    addFile("ldconfig.ldr", CONFIG);
    SceneRefPtr first = import("0 !COLOUR NotRed CODE 4 VALUE #00FF00 EDGE #000000\n"
                               "0 !COLOUR Mine CODE 99 VALUE #0000FF EDGE #000000\n" +
                               triangle(4) + triangle(99));
    // Had the model's own entry for code 4 won, red would be 0, from #00FF00. Code 99 is absent
    // from the configuration, so there the model's entry counts.
    EXPECT_FLOAT_EQ(shaderOf(faces(*first), 0)->getMaterialState()->getDiffuse().r, 0.85f * 0xC9 / 255.0f);
    ASSERT_NE(shaderOf(faces(*first), 1), nullptr);
    EXPECT_FLOAT_EQ(shaderOf(faces(*first), 1)->getMaterialState()->getDiffuse().b, 0.85f);

    SceneRefPtr second = import(triangle(99));
    // Code 99 was defined by the first model, not by the library, so it is unknown here. An
    // unknown colour still imports, with a null material.
    EXPECT_EQ(faces(*second).getSubMeshes()[0]->getMaterial(), nullptr);
}

TEST_F(LDrawImporterTest, AMissingConfigurationIsLookedForAgainByTheNextImport)
{
    SceneRefPtr before = import(triangle(4));
    EXPECT_EQ(faces(*before).getSubMeshes()[0]->getMaterial(), nullptr);
    // No clearLibrary() comes between the two imports: a failed search must not be remembered as
    // an answer, or the second import would find no colours either.
    addFile("ldconfig.ldr", CONFIG);
    SceneRefPtr after = import(triangle(4));
    EXPECT_NE(faces(*after).getSubMeshes()[0]->getMaterial(), nullptr);
}

TEST_F(LDrawImporterTest, FileSectionsServeTheirDocumentOnly)
{
    const std::string document = "0 FILE main.ldr\n" + reference(1, "wing.ldr") +
                                 "0 FILE wing.ldr\n" + triangle(16) + triangle(16) +
                                 "0 FILE tail.ldr\n" + triangle(16);
    SceneRefPtr scene = import(document);
    // The first section is the model. It places wing.ldr, whose two uncertified triangles give
    // four sides; tail.ldr is named by no reference and adds nothing.
    EXPECT_EQ(facing(faces(*scene)).size(), 4u);
    // The sections of the earlier document are gone, so wing.ldr cannot be found. The reference is
    // passed over, the import still succeeds, and the two sides of triangle(2) remain.
    SceneRefPtr other = import(reference(1, "wing.ldr") + triangle(2));
    EXPECT_EQ(facing(faces(*other)).size(), 2u);
}

TEST_F(LDrawImporterTest, CyclicReferencesAreSkippedWithAWarning)
{
    addFile("self.dat", reference(16, "self.dat") + triangle(16));
    addFile("ping.dat", reference(16, "pong.dat") + triangle(16));
    addFile("pong.dat", reference(16, "ping.dat") + triangle(16));
    quarn::test::LogCapture log;
    // A cycle does not fail the import. The reference that would reopen a file still being read is
    // skipped, and the rest of that file is kept.
    SceneRefPtr scene = import(reference(1, "self.dat") + reference(1, "ping.dat"));
    EXPECT_TRUE(log.contains("references itself"));
    // self once, ping and pong once each: two sides apiece.
    EXPECT_EQ(facing(faces(*scene)).size(), 6u);
    // Sections of a document can name each other too.
    SceneRefPtr sections = import("0 FILE a.ldr\n" + reference(1, "b.ldr") + "0 FILE b.ldr\n" +
                                  reference(1, "b.ldr") + triangle(16));
    // a.ldr places b.ldr, whose reference to itself is dropped, leaving its one triangle with two
    // sides.
    EXPECT_EQ(facing(faces(*sections)).size(), 2u);
}

TEST_F(LDrawImporterTest, ModelsThatExpandWithoutBoundFailWithAWarning)
{
    // Each level places the one below eight times: 8^8 triangles.
    addFile("level0.dat", triangle(16));
    // No file leads back to itself, so the check for cycles does not end this. Nine tiny files are
    // enough to ask for 16,777,216 triangles, which takes a limit on the expansion itself.
    for (int level = 1; level <= 8; ++level) {
        std::string text;
        for (int copy = 0; copy < 8; ++copy)
            text += reference(16, "level" + std::to_string(level - 1) + ".dat");
        addFile("level" + std::to_string(level) + ".dat", text);
    }
    quarn::test::LogCapture log;
    SceneRefPtr scene = import(reference(1, "level8.dat"), false);
    EXPECT_TRUE(log.contains("LDrawImporter Error: "));
}

} // namespace quarn::import::test
