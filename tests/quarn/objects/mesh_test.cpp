/*
 * Checks the ways in which a mesh gets its geometry: by a deep copy from another visual, by
 * cloning, or from a vertex generator. Loading a box gives the mesh buffers and materials of its
 * own, whereas a clone gets new sub meshes that point to the same buffers and materials. A
 * generator runs from updateMeshIfDirty once the vertices are marked dirty. The last test covers
 * the resource that holds a mesh and the entries in the type registry.
 */
#include "quarn/objects/mesh.h"

#include <vector>

#include "quarn/graphics/defaultmaterial.h"
#include "quarn/objects/box.h"
#include "quarn/objects/meshimporter.h"
#include "quarn/objects/meshresource.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {
namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

class MeshTest : public PrimitiveFixture
{
};

// Sets x of every vertex to 7.
class SevenGenerator : public quarn::graphics::VertexGenerator
{
public:
    // Overwrites the first float of each vertex, which the test reads back as the x of the
    // position, so it relies on the position coming first in the vertex layout.
    void generate(std::uint8_t* data, std::uint32_t count) override
    {
        // The index is widened before it is multiplied by the stride, so that the byte offset is
        // not limited to 32 bits where size_t is wider.
        for (std::uint32_t v = 0; v < count; ++v)
            reinterpret_cast<float*>(data + std::size_t(v) * getFormat().getStride())[0] = 7.0f;
        ++runs;
    }
    int runs = 0;
};

TEST_F(MeshTest, LoadVisualCopiesABoxIndependently)
{
    quarn::core::RefPtr<Box> box = new Box(2.0f);
    box->updateMeshIfDirty();
    box->getOrCreateSubMesh()->setMaterial(quarn::graphics::MaterialRefPtr(new quarn::graphics::DefaultMaterial).get());
    MeshRefPtr mesh = new Mesh;
    mesh->loadVisual(box.get());
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    EXPECT_NE(mesh->getVertexBuffer(), box->getVertexBuffer());
    // Six faces with four corners each. Corners are not shared between faces, or there would be
    // only 8 vertices.
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 24u);
    ASSERT_EQ(mesh->getSubMeshes().size(), box->getSubMeshes().size());
    IndexBuffer& copied = *mesh->getSubMeshes()[0]->getIndexBuffer();
    EXPECT_NE(&copied, box->getSubMeshes()[0]->getIndexBuffer());
    EXPECT_EQ(copied.getPrimitiveType(), box->getSubMeshes()[0]->getIndexBuffer()->getPrimitiveType());
    EXPECT_EQ(indices(copied), indices(*box->getSubMeshes()[0]->getIndexBuffer()));
    EXPECT_NE(mesh->getSubMeshes()[0]->getMaterial(), nullptr);
    EXPECT_NE(mesh->getSubMeshes()[0]->getMaterial(), box->getSubMeshes()[0]->getMaterial());
    EXPECT_TRUE(mesh->classFlag());
    EXPECT_EQ(mesh->asMesh(), mesh.get());
    EXPECT_EQ(box->asMesh(), nullptr);

    // Read before the box grows to a width of 10; if the two shared a buffer, the mesh's x would
    // change with the box.
    const Vector before = attribute(*mesh, 0, quarn::graphics::VertexFormat::SLOT_POSITION);
    box->setWidth(10.0f);
    box->updateMeshIfDirty();
    EXPECT_EQ(attribute(*mesh, 0, quarn::graphics::VertexFormat::SLOT_POSITION).x, before.x);

    // The mesh as its own source changes nothing.
    VertexBuffer* own = mesh->getVertexBuffer();
    // Without a test for this case, the mesh could replace the very buffer that it is reading
    // from.
    mesh->loadVisual(mesh.get());
    EXPECT_EQ(mesh->getVertexBuffer(), own);
}

TEST_F(MeshTest, SourceWithoutVertexBufferLeavesTheTargetUnchanged)
{
    quarn::core::RefPtr<Box> box = new Box(1.0f);
    MeshRefPtr mesh = new Mesh;
    mesh->loadVisual(box.get());
    VertexBuffer* vertices = mesh->getVertexBuffer();
    MeshRefPtr empty = new Mesh;
    empty->addSubMesh(new SubMesh);
    // The source comes first, the target second. The source has a sub mesh but no vertices, so
    // nothing may be taken from it; two sub meshes afterwards would mean that the empty one had
    // been appended.
    Mesh::copyGeometryFrom(*empty, *mesh);
    EXPECT_EQ(mesh->getVertexBuffer(), vertices);
    EXPECT_EQ(mesh->getSubMeshes().size(), 1u);
    EXPECT_TRUE(mesh->classFlag());
}

