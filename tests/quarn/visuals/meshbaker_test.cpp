/*
 * Checks how MeshBaker merges visuals into one mesh: addVisual and addScene collect sources
 * together with their world transform, and a bake writes their vertices one source after another
 * into a single buffer, moved to world space, with indices shifted by the vertices that came
 * before. How sources share sub-meshes depends on the bake's two flags or on a texture atlas.
 * Sources that differ in colours, primitive type or index data have to end up in one common
 * layout. StubAtlas and TexturedMaterial supply the atlas and the textures for the last test.
 */
#include "quarn/visuals/meshbaker.h"

#include "quarn/assets/asset.h"
#include "quarn/assets/assetdescription.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/visuals/meshbakeratlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/node.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::math::Matrix;
using quarn::objects::MeshRefPtr;

class MeshBakerTest : public MeshFixture
{
protected:
    VertexFormat positions{VertexFormat::VF_POSITION};
    VertexFormat withNormals{VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL};
    std::vector<float> triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Two separate objects of the same class and content: the tests expect one sub-mesh for a and
    // one for b, so materials are told apart by object and not by content.
    quarn::graphics::MaterialRefPtr a = new quarn::graphics::DefaultMaterial;
    quarn::graphics::MaterialRefPtr b = new quarn::graphics::DefaultMaterial;

    MeshRefPtr triangleMesh(quarn::graphics::Material* material, const char* name = "")
    {
        MeshRefPtr mesh = makeMesh(positions, triangle, {{0, 1, 2}});
        mesh->getSubMeshes()[0]->setMaterial(material);
        mesh->getSubMeshes()[0]->setName(name);
        return mesh;
    }
};

TEST_F(MeshBakerTest, SameMaterialJoinsWithShiftedIndicesInWorldSpace)
{
    MeshRefPtr first = triangleMesh(a.get());
    MeshRefPtr second = triangleMesh(a.get());
    MeshBaker baker;
    baker.addVisual(Matrix::IDENTITY, *first);
    baker.addVisual(Matrix::translationMatrix(10, 0, 0), *second);
    MeshRefPtr baked = new quarn::objects::Mesh;
    // With both flags false, sources are grouped by material. The first flag joins them into one
    // sub-mesh without a material, the second keeps one sub-mesh per source.
    baker.bake(*baked, false, false);
    ASSERT_EQ(baked->getSubMeshes().size(), 1u);
    EXPECT_EQ(baked->getSubMeshes()[0]->getMaterial(), a.get());
    // The second triangle's 0, 1, 2 become 3, 4, 5 since the first put three vertices before them.
    // Vertex 4 is its corner (1, 0, 0), moved by 10 to x = 11.
    EXPECT_EQ(subMeshIndices(*baked, 0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(attribute(*baked->getVertexBuffer(), 4, POSITION), (std::vector<float>{11, 0, 0}));
    // Entries stay collected: a second bake gives the same.
    baker.bake(*baked, false, false);
    EXPECT_EQ(baked->getVertexBuffer()->getVertexCount(), 6u);
}

// Groups follow the first appearance of their material, not its address.
TEST_F(MeshBakerTest, SubMeshesPerMaterialInOrderOfFirstAppearanceOrPerSource)
{
    // Both orders are run because one of them has the material at the higher address first, where
    // sorting by pointer would swap the sub-meshes.
    for (const auto& [first, second] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
        MeshRefPtr one = triangleMesh(first, "one");
        MeshRefPtr two = triangleMesh(second, "two");
        MeshRefPtr three = triangleMesh(first, "three");
        MeshBaker baker;
        for (MeshRefPtr mesh : {one, two, three})
            baker.addVisual(Matrix::IDENTITY, *mesh);
        MeshRefPtr baked = new quarn::objects::Mesh;
        baker.bake(*baked, false, false);
        ASSERT_EQ(baked->getSubMeshes().size(), 2u);
        EXPECT_EQ(baked->getSubMeshes()[0]->getMaterial(), first);
        EXPECT_EQ(baked->getSubMeshes()[0]->getName(), "");
        // "one" and "three" share a material but keep their places in the vertex buffer, 0 to 2
        // and 6 to 8; grouping gathers indices, not vertices.
        EXPECT_EQ(subMeshIndices(*baked, 0), (std::vector<std::uint32_t>{0, 1, 2, 6, 7, 8}));
        EXPECT_EQ(baked->getSubMeshes()[1]->getName(), "two") << "a group of one takes its entry's name";

        baker.bake(*baked, false, true);
        ASSERT_EQ(baked->getSubMeshes().size(), 3u);
        const char* names[] = {"one", "two", "three"};
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_EQ(baked->getSubMeshes()[s]->getName(), names[s]);
            EXPECT_EQ(subMeshIndices(*baked, s).front(), 3 * s);
        }

        baker.bake(*baked, true, false);
        // The same target mesh went from 2 to 3 and now to 1 sub-mesh: a bake replaces those of
        // the bake before instead of adding to them.
        ASSERT_EQ(baked->getSubMeshes().size(), 1u);
        EXPECT_EQ(baked->getSubMeshes()[0]->getMaterial(), nullptr);
        EXPECT_EQ(subMeshIndices(*baked, 0).size(), 9u);
    }
}

TEST_F(MeshBakerTest, NormalsAreTransformedAndNormalised)
{
    // Position and normal alternate: vertex 1 at (1, 0, 0) has a zero normal, and vertex 2 has (0,
    // 3, 4), whose length of 5 gives (0, 0.6, 0.8).
    MeshRefPtr mesh = makeMesh(withNormals, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 4}, {{0, 1, 2}});
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
    quarn::objects::NodeRefPtr child = new quarn::objects::Node(mesh.get());
    // The scale sits on the parent while the mesh hangs on the child, so vertex 1 gets to x = 2
    // only if addScene carries the parent's transform down.
    root->setScaleXYZ(2, 2, 2);
    root->addChild(child.get());
    MeshBaker baker;
    baker.addScene(*root);
    MeshRefPtr baked = new quarn::objects::Mesh;
    baker.bake(*baked, false, false);
    VertexBuffer& vertices = *baked->getVertexBuffer();
    EXPECT_EQ(attribute(vertices, 1, POSITION), (std::vector<float>{2, 0, 0}));
    EXPECT_EQ(attribute(vertices, 0, NORMAL), (std::vector<float>{0, 0, 1}));
    // A zero normal has no direction to stretch to length 1, and dividing by its length would give
    // NaN; the bake puts (0, 0, 1) in its place.
    EXPECT_EQ(attribute(vertices, 1, NORMAL), (std::vector<float>{0, 0, 1})) << "a zero normal";
    EXPECT_EQ(attribute(vertices, 2, NORMAL), (std::vector<float>{0, 0.6f, 0.8f}));
}

