/*
 * Imports OBJ text and in-memory material libraries, then reads the resulting meshes back from
 * their vertex and index buffers. Libraries are registered with the shared asset manager through a
 * provider that lives as long as the fixture, so add() has to run before the import that names
 * them. Most inputs start with a common block of twelve value lines, which makes the expected
 * corners easy to name and puts the line under test at number 13. Failures are compared by their
 * full message, including the line, and warnings through captured log output.
 */
#include "quarn/modules/import/objimporter.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "tests/support/bufferreading.h"
#include "tests/support/logcapture.h"

namespace quarn::import {
namespace {

using quarn::graphics::VertexAttribute;
using SceneRefPtr = quarn::core::RefPtr<quarn::scene::Scene>;
// The first component of a corner's position, texture coordinate and normal.
using Corner = std::array<float, 3>;

// Four positions, texture coordinates and normals whose first components
// name them: position i has x = i, coordinate i has u = 10 + i, normal i
// has x = 20 + i.
const std::string VALUES = "v 1 0 0\nv 2 0 0\nv 3 1 0\nv 4 1 1\n"
                           "vt 11 0\nvt 12 0\nvt 13 0\nvt 14 0\n"
                           "vn 21 0 0\nvn 22 0 0\nvn 23 0 0\nvn 24 0 0\n";

// Material libraries the imports read, served from memory.
class OBJImporterTest : public ::testing::Test
{
protected:
    void SetUp() override { quarn::assets::AssetManager::instanceMutable().registerProvider(m_memory); }
    // The asset manager is shared by the whole process, so a provider left registered would still
    // serve this test's files to later ones.
    void TearDown() override { quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_memory.get()); }

    void add(const std::string& name, const std::string& content)
    {
        // The provider is given a raw pointer and a size. A std::list does not move its elements
        // as it grows, so the pointers handed out for earlier files stay valid when more are
        // added.
        const std::string& kept = m_contents.emplace_back(content);
        m_memory->addBuffer(name, kept.data(), std::uint32_t(kept.size()));
    }

    SceneRefPtr import(const std::string& text, bool expected = true)
    {
        SceneRefPtr scene(new quarn::scene::Scene);
        std::istringstream in(text);
        // The same importer serves every call within a test, so a second import also shows whether
        // state from the first is left over.
        EXPECT_EQ(expected, m_importer.importStream(in, *scene));
        return scene;
    }

    quarn::objects::Mesh* mesh(const quarn::scene::Scene& scene, std::size_t index = 0)
    {
        // A bad index or a node without a visual gives null instead of a crash, so tests can
        // assert on the result before they dereference it.
        if (index >= scene.getChildren().size() || !scene.getChildren()[index]->getVisual())
            return nullptr;
        return scene.getChildren()[index]->getVisual()->asMesh();
    }

    // Every triangle corner of the mesh, in drawing order.
    static std::vector<Corner> corners(quarn::objects::Mesh& mesh)
    {
        quarn::graphics::VertexBuffer& vertices = *mesh.getVertexBuffer();
        const quarn::graphics::VertexFormat& format = vertices.getFormat();
        // Offsets are asked from the vertex format, so the check does not depend on how the
        // importer orders the attributes within a vertex.
        const std::uint32_t offsets[3] = {
            format.getAttribute(VertexAttribute::POSITION.getIdentifier()).getOffset(),
            format.getAttribute(VertexAttribute::TEXTURE_COORD0.getIdentifier()).getOffset(),
            format.getAttribute(VertexAttribute::NORMAL.getIdentifier()).getOffset()};
        std::vector<Corner> result;
        quarn::graphics::DisplayBufferLock vertexLock(vertices, quarn::core::BufferBase::LOCK_READ);
        for (const auto& subMesh : mesh.getSubMeshes()) {
            quarn::graphics::IndexBuffer& indices = *subMesh->getIndexBuffer();
            quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
            for (std::uint32_t i = 0; i < indices.getIndexCount(); ++i) {
                // The index is read with the buffer's own element size, then scaled by the stride
                // in size_t so that the byte offset is not limited to 32 bits.
                const std::uint32_t index =
                    quarn::graphics::IndexBuffer::readIndex(lock.data(), indices.getElementSize(), i);
                const std::uint8_t* vertex = vertexLock.data() + std::size_t(index) * format.getStride();
                Corner corner;
                // Only the first float of each attribute is taken, which is enough to identify a
                // value from VALUES. The copy avoids reading a float through a byte pointer.
                for (int a = 0; a < 3; ++a)
                    std::memcpy(&corner[a], vertex + offsets[a], sizeof(float));
                result.push_back(corner);
            }
        }
        return result;
    }

