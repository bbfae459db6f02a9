/*
 * Checks how SkyBox mirrors and textures the faces of a box and how Quad builds its mesh from four
 * corners. The sky box tests tell images apart by their red: the fixture writes six files of one
 * colour each, and a second helper reads the red back from the material of a face's sub-mesh. The
 * quad tests set corners or texture coordinates and read the vertices back. Wherever vertex
 * attributes are read, updateMeshIfDirty has run first, because the setters only mark the mesh as
 * dirty.
 */
#include "quarn/visuals/skybox.h"

#include <cmath>
#include <set>

#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/ioexception.h"
#include "quarn/visuals/quad.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/quarn/visuals/visualsfixture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::visuals::test {
namespace {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;
using quarn::objects::Box;

class SkyBoxTest : public VisualsFixture
{
protected:
    // Six one-colour images; image k has red = 10 k.
    std::vector<std::string> writeFaces()
    {
        const std::filesystem::path directory = quarn::test::freshScratchDirectory("skybox");
        std::vector<std::string> names;
        for (int k = 0; k < 6; ++k)
            names.push_back(quarn::graphics::test::writeColorTGA(directory / ("face" + std::to_string(k) + ".tga"), 2, 2,
                                                                  std::uint8_t(10 * k), 0, 0));
        // The position in the list is the k of the image, so names[3] is the file whose red is 30.
        return names;
    }
    // The red of the image on a sub-mesh's material.
    static int redOf(quarn::objects::SubMesh* subMesh)
    {
        // The cast gives null both for a missing material and for one that is not a Shader, so
        // either case ends in -1.
        auto* shader = dynamic_cast<quarn::graphics::Shader*>(subMesh->getMaterial());
        if (!shader)
            return -1;
        const quarn::graphics::TextureRefPtr& texture = shader->getOrCreateTextureState()->textureUnit(0).getTexture();
        // The lowest byte holds the red of these images. The values run from 0 to 50, so -1 cannot
        // be mistaken for an image, and the black image with red 0 still counts as present.
        return texture ? int(texture->getPixelValue(0, 0) & 0xFF) : -1;
    }
};

// Compares the sky box with a plain box vertex by vertex: u becomes 1 - u and v stays as it is.
TEST_F(SkyBoxTest, TextureCoordinatesAreMirroredInU)
{
    SkyBox sky(2.0f);
    Box box(2.0f, 1);
    sky.updateMeshIfDirty();
    // The sky box has separate faces from the start, as the last check shows. The plain box needs
    // them too, so that vertex v means the same corner in both meshes.
    box.setSeparateFaces(true);
    box.updateMeshIfDirty();
    // Fatal, because the loop below uses one index for both buffers.
    ASSERT_EQ(sky.getVertexBuffer()->getVertexCount(), box.getVertexBuffer()->getVertexCount());
    bool sawQuarter = false;
    for (std::uint32_t v = 0; v < box.getVertexBuffer()->getVertexCount(); ++v) {
        const Vector boxUV = attribute(box, v, VertexFormat::SLOT_TEXTURE_COORD0, 2);
        const Vector skyUV = attribute(sky, v, VertexFormat::SLOT_TEXTURE_COORD0, 2);
        EXPECT_FLOAT_EQ(skyUV.x, 1.0f - boxUV.x) << v;
        EXPECT_FLOAT_EQ(skyUV.y, boxUV.y) << v;
    }
    // Four segments put vertices at quarters across a face, where u = 0.25 has to become 0.75. The
    // box sizes do not matter here, since only texture coordinates are compared.
    Box segmented(1.0f, 4);
    SkyBox quarters;
    quarters.setSegments(4, 4, 4);
    segmented.updateMeshIfDirty();
    quarters.updateMeshIfDirty();
    for (std::uint32_t v = 0; v < segmented.getVertexBuffer()->getVertexCount(); ++v)
        if (attribute(segmented, v, VertexFormat::SLOT_TEXTURE_COORD0, 2).x == 0.25f) {
            sawQuarter = true;
            EXPECT_FLOAT_EQ(attribute(quarters, v, VertexFormat::SLOT_TEXTURE_COORD0, 2).x, 0.75f);
        }
    // Without this the loop could pass without having compared a single vertex.
    EXPECT_TRUE(sawQuarter);
    EXPECT_TRUE(sky.getSeparateFaces());
}

// The first two names go to the back and front faces, in that order; the
// others to left, right, top and bottom.
TEST_F(SkyBoxTest, LoadTexturesMapsTheNamesToTheFaces)
{
    const std::vector<std::string> names = writeFaces();
    SkyBox sky;
    sky.loadTextures(names[0], names[1], names[2], names[3], names[4], names[5]);
    // Indexed by face number, not by argument: face 0 expects red 10, which is names[1], and face
    // 1 expects red 0, which is names[0]. From face 2 on, the two orders agree.
    const int expected[Box::FACE_COUNT] = {10, 0, 20, 30, 40, 50};
    for (int face = 0; face < Box::FACE_COUNT; ++face)
        EXPECT_EQ(redOf(sky.getFaceSubMesh(face)), expected[face]) << face;

    auto* shader = dynamic_cast<quarn::graphics::Shader*>(sky.getFaceSubMesh(0)->getMaterial());
    const quarn::graphics::TextureUnit& unit = shader->getOrCreateTextureState()->textureUnit(0);
    // Clamping keeps filtering at the border of an image from mixing in texels of the opposite
    // edge, which would show as seams between the faces.
    EXPECT_EQ(unit.getWrap(), quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(unit.getMipMapping(), quarn::graphics::TextureUnit::MIPMAP_NONE);
    EXPECT_FALSE(shader->getOrCreateLightState()->isEnabled());
    EXPECT_EQ(shader->getOrCreateCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    EXPECT_TRUE(shader->getOrCreateDepthBufferState()->isEnabled());
    // The depth test stays on but nothing is written, so the sky cannot hide what is drawn after
    // it.
    EXPECT_FALSE(shader->getOrCreateDepthBufferState()->isWritable());
}

TEST_F(SkyBoxTest, OnlyTheFirstRowOfASegmentedFaceIsTextured)
{
    const std::vector<std::string> names = writeFaces();
    SkyBox sky;
    // Three segments in one direction split some faces into several rows, each with a sub-mesh of
    // its own.
    sky.setSegments(1, 3, 1);
    sky.loadTextures(names[0], names[1], names[2], names[3], names[4], names[5]);
    // getFaceSubMesh gives the first row of a face, so a sub-mesh outside this set belongs to a
    // later row.
    std::set<quarn::objects::SubMesh*> firstRows;
    for (int face = 0; face < Box::FACE_COUNT; ++face)
        firstRows.insert(sky.getFaceSubMesh(face));
    int untextured = 0;
    for (const quarn::objects::SubMeshRefPtr& subMesh : sky.getSubMeshes())
        if (!firstRows.count(subMesh.get())) {
            EXPECT_EQ(subMesh->getMaterial(), nullptr);
            ++untextured;
        }
    // Guards against a box without further rows, for which the loop above would check nothing.
    EXPECT_GT(untextured, 0);
}

TEST_F(SkyBoxTest, AMissingFileThrowsAndEarlierFacesKeepTheirImage)
{
    std::vector<std::string> names = writeFaces();
    // The fourth name goes to the right face, so back, front and left have been loaded by the time
    // the exception is thrown.
    names[3] = names[3] + ".missing";
    SkyBox sky;
    EXPECT_THROW(sky.loadTextures(names[0], names[1], names[2], names[3], names[4], names[5]),
                 quarn::io::FileNotFoundException);
    // Nothing is rolled back: the left face keeps names[2] with red 20, while the right face never
    // got a material.
    EXPECT_EQ(redOf(sky.getFaceSubMesh(Box::FACE_LEFT)), 20);
    EXPECT_EQ(sky.getFaceSubMesh(Box::FACE_RIGHT)->getMaterial(), nullptr);
}

class QuadTest : public VisualsFixture
{
};

// The corners run top left, top right, bottom left, bottom right, so the strip forms the triangles
// 0-1-2 and 1-2-3 without an index buffer.
TEST_F(QuadTest, TheDefaultQuadCoversTheUnitSquareAsAStrip)
{
    Quad quad;
    quad.updateMeshIfDirty();
    ASSERT_EQ(quad.getVertexBuffer()->getVertexCount(), 4u);
    EXPECT_EQ(quad.getVertexBuffer()->getPrimitiveType(), quarn::graphics::VertexBuffer::TRIANGLE_STRIP);
    EXPECT_EQ(quad.getSubMeshes().size(), 1u);
    EXPECT_EQ(quad.indexBuffer(), nullptr);
    // Corner: position x, y, then u, v.
    const float expected[4][4] = {{-1, 1, 0, 1}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, -1, 1, 0}};
    for (std::uint32_t v = 0; v < 4; ++v) {
        EXPECT_VEC3(attribute(quad, v, VertexFormat::SLOT_POSITION), expected[v][0], expected[v][1], 0.0f);
        const Vector uv = attribute(quad, v, VertexFormat::SLOT_TEXTURE_COORD0, 2);
        EXPECT_EQ(uv.x, expected[v][2]) << v;
        EXPECT_EQ(uv.y, expected[v][3]) << v;
        // The edge from corner 0 to 1 is (2, 0, 0) and from 0 to 2 is (0, -2, 0). Their cross
        // product is (0, 0, -4), stored without being normalised.
        EXPECT_VEC3(attribute(quad, v, VertexFormat::SLOT_NORMAL), 0.0f, 0.0f, -4.0f);
    }
}

TEST_F(QuadTest, TheNormalFollowsTheFirstThreeCorners)
{
    Quad quad;
    // Tilted about x by 45 degrees: y and z of the top edge both 1.
    quad.setVertices({Vector(-1, 1, 1), Vector(1, 1, 1), Vector(-1, -1, -1), Vector(1, -1, -1)});
    EXPECT_TRUE(quad.flag(quarn::objects::Visual::FLAG_MESH_DIRTY));
    quad.updateMeshIfDirty();
    // Corner 3 takes no part in the calculation but carries the same normal. The edges (2, 0, 0)
    // and (0, -2, -2) give (0, 4, -4).
    const Vector n = attribute(quad, 3, VertexFormat::SLOT_NORMAL);
    EXPECT_VEC3(n, 0.0f, 4.0f, -4.0f);
    EXPECT_FLOAT_EQ(n.length(), 2.0f * (0.5f * 2.0f * std::sqrt(8.0f))) << "twice the triangle's area";
}

// The mesh reads four entries; shorter lists used to be read past.
TEST_F(QuadTest, ListsOfFewerThanFourEntriesAreRefused)
{
    Quad quad;
    // Clears the dirty flag first, so that the check below can tell whether a refused list raised
    // it.
    quad.updateMeshIfDirty();
    EXPECT_THROW(quad.setVertices({Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)}), quarn::core::Exception);
    EXPECT_THROW(quad.setTextureCoordinates({}), quarn::core::Exception);
    EXPECT_EQ(quad.getVertices().size(), 4u) << "unchanged";
    EXPECT_FALSE(quad.flag(quarn::objects::Visual::FLAG_MESH_DIRTY));

    // The u of a vertex comes from the second component of its entry, not the first: (0, 0.5, 0.5)
    // yields u = 0.5.
    quad.setTextureCoordinates({Vector(0, 0.5f, 0.5f), Vector(0, 1, 0.5f), Vector(0, 0.5f, 0), Vector(0, 1, 0)});
    quad.updateMeshIfDirty();
    EXPECT_EQ(attribute(quad, 0, VertexFormat::SLOT_TEXTURE_COORD0, 2).x, 0.5f);
}

// Works on a clone, so the test also shows that the corners and texture coordinates are carried
// over to a copy.
TEST_F(QuadTest, TheFourPointConstructorKeepsTheDefaultTextureCoordinates)
{
    Quad quad(Vector(0, 2, 0), Vector(2, 2, 0), Vector(0, 0, 0), Vector(2, 0, 0));
    quarn::core::RefPtr<quarn::objects::Visual> copy(quad.clone());
    copy->updateMeshIfDirty();
    EXPECT_VEC3(attribute(*copy, 1, VertexFormat::SLOT_POSITION), 2.0f, 2.0f, 0.0f);
    EXPECT_EQ(attribute(*copy, 1, VertexFormat::SLOT_TEXTURE_COORD0, 2).x, 1.0f);
}

} // namespace
} // namespace quarn::visuals::test