TEST_F(MeshBakerTest, SourcesWithoutColoursBakeWhite)
{
    MeshRefPtr plain = triangleMesh(a.get());
    MeshRefPtr coloured = makeMesh(positions, {}, {{0, 1, 2}});
    VertexBuffer& buffer = *coloured->getVertexBuffer();
    buffer.setFormat(VertexFormat(VertexFormat::VF_POSITION | VertexFormat::VF_COLOR));
    buffer.setCount(3);
    {
        // The braces end the iterator, and its write lock with it, before the baker reads this
        // buffer.
        quarn::graphics::VertexIterator it(buffer, quarn::core::BufferBase::LOCK_WRITE);
        for (int v = 0; v < 3; ++v, it.next()) {
            it.setPosition(float(v), 0, 0);
            it.setColor(0, 0, 0, 0);
        }
    }
    MeshBaker baker;
    baker.addVisual(Matrix::IDENTITY, *coloured);
    baker.addVisual(Matrix::IDENTITY, *plain);
    MeshRefPtr baked = new quarn::objects::Mesh;
    baker.bake(*baked, true, false);
    VertexBuffer& vertices = *baked->getVertexBuffer();
    ASSERT_TRUE(vertices.getFormat().hasFlag(VertexFormat::VF_COLOR));
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ);
    const std::uint32_t stride = vertices.getFormat().getStride();
    const std::uint32_t offset = vertices.getFormat().getOffset(VertexFormat::SLOT_COLOR);
    for (std::uint32_t v = 0; v < 6; ++v)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(lock.data()[v * stride + offset + c], v < 3 ? 0 : 255) << "vertex " << v;
}