    std::string contentFailure(const std::string& text)
    {
        SceneRefPtr scene(new quarn::scene::Scene);
        std::istringstream in(text);
        // Only ContentException is turned into text. Any other exception leaves this method and
        // fails the test, and a normal return gives a string that matches none of the expected
        // messages.
        try {
            m_importer.importStream(in, *scene);
        } catch (const quarn::io::ContentException& error) {
            return error.getMessage();
        }
        return "no failure";
    }

    OBJImporter m_importer;
    quarn::assets::providers::VirtualAssetProviderRefPtr m_memory{new quarn::assets::providers::VirtualAssetProvider};
    std::list<std::string> m_contents;
};

TEST_F(OBJImporterTest, FaceForms)
{
    // A component that is left out differs from one that is left empty. "1/2" has no normal part
    // and takes normal 1, giving 21, while "1/2/" has an empty one and gives 0. For negative
    // indices, -4 of four positions is the first and -1 of four coordinates is the fourth, so
    // "-4/-1/-1" reads as {1, 14, 24}. Trailing blanks or a carriage return must not count as a
    // further corner.
    struct Case
    {
        std::string face;
        std::vector<Corner> corners;
    } cases[] = {
        // Components a face does not write refer to the first value.
        {"f 1 2 3", {{1, 11, 21}, {2, 11, 21}, {3, 11, 21}}},
        {"f 1/2/3 2/3/4 3/4/1", {{1, 12, 23}, {2, 13, 24}, {3, 14, 21}}},
        {"f 1/2 2/3 3/4 ", {{1, 12, 21}, {2, 13, 21}, {3, 14, 21}}},
        // An empty component means none: zeros, not a refused index.
        {"f 1//3 2//4 3//1", {{1, 0, 23}, {2, 0, 24}, {3, 0, 21}}},
        {"f 1/2/ 2/3/ 3/4/", {{1, 12, 0}, {2, 13, 0}, {3, 14, 0}}},
        // Negative indices count back from the last value read.
        {"f -4/-1/-1 -3/-2/-2 -2/-3/-3", {{1, 14, 24}, {2, 13, 23}, {3, 12, 22}}},
        // The mesh builder chooses the diagonal of a quad.
        {"f 1 2 3 4\r", {{2, 11, 21}, {3, 11, 21}, {4, 11, 21}, {2, 11, 21}, {4, 11, 21}, {1, 11, 21}}},
        {"f  1 2\t3  ", {{1, 11, 21}, {2, 11, 21}, {3, 11, 21}}},
    };
    for (const Case& c : cases) {
        SceneRefPtr scene = import(VALUES + c.face + "\n");
        // Stops the whole test, because the next line dereferences the mesh.
        ASSERT_NE(nullptr, mesh(*scene)) << c.face;
        EXPECT_EQ(c.corners, corners(*mesh(*scene))) << c.face;
    }
}

TEST_F(OBJImporterTest, MalformedFacesThrowWithTheirLine)
{
    struct Case
    {
        std::string face;
        std::string message;
    } cases[] = {
        {"f 1 2 3 4 1", "Face with more than four corners or three components in line 13"},
        {"f 1/1/1/1 2 3", "Face with more than four corners or three components in line 13"},
        {"f 0 1 2", "Invalid index 0 in line 13"},
        {"f 1 2 5", "Invalid index 5 in line 13"},
        {"f 1 2 -5", "Invalid index -5 in line 13"},
        {"f 1/5 2 3", "Invalid index 5 in line 13"},
        {"f /1 2 3", "Corner without position in line 13"},
        {"f 1 2 3 -", "Corner without position in line 13"},
        {"f 1 2 3 4 -", "Face with more than four corners or three components in line 13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, contentFailure(VALUES + c.face + "\n")) << c.face;
    // Out of range is judged by the values read before the face.
    EXPECT_EQ("Invalid index 4 in line 4", contentFailure("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\nv 1 1 1\n"));
}

TEST_F(OBJImporterTest, NumbersOutOfRangeAreRefusedWithTheirLine)
{
    // Four hundred digits fit no integer type, so the index parser must notice the overflow itself
    // rather than wrap to a value that might look valid.
    const std::string longIndex(400, '7');
    // 3.5e38 fits a double but lies just above the largest float, about 3.4e38, so the limit is
    // that of float. The spelled-out infinities and NaNs are refused with the same message as
    // overflowing digits.
    const std::string cases[] = {
        "v 1e999 2 3",
        "v -1e999 2 3",
        "v 1 2 3.5e38",
        "vn 0 1e999 0",
        "vt 0.5 -1e999",
        "f 1 2 " + longIndex,
        "f 1/" + longIndex + " 2 3",
        "f -" + longIndex + " 2 3",
        "v inf 2 3",
        "v 1 -INF 3",
        "vn 0 1 +infinity",
        "vt nan 0.5",
        "v 1 2 -nan(7)",
    };
    // The label is cut to 20 characters to keep the long indices out of the failure output.
    for (const std::string& line : cases)
        EXPECT_EQ("Number out of range in line 13", contentFailure(VALUES + line + "\n")) << line.substr(0, 20);
    add("range.mtl", "newmtl stone\nKd 0.5 1e999 0\n");
    EXPECT_EQ("Number out of range in line 2", contentFailure("mtllib range.mtl\n" + VALUES));
    add("nan.mtl", "newmtl stone\nKd 0.5 0.5 0.5\nNs nan\n");
    EXPECT_EQ("Number out of range in line 3", contentFailure("mtllib nan.mtl\n" + VALUES));

    // A number too small for a float reads as zero and the line goes on.
    SceneRefPtr scene = import("v 1e-999 -2e-60 3\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_NE(nullptr, mesh(*scene));
    quarn::graphics::VertexBuffer& vertices = *mesh(*scene)->getVertexBuffer();
    // Offset and stride are in bytes, and dividing by 4 turns them into indices into the float
    // view of the buffer.
    const std::uint32_t offset =
        vertices.getFormat().getAttribute(VertexAttribute::POSITION.getIdentifier()).getOffset() / 4;
    const std::uint32_t stride = vertices.getFormat().getStride() / 4;
    const std::vector<float> floats = quarn::test::floatsOf(vertices);
    bool found = false;
    // The whole buffer is searched because the order of the vertices is not assumed. The tiny
    // negative number may arrive as -0.0, which still compares equal to zero.
    for (std::size_t at = offset; at + 2 < floats.size(); at += stride)
        found = found || (floats[at] == 0.0f && floats[at + 1] == 0.0f && floats[at + 2] == 3.0f);
    EXPECT_TRUE(found);
}

TEST_F(OBJImporterTest, GroupsBecomeNodes)
{
    SceneRefPtr scene = import(VALUES + "f 1 2 3\ng first second\nf 2 3 4\nf 1 2 3\ng unused\ng\nf 1 3 4\n");
    // Faces ahead of the first g line go to a node with an empty name, "first second" is cut to
    // its first word, and "unused" yields no node because no face follows it. The bare g then
    // opens another group without a name.
    ASSERT_EQ(3u, scene->getChildren().size());
    EXPECT_EQ("", scene->getChildren()[0]->getName());
    EXPECT_EQ("first", scene->getChildren()[1]->getName());
    EXPECT_EQ("", scene->getChildren()[2]->getName());
    EXPECT_EQ(6u, corners(*mesh(*scene, 1)).size());

    import("# nothing but a comment\nvt 0 0\n", false);
    // The registered importer is found by the extension.
    SceneRefPtr registered(new quarn::scene::Scene);
    std::istringstream in("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    quarn::assets::Importer::import(in, registered.get(), "obj");
    EXPECT_EQ(1u, registered->getChildren().size());
    // The importer forgets one file before the next.
    SceneRefPtr next = import("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // One node only: groups kept from the previous text would show up here as more children.
    ASSERT_EQ(1u, next->getChildren().size());
}

TEST_F(OBJImporterTest, MaterialLibraries)
{
    // The first Kd stands before any newmtl and so has no material to go to; the import has to get
    // past it.
    add("stone.mtl", "Kd 1 1 1\nnewmtl stone\nNs 1000\nKa 0.1 0.2 0.3\nKd 0.5 0.25 0.125\nmap_Kd textures/wall.png\n"
                     "newmtl plain\n");
    quarn::test::LogCapture log;
    SceneRefPtr scene = import(VALUES + "usemtl stone\nmtllib stone.mtl\nf 1 2 3\nusemtl stone\n"
                                        "g other\nusemtl plain\nf 2 3 4\nmtllib missing.mtl\n");
    // The first usemtl comes before the library is read, which explains the warning. The second
    // one, after mtllib, finds the material, and the face uses it.
    EXPECT_TRUE(log.contains("Material 'stone' not found!"));
    EXPECT_TRUE(log.contains("Couldn't open material file 'missing.mtl'!"));
    // Only the file name of the texture is looked for.
    EXPECT_TRUE(log.contains("'wall.png'"));
    // The closing quote belongs to the pattern: it matches only a logged name that ends with the
    // full path.
    EXPECT_FALSE(log.contains("textures/wall.png'"));

    ASSERT_EQ(2u, scene->getChildren().size());
    auto* stone = dynamic_cast<quarn::graphics::Shader*>(mesh(*scene, 0)->getSubMeshes()[0]->getMaterial());
    ASSERT_NE(nullptr, stone);
    const quarn::graphics::MaterialState& state = *stone->getMaterialState();
    // Ns 1000 is limited to 128.
    EXPECT_FLOAT_EQ(128.0f, state.getShininess());
    EXPECT_EQ(quarn::graphics::Color(0.1f, 0.2f, 0.3f, 1.0f), state.getAmbient());
    EXPECT_EQ(quarn::graphics::Color(0.5f, 0.25f, 0.125f, 1.0f), state.getDiffuse());
    auto* plain = dynamic_cast<quarn::graphics::Shader*>(mesh(*scene, 1)->getSubMeshes()[0]->getMaterial());
    ASSERT_NE(nullptr, plain);
    EXPECT_NE(stone, plain);
}

// A library that names itself or one of the files being read would be read
// without end.
TEST_F(OBJImporterTest, CircularMaterialLibrariesAreSkipped)
{
    // Reading a.mtl opens b.mtl, which names a.mtl and then itself while both are still open. Each
    // of those two references is skipped with one warning, and reading carries on.
    add("a.mtl", "newmtl a\nmtllib b.mtl\n");
    add("b.mtl", "newmtl b\nmtllib a.mtl\nmtllib b.mtl\n");
    quarn::test::LogCapture log;
    SceneRefPtr scene = import(VALUES + "mtllib a.mtl\nusemtl b\nf 1 2 3\n");
    EXPECT_EQ(1u, log.count("Material file 'a.mtl' is already being read, skipped!"));
    EXPECT_EQ(1u, log.count("Material file 'b.mtl' is already being read, skipped!"));
    ASSERT_NE(nullptr, mesh(*scene));
    // The material from the nested library must still arrive, so skipping a circular reference may
    // not discard what b.mtl defined before it.
    EXPECT_NE(nullptr, mesh(*scene)->getSubMeshes()[0]->getMaterial());
}

} // namespace
} // namespace quarn::import