TEST_F(MeshTest, CloneSharesBuffersAndMaterials)
{
    quarn::core::RefPtr<Box> box = new Box(1.0f);
    box->updateMeshIfDirty();
    box->getOrCreateSubMesh()->setMaterial(quarn::graphics::MaterialRefPtr(new quarn::graphics::DefaultMaterial).get());
    MeshRefPtr mesh = new Mesh;
    mesh->loadVisual(box.get());
    MeshRefPtr copy = static_cast<Mesh*>(mesh->clone());
    EXPECT_EQ(copy->getVertexBuffer(), mesh->getVertexBuffer());
    ASSERT_EQ(copy->getSubMeshes().size(), 1u);
    EXPECT_NE(copy->getSubMeshes()[0].get(), mesh->getSubMeshes()[0].get());
    // Because these are shared, a change made to the index buffer or the material through the copy
    // also shows in the original.
    EXPECT_EQ(copy->getSubMeshes()[0]->getIndexBuffer(), mesh->getSubMeshes()[0]->getIndexBuffer());
    EXPECT_EQ(copy->getSubMeshes()[0]->getMaterial(), mesh->getSubMeshes()[0]->getMaterial());
    EXPECT_TRUE(copy->classFlag());
}

TEST_F(MeshTest, VertexGeneratorRunsWhenTheVerticesAreDirty)
{
    quarn::core::RefPtr<Box> box = new Box(1.0f);
    MeshRefPtr mesh = new Mesh;
    mesh->loadVisual(box.get());
    const Vector before = attribute(*mesh, 3, quarn::graphics::VertexFormat::SLOT_POSITION);
    // No generator is set yet, so even an update forced by both flags has to keep the loaded
    // vertices.
    mesh->raiseFlag(Visual::FLAG_VERTICES_DIRTY | Visual::FLAG_MESH_DIRTY);
    mesh->updateMeshIfDirty();
    EXPECT_EQ(attribute(*mesh, 3, quarn::graphics::VertexFormat::SLOT_POSITION).x, before.x);

    quarn::core::RefPtr<SevenGenerator> generator = new SevenGenerator;
    mesh->setVertexGenerator(generator.get());
    mesh->raiseFlag(Visual::FLAG_VERTICES_DIRTY);
    mesh->updateMeshIfDirty();
    EXPECT_EQ(generator->runs, 1);
    // Reading vertex 3 instead of vertex 0 also checks the stride: with a stride of 0, all writes
    // would land on vertex 0.
    EXPECT_EQ(attribute(*mesh, 3, quarn::graphics::VertexFormat::SLOT_POSITION).x, 7.0f);
}

TEST_F(MeshTest, ResourceHoldsTheMeshAndTypesAreRegistered)
{
    MeshRefPtr mesh = new Mesh;
    quarn::core::RefPtr<MeshResource> resource = new MeshResource;
    EXPECT_EQ(resource->data(), nullptr);
    resource->setMesh(mesh.get());
    // Setting the same mesh again must not add a reference. The count stays at 2, one for the
    // local pointer and one for the resource.
    resource->setMesh(mesh.get());
    EXPECT_EQ(resource->data(), mesh.get());
    EXPECT_EQ(mesh->getReferenceCount(), 2);

    auto& registry = quarn::reflect::TypeRegistry::instance();
    // Types are found by their full name, namespaces included. A type that was not registered
    // would come back as null, so each lookup is asserted before its result is used.
    quarn::reflect::Type* meshType = registry.getTypeByName("quarn::objects::Mesh");
    ASSERT_NE(meshType, nullptr);
    EXPECT_TRUE(meshType->isDerivedFrom(registry.getTypeByName("quarn::objects::Visual")));
    EXPECT_NE(meshType->findOwnMethod("loadVisual"), nullptr);
    quarn::reflect::Type* resourceType = registry.getTypeByName("quarn::objects::MeshResource");
    ASSERT_NE(resourceType, nullptr);
    EXPECT_NE(resourceType->findOwnProperty("mesh"), nullptr);
    quarn::reflect::Type* importerType = registry.getTypeByName("quarn::objects::MeshImporter");
    ASSERT_NE(importerType, nullptr);
    EXPECT_TRUE(importerType->isDerivedFrom(registry.getTypeByName("quarn::assets::Importer")));
}

} // namespace
} // namespace quarn::objects::test
