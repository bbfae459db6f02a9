/*
 * Feeds the importer B3D files built in memory by B3DWriter and checks the scene that comes out.
 * Input that does not start as a B3D file is refused with false and leaves the scene empty, while
 * a file that starts well but is malformed throws. A good file becomes nodes with meshes,
 * converted to the engine's conventions: Z is mirrored, V is flipped and the winding is swapped to
 * match. The fixture installs a display with buffers in memory, which has to be in place before an
 * import, as the tests read vertices and indices back.
 */
#include "quarn/modules/import/b3dimporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/modules/import/b3dwriter.h"
#include "tests/support/bufferdisplay.h"
#include "tests/support/bufferreading.h"

namespace {

using quarn::graphics::IndexBuffer;
using quarn::import::B3DImporter;
using quarn::import::test::B3DWriter;
using quarn::objects::Node;

// Buffers in memory, so that imported meshes hold their data.
using BufferDisplay = quarn::test::BufferDisplay<>;

class B3DImporterTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    // Uses a new importer each time, so nothing but the scene carries over from one import to the
    // next. Nodes of several imports add up in m_scene unless the test replaces it.
    bool import(const std::string& bytes)
    {
        std::istringstream stream(bytes);
        return B3DImporter().importStream(stream, *m_scene);
    }
    // Gives the message of the exception. A file that is merely refused with false also ends as
    // "no failure", so the tests for malformed files notice if an error turns into a refusal.
    std::string failure(const std::string& bytes)
    {
        try {
            import(bytes);
        } catch (const quarn::core::Exception& error) {
            return error.getMessage();
        }
        return "no failure";
    }
    // For nodes that carry a mesh; neither pointer is checked on the way.
    quarn::objects::Mesh& meshOf(const Node& node) { return *node.getVisual()->asMesh(); }

    quarn::core::RefPtr<quarn::scene::Scene> m_scene = new quarn::scene::Scene;
};

using quarn::test::floatsOf;
using quarn::test::indicesOf;

TEST_F(B3DImporterTest, NotB3DIsRefusedUntouched)
{
    // The explicit length of 12 is needed because the strings contain zero bytes, at which a plain
    // literal would end.
    const std::string cases[] = {
        std::string("BB3E\x08\0\0\0\x01\0\0\0", 12),
        std::string("BB3D\x08\0\0\0\0\0\0\0", 12),  // version 0
        std::string("BB3D\0\0\0\0\x01\0\0\0", 12),   // size 0
        std::string("BB"),
    };
    for (const std::string& bytes : cases) {
        // Refusal is a return value and not an exception, so a caller can go on to try something
        // else with the file.
        EXPECT_FALSE(import(bytes));
        EXPECT_TRUE(m_scene->getChildren().empty());
    }
}

