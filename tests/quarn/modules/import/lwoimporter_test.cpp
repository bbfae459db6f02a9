/*
 * Builds LightWave objects in memory, reads them with LWOImporter, and checks the mesh or the way
 * the import fails. The helpers below make the bodies of single chunks, IffBytes joins them in the
 * order the test calls chunk(), and IffBytes::form wraps them as an LWO2 or LWOB file. Chunk order
 * is part of what is tested, since a texture map needs the points before it. The importer is a
 * member of the fixture, so a test can still ask it for clip names after import() returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/modules/import/lwoimporter.h"
#include "quarn/objects/mesh.h"
#include "tests/quarn/modules/import/importfixture.h"
#include "tests/quarn/modules/import/lwowriter.h"
#include "tests/support/logcapture.h"

namespace quarn::import::test {

using quarn::objects::Mesh;
using quarn::objects::MeshRefPtr;

namespace {

// Three floats make a point of 12 bytes. No count is written, so the reader has to take it from
// the chunk size.
IffBytes points(std::initializer_list<float> xyz)
{
    IffBytes body;
    for (float value : xyz)
        body.f32(value);
    return body;
}

// LWO2 polygons of a type, each a list of point indices.
IffBytes faces(std::initializer_list<std::vector<std::uint32_t>> polygons, const char* type = "FACE")
{
    IffBytes body;
    body.tag(type);
    for (const auto& polygon : polygons) {
        // Each polygon is its point count in two bytes, then its indices, so a triangle with small
        // indices takes 2 + 3 * 2 = 8 bytes.
        body.u16(unsigned(polygon.size()));
        for (std::uint32_t index : polygon)
            body.vx(index);
    }
    return body;
}

// A name's place in the list is the tag number that surfaceTags() refers to. str() ends each name
// with a zero byte and pads it to even length: "Rock" takes six bytes.
IffBytes tags(std::initializer_list<const char*> names)
{
    IffBytes body;
    for (const char* name : names)
        body.str(name);
    return body;
}

// Each pair is a polygon's position in the POLS chunk and a tag's position in the TAGS chunk, both
// counted from zero. Polygons left out stay untagged.
IffBytes surfaceTags(std::initializer_list<std::pair<std::uint32_t, unsigned>> pairs)
{
    IffBytes body;
    body.tag("SURF");
    for (const auto& [polygon, tag] : pairs)
        body.vx(polygon).u16(tag);
    return body;
}

// Five points: a unit square in z = 0 and one more point.
IffBytes squarePoints() { return points({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 2, 2}); }

} // namespace

class LWOImporterTest : public ImportFixture
{
protected:
    // An exception from the importer passes through to the caller, in which case the expected
    // result is never compared.
    MeshRefPtr import(const std::string& bytes, bool expected = true)
    {
        MeshRefPtr mesh(new Mesh);
        std::istringstream in(bytes);
        EXPECT_EQ(m_importer.importStream(in, *mesh), expected);
        return mesh;
    }

    // GoogleTest makes a new fixture for each test, so this starts fresh there. Within
    // MalformedObjectsThrow it is used again after each exception, so a failed import must leave
    // it fit for the next.
    LWOImporter m_importer;
};

TEST_F(LWOImporterTest, PointsAreMirroredInZAndPolygonsFanIntoTheExtraSubMeshWithoutTags)
{
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Stone"}))
        .chunk("PNTS", points({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1}))
        .chunk("POLS", faces({{0, 1, 2, 3}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));

    EXPECT_EQ(positions(*mesh), (std::vector<float>{1, 2, -3, 4, 5, -6, 7, 8, -9, 1, 1, -1}));
    // The surface no polygon uses has no sub-mesh.
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    EXPECT_EQ(mesh->getSubMeshes()[0]->getMaterial()->getName(), "");
    // (a, b, c, d) fans into (c, b, a) and (d, c, a).
    EXPECT_EQ(indices(*mesh->getSubMeshes()[0]), (std::vector<std::uint32_t>{2, 1, 0, 3, 2, 0}));
    EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType(),
              quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    // Four points fit two-byte indices; LargeObjectsKeepFourByteIndices covers the other size.
    EXPECT_EQ(mesh->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 2u);
}

// Surfaces listed but used by no polygon were drawn as every point in turn.
TEST_F(LWOImporterTest, UnusedSurfacesMakeNoSubMeshAndAddNoTriangles)
{
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Unused", "Rock", "Spare"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", faces({{0, 1, 2}, {0, 2, 3}}))
        .chunk("PTAG", surfaceTags({{0, 1}, {1, 1}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    // Rock is tag 1 but sub-mesh 0: once unused surfaces are left out, a sub-mesh's position no
    // longer equals its tag number.
    EXPECT_EQ(mesh->getSubMeshes()[0]->getMaterial()->getName(), "Rock");
    EXPECT_EQ(mesh->triangles(false).size(), 2u);
}

// Subdivision patches are read by their cages, like faces; tags name them.
TEST_F(LWOImporterTest, SubdivisionPatchesAreReadAsFaces)
{
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Skin"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", faces({{0, 1, 2, 3}, {1, 2, 4}}, "PTCH"))
        .chunk("PTAG", surfaceTags({{0, 0}, {1, 0}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    // The square fans into two triangles, and the patch (1, 2, 4) follows, reversed like the
    // others, as (4, 2, 1). All share the tag Skin and so one sub-mesh.
    EXPECT_EQ(indices(*mesh->getSubMeshes()[0]), (std::vector<std::uint32_t>{2, 1, 0, 3, 2, 0, 4, 2, 1}));
}

TEST_F(LWOImporterTest, PolygonTagsSortPolygonsIntoTheirSurfacesAndUntaggedOnesIntoTheExtraSubMesh)
{
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Moss", "Rock"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", faces({{0, 1, 2}, {0, 2, 3}, {1, 2, 4}, {2, 3, 4}}))
        .chunk("PTAG", surfaceTags({{0, 1}, {1, 0}, {3, 1}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));

    const auto& subMeshes = mesh->getSubMeshes();
    ASSERT_EQ(subMeshes.size(), 3u);
    EXPECT_EQ(subMeshes[0]->getMaterial()->getName(), "Moss");
    EXPECT_EQ(subMeshes[1]->getMaterial()->getName(), "Rock");
    EXPECT_EQ(indices(*subMeshes[0]), (std::vector<std::uint32_t>{3, 2, 0}));
    // Polygons 0 and 3 both carry tag 1. They keep their file order inside the sub-mesh: (0, 1, 2)
    // gives 2, 1, 0 and (2, 3, 4) gives 4, 3, 2.
    EXPECT_EQ(indices(*subMeshes[1]), (std::vector<std::uint32_t>{2, 1, 0, 4, 3, 2}));
    EXPECT_EQ(indices(*subMeshes[2]), (std::vector<std::uint32_t>{4, 2, 1}));
}

TEST_F(LWOImporterTest, NormalsAreRecomputedFromTheFannedFaces)
{
    IffBytes chunks;
    chunks.chunk("PNTS", squarePoints()).chunk("POLS", faces({{0, 1, 2, 3}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    const std::vector<float> normals = attribute(*mesh, quarn::graphics::VertexFormat::SLOT_NORMAL, 3);
    ASSERT_EQ(normals.size(), 15u);
    // The fifth point belongs to no polygon, so its normal is left out. The square lies in z = 0,
    // so its normals run along z; the absolute value leaves open which way.
    for (int vertex = 0; vertex < 4; ++vertex) {
        EXPECT_FLOAT_EQ(normals[vertex * 3 + 0], 0.0f);
        EXPECT_FLOAT_EQ(normals[vertex * 3 + 1], 0.0f);
        EXPECT_FLOAT_EQ(std::abs(normals[vertex * 3 + 2]), 1.0f);
    }
}

TEST_F(LWOImporterTest, SurfacesSetTheMaterialOfTheirTag)
{
    IffBytes lwo2Surface;
    // An LWO2 surface opens with two strings, its own name and that of a source surface, here
    // empty. The XXXX sub-chunk stands for a kind the importer doesn't know: it must be skipped by
    // its size without failing the import.
    lwo2Surface.str("Rock").str("")
        .sub("COLR", IffBytes().f32(0.5f).f32(1.0f).f32(0.25f).vx(0))
        .sub("DIFF", IffBytes().f32(0.5f).vx(0))
        .sub("SPEC", IffBytes().f32(0.25f).vx(0))
        .sub("XXXX", IffBytes().u32(7));
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Rock"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", faces({{0, 1, 2}}))
        .chunk("PTAG", surfaceTags({{0, 0}}))
        .chunk("SURF", lwo2Surface);
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(mesh->getSubMeshes()[0]->getMaterial());
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->getMaterialState(), nullptr);
    const auto& diffuse = shader->getMaterialState()->getDiffuse();
    // The diffuse colour is COLR times DIFF: 0.5 * 0.5 = 0.25, 1.0 * 0.5 = 0.5 and 0.25 * 0.5 =
    // 0.125. Alpha is not scaled.
    EXPECT_FLOAT_EQ(diffuse.r, 0.25f);
    EXPECT_FLOAT_EQ(diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(diffuse.b, 0.125f);
    EXPECT_FLOAT_EQ(diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(shader->getMaterialState()->getSpecular().g, 0.25f);
    ASSERT_NE(shader->getCullState(), nullptr);
    // This surface names no sides and ends up with culling off, whereas the LWOB surface in the
    // next test gets no cull state at all.
    EXPECT_EQ(shader->getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
}

TEST_F(LWOImporterTest, FirstGenerationObjectsNumberSurfacesFromOneAndUseByteColours)
{
    // LWOB polygons have no type tag in front, and each one ends with its surface number, so no
    // PTAG chunk is needed.
    IffBytes polygons;
    polygons.u16(3).u16(0).u16(1).u16(2).u16(2); // surface 2
    polygons.u16(3).u16(0).u16(2).u16(3).u16(0); // no surface: the first
    IffBytes surface;
    // Here the surface has a single name, colours are bytes, and DIFF is a whole number where 256
    // means 1.0, so 128 is a half.
    surface.str("Sand").sub("COLR", IffBytes().u8(255).u8(0).u8(51).u8(0)).sub("DIFF", IffBytes().u16(128));
    IffBytes chunks;
    chunks.chunk("SRFS", tags({"Moss", "Sand"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", polygons)
        .chunk("SURF", surface);
    MeshRefPtr mesh = import(IffBytes::form("LWOB", chunks));

    const auto& subMeshes = mesh->getSubMeshes();
    ASSERT_EQ(subMeshes.size(), 2u);
    EXPECT_EQ(indices(*subMeshes[0]), (std::vector<std::uint32_t>{3, 2, 0}));
    EXPECT_EQ(indices(*subMeshes[1]), (std::vector<std::uint32_t>{2, 1, 0}));
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(subMeshes[1]->getMaterial());
    const auto& diffuse = shader->getMaterialState()->getDiffuse();
    EXPECT_FLOAT_EQ(diffuse.r, 0.5f);
    // Blue is 51 / 255 = 0.2, halved by DIFF to 0.1.
    EXPECT_FLOAT_EQ(diffuse.b, 0.1f);
    EXPECT_EQ(shader->getCullState(), nullptr);
}

TEST_F(LWOImporterTest, TextureMapSetsCoordinatesOfItsPointsOnly)
{
    IffBytes map;
    // A map has its type, the number of values per point, a name, and then entries of a point
    // index with its values. The single entry is for point 1; points 0 and 2 keep (0, 0).
    map.tag("TXUV").u16(2).str("uv").vx(1).f32(0.25f).f32(0.75f);
    IffBytes chunks;
    chunks.chunk("PNTS", points({0, 0, 0, 1, 0, 0, 0, 1, 0})).chunk("VMAP", map);
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    EXPECT_EQ(attribute(*mesh, quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0, 2),
              (std::vector<float>{0, 0, 0.25f, 0.75f, 0, 0}));
}

TEST_F(LWOImporterTest, TextureMapBeforeThePointsIsIgnoredWithAWarning)
{
    IffBytes map;
    map.tag("TXUV").u16(2).str("uv").vx(0).f32(0.25f).f32(0.75f);
    IffBytes chunks;
    // The map comes first here, when there is no point yet to take its values. The entry is
    // dropped, so point 0 keeps (0, 0), and the import still succeeds.
    chunks.chunk("VMAP", map).chunk("PNTS", points({0, 0, 0}));
    quarn::test::LogCapture log;
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    EXPECT_TRUE(log.contains("texture map before the points"));
    EXPECT_EQ(attribute(*mesh, quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0, 2),
              (std::vector<float>{0, 0}));
}

TEST_F(LWOImporterTest, ClipNamesKeepTheirLastSlashPartButBackslashPathsWhole)
{
    IffBytes first;
    first.u32(1).sub("STIL", IffBytes().str("textures/stone/granite.png"));
    IffBytes second;
    // The clip's first sub-chunk is not a still image, so the importer has to go on to the STIL
    // that follows.
    second.u32(2).sub("XREF", IffBytes().u32(0)).sub("STIL", IffBytes().str("textures\\moss.png"));
    IffBytes chunks;
    chunks.chunk("CLIP", first).chunk("CLIP", second);
    import(IffBytes::form("LWO2", chunks));
    EXPECT_EQ(m_importer.getClipName(1), "granite.png");
    EXPECT_EQ(m_importer.getClipName(2), "textures\\moss.png");
    // Number 3 was never defined; asking for it gives an empty name, not an error.
    EXPECT_EQ(m_importer.getClipName(3), "");
}

TEST_F(LWOImporterTest, ImageBlocksTextureTheSurfaceWithTheirClip)
{
    // A one-pixel BMP, served under the last part of the clip's path.
    std::string bmp = "BM";
    // These values go out least significant byte first, the reverse of IffBytes, so the bytes are
    // built by hand.
    for (std::uint32_t value : {58u, 0u, 54u, 40u, 1u, 1u})
        for (int byte = 0; byte < 4; ++byte)
            bmp += char((value >> (8 * byte)) & 0xFF);
    // The explicit lengths are needed because the literals contain zero bytes, at which a plain
    // conversion to std::string would stop. The pieces add up to 2 + 24 + 4 + 24 + 4 = 58 bytes,
    // the first value written above.
    bmp += std::string("\1\0\x18\0", 4) + std::string(24, '\0') + std::string("\x10\x20\x30\0", 4);
    addFile("rock.bmp", bmp);

    IffBytes block;
    // IMAG refers to the clip by its number, 1, which must match the number that opens the CLIP
    // chunk below.
    block.sub("IMAP", IffBytes().str("")).sub("TMAP", IffBytes().u32(0)).sub("IMAG", IffBytes().vx(1));
    IffBytes surface;
    surface.str("Rock").str("").sub("BLOK", block);
    IffBytes chunks;
    chunks.chunk("TAGS", tags({"Rock"}))
        .chunk("PNTS", squarePoints())
        .chunk("POLS", faces({{0, 1, 2}}))
        .chunk("PTAG", surfaceTags({{0, 0}}))
        .chunk("CLIP", IffBytes().u32(1).sub("STIL", IffBytes().str("maps/rock.bmp")))
        .chunk("SURF", surface);
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    ASSERT_EQ(mesh->getSubMeshes().size(), 1u);
    auto* shader = dynamic_cast<quarn::graphics::Shader*>(mesh->getSubMeshes()[0]->getMaterial());
    ASSERT_NE(shader->getTextureState(), nullptr);
    EXPECT_NE(shader->getTextureState()->textureUnit(0).getTexture().get(), nullptr);
}

TEST_F(LWOImporterTest, LargeObjectsKeepFourByteIndices)
{
    // More points than the 65,536 that two-byte indices can reach.
    const std::uint32_t count = 70000;
    IffBytes many;
    for (std::uint32_t i = 0; i < count; ++i)
        many.f32(float(i)).f32(0).f32(0);
    IffBytes chunks;
    // In the file, 65300 and 69999 are at or above 0xFF00 (65280) and take the four-byte form with
    // the marker, while 0 takes two bytes. One polygon thus mixes both widths.
    chunks.chunk("PNTS", many).chunk("POLS", faces({{0, 65300, 69999}}));
    MeshRefPtr mesh = import(IffBytes::form("LWO2", chunks));
    const auto& subMesh = *mesh->getSubMeshes().back();
    EXPECT_EQ(subMesh.getIndexBuffer()->getElementSize(), 4u);
    EXPECT_EQ(indices(subMesh), (std::vector<std::uint32_t>{69999, 65300, 0}));
}

TEST_F(LWOImporterTest, OtherFilesAreRefused)
{
    // These are another container, an IFF file of another type, and a bare tag without a FORM
    // header. All three are refused with false rather than an exception. The length 12 keeps the
    // zero bytes of the first string.
    for (const std::string& bytes :
         {std::string("RIFF\0\0\0\4WAVE", 12), IffBytes::form("ILBM", IffBytes()), std::string("LWO2")}) {
        MeshRefPtr mesh(new Mesh);
        std::istringstream in(bytes);
        EXPECT_FALSE(m_importer.importStream(in, *mesh));
    }
}

TEST_F(LWOImporterTest, MalformedObjectsThrow)
{
    // Pairs a broken set of chunks with the exception it must cause. Bytes that can be read but
    // contradict each other give ContentException; running out of bytes gives IOException.
    struct Case
    {
        const char* what;
        IffBytes chunks;
        std::function<void(const std::string&)> check;
    };
    auto throwsContent = [this](const std::string& bytes) {
        EXPECT_THROW(import(bytes, false), quarn::io::ContentException);
    };
    auto throwsIO = [this](const std::string& bytes) { EXPECT_THROW(import(bytes, false), quarn::io::IOException); };
    IffBytes cut;
    cut.chunk("PNTS", squarePoints());
    std::vector<Case> cases;
    cases.push_back({"two-point polygon", IffBytes().chunk("PNTS", squarePoints()).chunk("POLS", faces({{0, 1}})),
                     throwsContent});
    cases.push_back({"tag of a missing polygon",
                     IffBytes().chunk("PNTS", squarePoints()).chunk("POLS", faces({{0, 1, 2}}))
                         .chunk("TAGS", tags({"A"})).chunk("PTAG", surfaceTags({{1, 0}})),
                     throwsContent});
    cases.push_back({"surface without tag", IffBytes().chunk("SURF", IffBytes().str("Ghost").str("")),
                     throwsContent});
    // squarePoints() has five points, so 5 is the first index that is too large.
    cases.push_back({"point index past the points",
                     IffBytes().chunk("PNTS", squarePoints()).chunk("POLS", faces({{0, 1, 5}})), throwsContent});
    cases.push_back({"texture map past the points",
                     IffBytes().chunk("PNTS", squarePoints())
                         .chunk("VMAP", IffBytes().tag("TXUV").u16(2).str("uv").vx(9).f32(0).f32(0)),
                     throwsContent});
    // The body stops after the polygon index, so reading the tag number would run past the end of
    // the chunk.
    cases.push_back({"value past the chunk", IffBytes().chunk("PTAG", IffBytes().tag("SURF").u16(0)), throwsIO});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(IffBytes::form("LWO2", c.chunks));
    }
    // A file cut short inside a chunk.
    std::string bytes = IffBytes::form("LWO2", cut);
    // The whole file is 12 + 8 + 60 = 80 bytes. Without the last 10, the PNTS header still
    // promises 60 bytes but 50 are left, so the fifth point cannot be read.
    EXPECT_THROW(import(bytes.substr(0, bytes.size() - 10), false), quarn::io::IOException);
}

} // namespace quarn::import::test