TEST_F(MeshBakerTest, IndicesWidenAbove65535Vertices)
{
    std::vector<float> many(70000 * 3, 0.0f);
    MeshRefPtr mesh = makeMesh(positions, many, {});
    mesh->addSubMesh(new quarn::objects::SubMesh(makeIndices({0, 1, 69999}, IndexBuffer::TRIANGLE_LIST, 4).get(), nullptr));
    MeshBaker baker;
    baker.addVisual(Matrix::IDENTITY, *mesh);
    MeshRefPtr baked = new quarn::objects::Mesh;
    baker.bake(*baked, false, false);
    EXPECT_EQ(baked->getSubMeshes()[0]->getIndexBuffer()->getElementSize(), 4u);
    EXPECT_EQ(subMeshIndices(*baked, 0), (std::vector<std::uint32_t>{0, 1, 69999}));
}

// Strips and fans cannot be appended to other sources: a mixed group
// becomes one triangle list, and a sub-mesh without index data bakes its
// vertex range.
TEST_F(MeshBakerTest, MixedPrimitiveTypesBecomeOneTriangleList)
{
    std::vector<float> quad = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    struct Case
    {
        // More than a label: the loop compares it with "two strips" and "list and vertex range" to
        // set those cases up, so the texts must change together.
        const char* what;
        // Empty in two cases with different meaning: the two strips then use 0, 1, 2, 3, while the
        // vertex range case gets its index buffer replaced below.
        std::vector<std::uint32_t> secondIndices;
        IndexBuffer::Type secondType;
        IndexBuffer::Type type;
        std::vector<std::uint32_t> indices;
    };
    // The first source puts four vertices in front, so the second's indices grow by 4. The strip
    // 4, 5, 6, 7 gives (4, 5, 6) and (6, 5, 7), the second triangle turned round to keep the
    // winding. The fan 4, 5, 7, 6 gives (4, 5, 7) and (4, 7, 6), both from its first corner.
    const Case cases[] = {
        {"list and strip", {0, 1, 2, 3}, IndexBuffer::TRIANGLE_STRIP, IndexBuffer::TRIANGLE_LIST,
            {0, 1, 2, 4, 5, 6, 6, 5, 7}},
        {"list and fan", {0, 1, 3, 2}, IndexBuffer::TRIANGLE_FAN, IndexBuffer::TRIANGLE_LIST, {0, 1, 2, 4, 5, 7, 4, 7, 6}},
        {"two strips", {}, IndexBuffer::TRIANGLE_STRIP, IndexBuffer::TRIANGLE_LIST, {0, 1, 2, 4, 5, 6, 6, 5, 7}},
        {"list and vertex range", {}, IndexBuffer::TRIANGLE_LIST, IndexBuffer::TRIANGLE_LIST, {0, 1, 2, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        const bool twoStrips = std::string(c.what) == "two strips";
        MeshRefPtr first = makeMesh(positions, quad, {{0, 1, 2}}, twoStrips ? IndexBuffer::TRIANGLE_STRIP : IndexBuffer::TRIANGLE_LIST);
        MeshRefPtr second = makeMesh(positions, quad, {c.secondIndices.empty() ? std::vector<std::uint32_t>{0, 1, 2, 3} : c.secondIndices},
            c.secondType);
        if (std::string(c.what) == "list and vertex range") {
            quarn::core::RefPtr<IndexBuffer> range = makeIndices({});
            range->setRange(0, 3);
            second->getSubMeshes()[0]->setIndexBuffer(range.get());
        }
        MeshBaker baker;
        baker.addVisual(Matrix::IDENTITY, *first);
        baker.addVisual(Matrix::IDENTITY, *second);
        MeshRefPtr baked = new quarn::objects::Mesh;
        baker.bake(*baked, true, false);
        IndexBuffer& indices = *baked->getSubMeshes()[0]->getIndexBuffer();
        EXPECT_EQ(indices.getPrimitiveType(), c.type) << c.what;
        // The explicit this is needed since the local variable indices hides the fixture's method
        // of that name.
        EXPECT_EQ(this->indices(indices), c.indices) << c.what;
    }
}

// An atlas of textures placed side by side, each a rectangle of 64 x 64 in
// an atlas 256 wide and 64 high.
class StubAtlas
{
public:
    // Textures are held as plain pointers and found by address, so they must outlive the atlas;
    // the order of adding sets their place from left to right.
    void add(quarn::graphics::Texture& texture) { m_textures.push_back(&texture); }
    const quarn::graphics::Texture* findEntry(const quarn::graphics::Texture& texture) const
    {
        for (const quarn::graphics::Texture* held : m_textures)
            if (held == &texture)
                return held;
        return nullptr;
    }
    void remapTextureCoordinates(VertexBuffer& buffer, const quarn::graphics::Texture& texture)
    {
        const float left = float(64 * (std::find(m_textures.begin(), m_textures.end(), &texture) - m_textures.begin()));
        const std::uint32_t stride = buffer.getFormat().getStride();
        const std::uint32_t offset = buffer.getFormat().getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
        quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
        for (std::uint32_t v = 0; v < buffer.getVertexCount(); ++v) {
            float* uv = reinterpret_cast<float*>(lock.data() + v * stride + offset);
            // The divisor just above 1 lets a coordinate of exactly 1 stay 1, where fmod by 1
            // would make it 0 and move the right edge to the left. For the second texture, u = 1
            // gives 64 / 256 + 64 / 256 = 0.5. The other coordinate is left alone because the
            // rectangles are as high as the atlas.
            uv[0] = std::fmod(uv[0], 1.00001f) * 64 / 256 + left / 256;
        }
    }

private:
    std::vector<const quarn::graphics::Texture*> m_textures;
};

class TexturedMaterial : public quarn::graphics::Material
{
public:
    explicit TexturedMaterial(quarn::graphics::Texture* texture) : m_texture(texture) {}
    Material* clone() override { return new TexturedMaterial(m_texture.get()); }
    void buildShader(quarn::graphics::Shader& shader) override
    {
        // m_texture is private and has no accessor, so a bake can learn of the texture only
        // through the texture state filled here.
        shader.getOrCreateTextureState()->setTexture(0, m_texture.get());
    }

private:
    quarn::graphics::TextureRefPtr m_texture;
};

TEST_F(MeshBakerTest, AtlasBakeRemapsTexturedEntriesIntoOneSubMesh)
{
    VertexFormat textured(VertexFormat::VF_POSITION | VertexFormat::textureCountFlags(1));
    std::vector<float> vertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    quarn::graphics::TextureRefPtr first = new quarn::graphics::Texture;
    quarn::graphics::TextureRefPtr second = new quarn::graphics::Texture;
    quarn::assets::AssetDescription description;
    description.setPath("textures/rock.png");
    second->setSourceAsset(quarn::assets::AssetRefPtr(new quarn::assets::Asset(nullptr, &description)).get());
    MeshRefPtr one = makeMesh(textured, vertices, {{0, 1, 2}});
    MeshRefPtr two = makeMesh(textured, vertices, {{0, 1, 2}});
    // No material and no texture coordinates: such a source still joins the atlas bake, although
    // it has no texture to look up.
    MeshRefPtr plain = triangleMesh(nullptr);
    one->getSubMeshes()[0]->setMaterial(quarn::graphics::MaterialRefPtr(new TexturedMaterial(first.get())).get());
    two->getSubMeshes()[0]->setMaterial(quarn::graphics::MaterialRefPtr(new TexturedMaterial(second.get())).get());
    StubAtlas atlas;
    atlas.add(*first);
    atlas.add(*second);
    MeshBaker baker;
    for (MeshRefPtr mesh : {one, two, plain})
        baker.addVisual(Matrix::IDENTITY, *mesh);
    MeshRefPtr baked = new quarn::objects::Mesh;
    baker.bakeWithTextureAtlas(*baked, atlas);
    ASSERT_EQ(baked->getSubMeshes().size(), 1u);
    EXPECT_EQ(baked->getSubMeshes()[0]->getMaterial(), nullptr);
    EXPECT_EQ(subMeshIndices(*baked, 0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(attribute(*baked->getVertexBuffer(), 1, TEXCOORD0), (std::vector<float>{0.25f, 0}));
    EXPECT_EQ(attribute(*baked->getVertexBuffer(), 4, TEXCOORD0), (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(attribute(*one->getVertexBuffer(), 1, TEXCOORD0), (std::vector<float>{1, 0})) << "sources keep theirs";

    StubAtlas partial;
    partial.add(*first);
    MeshBaker again;
    again.addVisual(Matrix::IDENTITY, *two);
    try {
        again.bakeWithTextureAtlas(*baked, partial);
        ADD_FAILURE() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_EQ(e.getMessage(), "Texture 'textures/rock.png' not found in texture atlas!");
    }
}

} // namespace
} // namespace quarn::visuals::test