// One triangle in a node: Z mirrored in the node, positions and normals,
// V flipped, corners 1 and 2 swapped.
TEST_F(B3DImporterTest, MirrorsZFlipsVAndSwapsWinding)
{
    B3DWriter w;
    // Name, position, scale and rotation. The file's quaternion starts with w, so these numbers
    // mean w = 0, x = 0.6, y = 0, z = 0.8. Mirroring then turns z into -0.8.
    w.begin("NODE").s("rock").fs({1, 2, 3}).fs({2, 2, 2}).fs({0.0f, 0.6f, 0.0f, 0.8f});
    w.begin("MESH").i(-1);
    // Normals present and one texture coordinate set of two components, which makes 3 + 3 + 2 = 8
    // floats for each vertex that follows.
    w.begin("VRTS").is({1, 1, 2});
    w.fs({1, 2, 3, 0, 0, 1, 0.25f, 0.25f});
    w.fs({4, 5, 6, 0, 1, 0, 0.5f, 1.0f});
    w.fs({7, 8, 9, 1, 0, 0, 1.0f, 0.0f});
    w.end();
    w.triangles(-1, {0, 1, 2});
    w.end().end();
    ASSERT_TRUE(import(w.file()));

    ASSERT_EQ(m_scene->getChildren().size(), 1u);
    const Node& node = *m_scene->getChildren().front();
    EXPECT_EQ(node.getName(), "rock");
    EXPECT_EQ(node.getTranslation().z, -3.0f);
    EXPECT_EQ(node.getScale().y, 2.0f);
    EXPECT_NEAR(node.getRotation().x, 0.6f, 1e-6f);
    EXPECT_NEAR(node.getRotation().z, -0.8f, 1e-6f);
    EXPECT_NEAR(node.getRotation().w, 0.0f, 1e-6f);

    quarn::objects::Mesh& mesh = meshOf(node);
    // V becomes 1 - V: 0.25 turns into 0.75 and 1 into 0. Mirrored zeros may come out as -0, which
    // compares equal to 0.
    const std::vector<float> expected = {1, 2, -3, 0, 0, -1, 0.25f, 0.75f, 4, 5, -6, 0, 1, -0.0f, 0.5f, 0.0f,
                                         7, 8, -9, 1, 0, -0.0f, 1.0f, 1.0f};
    EXPECT_EQ(floatsOf(*mesh.getVertexBuffer()), expected);
    ASSERT_EQ(mesh.getSubMeshes().size(), 1u);
    IndexBuffer& indices = *mesh.getSubMeshes()[0]->getIndexBuffer();
    // Mirroring one axis reverses the direction in which a triangle runs. Swapping two corners
    // restores it; without that, culling would drop the front faces.
    EXPECT_EQ(indicesOf(indices), (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(indices.getElementSize(), 2u);
    EXPECT_EQ(indices.getPrimitiveType(), IndexBuffer::TRIANGLE_LIST);
}

// A rotation of no length, or of numbers that are none, turns no node into
// NaN: it stands for no rotation.
TEST_F(B3DImporterTest, RotationWithoutDirectionIsNone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The length is zero, NaN or infinite in these cases, so dividing by it yields no usable
    // rotation.
    const std::initializer_list<float> rotations[] = {
        {0, 0, 0, 0}, {nan, 0, 0, 0}, {0, inf, 0, 0}, {inf, inf, 0, 0}};
    for (const auto& rotation : rotations) {
        // A new scene for each case, so that front() is the node just imported.
        m_scene = new quarn::scene::Scene;
        B3DWriter w;
        w.begin("NODE").s("rock").fs({0, 0, 0}).fs({1, 1, 1}).fs(rotation).end();
        ASSERT_TRUE(import(w.file()));
        ASSERT_EQ(m_scene->getChildren().size(), 1u);
        const auto& turn = m_scene->getChildren().front()->getRotation();
        EXPECT_EQ(turn.x, 0.0f);
        EXPECT_EQ(turn.y, 0.0f);
        EXPECT_EQ(turn.z, 0.0f);
        EXPECT_EQ(turn.w, 1.0f);
    }
}

// Files hold vertex colours as four floats; the mesh keeps four bytes.
TEST_F(B3DImporterTest, ColoursBecomeBytes)
{
    B3DWriter w;
    // Colours but no normals and no texture coordinates: 3 + 4 = 7 floats for each vertex.
    w.node("tinted").begin("MESH").i(-1).begin("VRTS").is({2, 0, 0});
    w.fs({0, 0, 0, 1.0f, 0.5f, 0.0f, 1.0f}).fs({1, 0, 0, 0, 0, 1, 0.25f}).fs({0, 1, 0, 0, 0, 0, 0});
    w.end().triangles(-1, {0, 1, 2}).end().end();
    ASSERT_TRUE(import(w.file()));
    quarn::graphics::VertexBuffer& vertices = *meshOf(*m_scene->getChildren().front()).getVertexBuffer();
    ASSERT_EQ(vertices.getVertexCount(), 3u);
    // Twelve bytes of position and four of colour. The colour of the first vertex therefore starts
    // at byte 12, and the second vertex at byte 16.
    ASSERT_EQ(vertices.getFormat().getStride(), 16u);
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ);
    EXPECT_EQ(lock.data()[12], 255);
    // Rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, and 0.25 * 255 = 63.75 becomes 64 in
    // the second vertex.
    EXPECT_EQ(lock.data()[13], 128);
    EXPECT_EQ(lock.data()[14], 0);
    EXPECT_EQ(lock.data()[15], 255);
    EXPECT_EQ(lock.data()[16 + 15], 64);
    EXPECT_EQ(lock.as<float>()[4], 1.0f); // the next vertex's x
}

// Brushes become shaders shared by the triangle chunks naming them; every
// triangle chunk keeps a sub-mesh of its own.
TEST_F(B3DImporterTest, BrushesAndSeveralTriangleChunks)
{
    B3DWriter w;
    // Each texture has a name, flags, a blend mode, then offset, scale and rotation. The first has
    // neutral placement, which is why its unit keeps an identity matrix; the second is moved and
    // scaled in x.
    w.begin("TEXS").s("missing.png").is({16 | 2, 3}).fs({0, 0, 1, 1, 0});
    w.s("other.png").is({32, 9}).fs({0.5f, 0, 2, 1, 0}).end();
    // The number is the count of texture slots that each brush fills. A slot of -1 is empty, and
    // the slot's position decides the texture unit: glass has texture 0 on unit 0, stone has
    // texture 1 on unit 1.
    w.begin("BRUS").i(2);
    w.s("glass").fs({0.5f, 0.25f, 1, 0.5f}).f(0.3f).is({1, 1 | 4 | 16}).is({0, -1});
    w.s("stone").fs({1, 1, 1, 1}).f(0).is({1, 0}).is({-1, 1}).end();
    w.node("n").begin("MESH").i(0).positions({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    // The ANIM chunk between the triangle chunks has to be skipped without disturbing them. The
    // last chunk names no brush and ends up without a material, even though the mesh itself names
    // brush 0.
    w.triangles(0, {0, 1, 2}).begin("ANIM").is({1, 2, 3}).end().triangles(1, {1, 3, 2}).triangles(-1, {0, 1, 3});
    w.end().end();
    ASSERT_TRUE(import(w.file()));

    quarn::objects::Mesh& mesh = meshOf(*m_scene->getChildren().front());
    ASSERT_EQ(mesh.getSubMeshes().size(), 3u);
    // The file's 1, 3, 2 with the last two corners swapped.
    EXPECT_EQ(indicesOf(*mesh.getSubMeshes()[1]->getIndexBuffer()), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(mesh.getSubMeshes()[2]->getMaterial(), nullptr);

    auto* glass = dynamic_cast<quarn::graphics::Shader*>(mesh.getSubMeshes()[0]->getMaterial());
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->getName(), "glass");
    EXPECT_EQ(glass->getMaterialState()->getDiffuse().a, 0.5f);
    EXPECT_EQ(glass->getMaterialState()->getAmbient().g, 1.0f); // full-bright
    EXPECT_EQ(glass->getMaterialState()->getShininess(), 0.3f);
    EXPECT_EQ(glass->getShadeState()->getMode(), quarn::graphics::ShadeState::SHADE_FLAT);
    EXPECT_EQ(glass->getCullState()->getMode(), quarn::graphics::CullState::CULL_NONE);
    ASSERT_NE(glass->getAlphaBlendState(), nullptr);
    EXPECT_TRUE(glass->getAlphaBlendState()->isEnabled());
    ASSERT_NE(glass->getAlphaTestState(), nullptr);
    // Glass has an alpha of 0.5. A translucent surface that wrote depth would hide what is drawn
    // behind it later.
    EXPECT_FALSE(glass->getDepthBufferState()->isWritable());
    const quarn::graphics::TextureUnit& unit = glass->getTextureState()->textureUnit(0);
    EXPECT_EQ(unit.getTexture(), nullptr); // not found: a warning only
    EXPECT_EQ(unit.getWrap(), 2 + 4);
    EXPECT_EQ(unit.getMode(), quarn::graphics::TextureUnit::MODE_ADD);
    EXPECT_TRUE(unit.isMatrixIdentity());

    auto* stone = dynamic_cast<quarn::graphics::Shader*>(mesh.getSubMeshes()[1]->getMaterial());
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getMaterialState()->getAmbient().r, 1.0f);
    EXPECT_EQ(stone->getAlphaBlendState(), nullptr);
    const quarn::graphics::TextureUnit& moved = stone->getTextureState()->textureUnit(1);
    EXPECT_EQ(moved.getWrap(), 1 + 8);
    EXPECT_EQ(moved.getMode(), quarn::graphics::TextureUnit::MODE_MODULATE);
    // Offset 0.5 in x, scale 2 in x, framed by the V flips.
    const float* m = moved.getMatrix();
    // m[0] and m[3] hold the scale, m[4] and m[5] the offset. In x, u = 0.25 gives 2 * 0.25 + 0.5
    // = 1. In y the scale is 1 and the offset 0, so the two flips cancel, 1 - (1 - v) = v, which
    // leaves 1 and 0.
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[3], 1.0f);
    EXPECT_FLOAT_EQ(m[4], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.0f);
}

// Exporters write the table's slot count even when no brush follows.
TEST_F(B3DImporterTest, BrushTableWithoutBrushes)
{
    B3DWriter w;
    w.begin("BRUS").i(2).end();
    w.node("n").begin("MESH").i(-1).positions({0, 0, 0, 1, 0, 0, 0, 1, 0}).triangles(-1, {0, 1, 2}).end().end();
    ASSERT_TRUE(import(w.file()));
    ASSERT_EQ(m_scene->getChildren().size(), 1u);
    EXPECT_EQ(meshOf(*m_scene->getChildren().front()).getSubMeshes().size(), 1u);
}

TEST_F(B3DImporterTest, ChildNodeAfterUnknownChunks)
{
    B3DWriter w;
    w.node("parent").begin("MESH").i(-1).positions({0, 0, 0, 1, 0, 0, 0, 1, 0}).triangles(-1, {0, 1, 2}).end();
    // Chunks the importer does not use must be stepped over by their size, or the child node after
    // them would be missed. XTRA further down checks the same at the top level.
    w.begin("KEYS").is({1, 2}).end().begin("ANIM").is({0, 1}).end();
    w.node("child").end().end();
    w.begin("XTRA").is({7}).end();
    ASSERT_TRUE(import(w.file()));
    ASSERT_EQ(m_scene->getChildren().size(), 1u);
    const Node& parent = *m_scene->getChildren().front();
    ASSERT_EQ(parent.getChildren().size(), 1u);
    EXPECT_EQ(parent.getChildren().front()->getName(), "child");
}

TEST_F(B3DImporterTest, IndexWidthFollowsLargestIndex)
{
    // 65535 is the largest value that fits into 16 bits, so these two files lie on either side of
    // the change from two to four bytes per index.
    for (const std::int32_t largest : {65535, 65536}) {
        B3DWriter w;
        w.node("big").begin("MESH").i(-1).begin("VRTS").is({0, 0, 0});
        // Writes largest + 1 vertices, since an index without a vertex would fail the import.
        for (std::int32_t v = 0; v <= largest; ++v)
            w.fs({float(v), 0, 0});
        w.end().triangles(-1, {0, 1, largest}).end().end();
        ASSERT_TRUE(import(w.file()));
        // Both files go into the same scene, so the newest node is the last one.
        IndexBuffer& indices = *meshOf(*m_scene->getChildren().back()).getSubMeshes()[0]->getIndexBuffer();
        EXPECT_EQ(indices.getElementSize(), largest > 65535 ? 4u : 2u);
        EXPECT_EQ(indicesOf(indices), (std::vector<std::uint32_t>{0, std::uint32_t(largest), 1}));
    }
}

// Wraps the content in a mesh inside a node. The callback has to close the chunks it opens,
// because the two end() calls here are meant for MESH and NODE.
std::string meshFile(const std::function<void(B3DWriter&)>& content)
{
    B3DWriter w;
    w.node("n").begin("MESH").i(-1);
    content(w);
    return w.end().end().file();
}

// A chain of nodes, each inside the one before. All are opened first and closed afterwards, which
// is what makes them nest.
std::string deepNodes(int depth)
{
    B3DWriter w;
    for (int i = 0; i < depth; ++i)
        w.node("d");
    for (int i = 0; i < depth; ++i)
        w.end();
    return w.file();
}

TEST_F(B3DImporterTest, MalformedFilesFail)
{
    const auto triangle = [](B3DWriter& w) { w.positions({0, 0, 0, 1, 0, 0, 0, 1, 0}); };
    // An unknown chunk after the one under test, so that overreading
    // readers find bytes to read.
    const std::string padding = B3DWriter().begin("PADD").raw(std::string(64, '\0')).end().bytes();
    const std::string overlongHeader = [] {
        std::string file = B3DWriter().node("n").end().file();
        // Byte 4 is the lowest byte of the file size, stored little-endian. Adding 4 makes the
        // header promise four bytes more than there are.
        file[4] = char(file[4] + 4);
        return file;
    }();
    // The tag, size and version take 12 bytes and the chunk's own tag 4 more, so its size field is
    // at 16. Four ff bytes read as -1.
    const std::string negativeChunk = B3DWriter().begin("XTRA").end().file().replace(16, 4, "\xff\xff\xff\xff");
    const std::string childPastParent = [] {
        B3DWriter w;
        w.node("n").begin("XTRA").is({1, 2}).end().end();
        std::string file = w.file();
        // The chunk closes the file with 4 bytes of tag, 4 of size and 8 of data, so its size
        // field starts 12 bytes before the end. 20 in place of 8 reaches past the node around it.
        file[file.size() - 12] = 20; // the XTRA chunk claims 20 bytes
        return file;
    }();
    const struct
    {
        std::string bytes;
        const char* message;
    } cases[] = {
        {meshFile([](B3DWriter& w) { w.begin("VRTS").is({0, 9, 2}).fs({0, 0, 0}).end(); }),
         "Max. 8 texture coordinates allowed in B3D!"},
        {meshFile([](B3DWriter& w) { w.begin("VRTS").is({0, -1, 2}).fs({0, 0, 0}).end(); }),
         "Max. 8 texture coordinates allowed in B3D!"},
        {meshFile([](B3DWriter& w) { w.begin("VRTS").is({0, 1, 5}).fs({0, 0, 0}).end(); }),
         "Max. 4 texture coordinate components allowed in B3D!"},
        {meshFile([](B3DWriter& w) { w.begin("VRTS").is({0, 0, 0}).end(); }), "B3D: empty VRTS chunk!"},
        {meshFile([](B3DWriter& w) { w.begin("VRTS").is({1, 0, 0}).fs({0, 0, 0, 0}).end(); }),
         "B3D: invalid attributes in VRTS chunk!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(0, {0, 1, 2}); }), "B3D: invalid material index!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-2, {0, 1, 2}); }), "B3D: invalid material index!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-1, {}); }), "B3D: empty TRIS chunk!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-1, {0, 1}); }), "B3D: invalid TRIS chunk size!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-1, {0, 1, 3}); }), "B3D: invalid vertex index!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-1, {0, -1, 2}); }), "B3D: invalid vertex index!"},
        {meshFile([&](B3DWriter& w) { w.triangles(-1, {0, 1, 2}); }), "B3D: invalid vertex index!"},
        {meshFile([&](B3DWriter& w) { triangle(w), w.triangles(-1, {0, 1, 2}), w.positions({0, 0, 0}); }),
         "B3D: VRTS chunk after TRIS chunk!"},
        {B3DWriter().begin("BRUS").i(1).s("b").fs({1, 1, 1, 1, 0}).is({0, 0, 0}).end().file(),
         "B3D: invalid texture index!"},
        {B3DWriter().begin("TEXS").s("t").is({0, 0}).fs({0, 0, 1, 1}).end().raw(padding).file(),
         "Unexpected file content"},
        {B3DWriter().begin("BRUS").i(0).s("b").fs({1, 1, 1, 1, 0}).i(0).end().raw(padding).file(),
         "Unexpected file content"},
        {B3DWriter().begin("BRUS").i(1000).s("b").fs({1, 1, 1, 1, 0}).is({0, 0}).end().file(),
         "Unexpected file content"},
        {B3DWriter().begin("NODE").s("n").fs({0, 0, 0}).end().raw(padding).file(),
         "B3D importer read beyond end of chunk"},
        {B3DWriter().begin("NODE").raw("unterminated").end().file(), "Unexpected file content"},
        {overlongHeader, "B3D: file size exceeds the file!"},
        {negativeChunk, "B3D: negative chunk size!"},
        {childPastParent, "B3D: chunk exceeds its parent!"},
        {deepNodes(B3DImporter::MAX_NODE_DEPTH + 1), "B3D: nodes nested too deeply!"},
    };
    for (const auto& c : cases) {
        // Nodes added before a failure must not be carried into the next case.
        m_scene = new quarn::scene::Scene;
        EXPECT_THAT(failure(c.bytes), ::testing::HasSubstr(c.message)) << c.message;
    }
    // Exactly the permitted depth still loads, while one level more is among the failures above.
    EXPECT_TRUE(import(deepNodes(B3DImporter::MAX_NODE_DEPTH)));
}

TEST_F(B3DImporterTest, ShortReadThrows)
{
    std::string file = meshFile([](B3DWriter& w) { w.positions({0, 0, 0, 1, 0, 0, 0, 1, 0}); });
    // Takes six bytes off the end and lowers the size in the header to match, so the check against
    // the file's length passes. The inner chunks still claim their old sizes, and the error has to
    // come from the read that runs out of data.
    file.resize(file.size() - 6);
    file[4] = char(file[4] - 6);
    EXPECT_THROW(import(file), quarn::io::BinaryIOException);
}

} // namespace
