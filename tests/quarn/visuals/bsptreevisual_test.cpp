/*
 * Checks which surfaces a BSP tree visual queues for a camera and how it turns into a plain mesh.
 * Queueing walks from the root to the camera's cell, takes that cell's cluster, looks up the
 * visible clusters and goes through their cells' surface references, queueing each surface once.
 * Without a usable cell, cluster or visibility table, every cell counts as visible. The tables are
 * filled by hand in the fixture and then bent by single tests, with expected results given as
 * surface numbers.
 */
#include "quarn/visuals/bsptreevisual.h"

#include <vector>

#include "quarn/graphics/shader.h"
#include "quarn/objects/mesh.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::visuals::test {
namespace {

using quarn::math::Vector;

// Plane x = 0 splits two cells of clusters 0 and 1; a third cell without
// cluster hangs nowhere in the tree. Surfaces 0 and 2 share shader A.
class BSPTreeVisualTest : public MeshFixture
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        visual = new BSPTreeVisual;
        quarn::core::RefPtr<VertexBuffer> vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        fillVertices(*vertices, VertexFormat(VertexFormat::VF_POSITION), std::vector<float>(3 * 9, 0.0f));
        visual->setVertexBuffer(vertices.get());
        visual->addSubMesh(new quarn::objects::SubMesh(makeIndices({0, 1, 2, 3, 4, 5, 6, 7, 8}).get(), nullptr));
        // A negative child is the complement of a cell number: ~0 leads to cell 0 on the positive
        // x side, ~1 to cell 1.
        visual->nodes().push_back({{Vector(1, 0, 0, 0), 0.0f}, ~0, ~1});
        // Each entry gives the cluster, the first surface reference and the number of references:
        // cell 1 takes references 1 and 2, cell 2 takes 3 and 4, which name surfaces 0 and 2.
        visual->cells() = {{0, 0, 1, {}}, {1, 1, 2, {}}, {-1, 3, 2, {}}};
        visual->surfaceReferences() = {0, 1, 2, 0, 2};
        for (int s = 0; s < 3; ++s) {
            BSPTreeVisual::Surface surface;
            surface.firstIndex = 3 * s;
            surface.indexCount = 3;
            surface.indexBuffer = visual->getSubMeshes()[0]->getIndexBuffer();
            surface.shader = s == 1 ? b : a;
            visual->surfaces().push_back(surface);
        }
        // One row per camera cluster, one bit per cluster seen: row 0 has only bit 0, row 1 has
        // bits 0 and 1.
        visual->visibility() = {{0b01}, {0b11}};
    }

    // The surfaces queued for a camera, by their first index / 3.
    std::vector<int> queued(const Vector& camera)
    {
        quarn::render::RenderQueueState state;
        quarn::render::RenderRequest request;
        request.state = &state;
        request.pools = &state.pools;
        request.cameraPosition = &camera;
        request.distance = 4.0f;
        visual->addToRenderQueue(request);
        std::vector<int> out;
        for (const quarn::render::RenderJob* job : state.jobs) {
            out.push_back(job->first / 3);
            EXPECT_EQ(job->count, 3);
            EXPECT_EQ(job->depth, 4.0f);
            EXPECT_EQ(job->shader, out.back() == 1 ? b.get() : a.get());
            EXPECT_EQ(job->vertexBuffer, visual->getVertexBuffer());
        }
        state.pools.release();
        return out;
    }

    BSPTreeVisualRefPtr visual;
    quarn::graphics::ShaderRefPtr a = new quarn::graphics::Shader;
    quarn::graphics::ShaderRefPtr b = new quarn::graphics::Shader;
};

TEST_F(BSPTreeVisualTest, QueuesTheSurfacesOfTheCellsVisibleFromTheCamera)
{
    EXPECT_EQ(visual->locateCell(Vector(1, 0, 0, 1)), 0);
    EXPECT_EQ(visual->locateCell(Vector(-1, 0, 0, 1)), 1);
    // Cluster 0 sees only itself; the cell without cluster is not drawn.
    EXPECT_EQ(queued(Vector(1, 0, 0, 1)), (std::vector<int>{0}));
    // Cluster 1 sees both; surface 0 is queued once.
    EXPECT_EQ(queued(Vector(-1, 0, 0, 1)), (std::vector<int>{0, 1, 2}));
    visual->visibility().clear();
    EXPECT_EQ(queued(Vector(1, 0, 0, 1)), (std::vector<int>{0, 1, 2}));
}

TEST_F(BSPTreeVisualTest, ACameraWithoutClusterSeesEveryCell)
{
    // The root itself is a leaf here, so any point lands in cell 2, whose cluster is -1.
    visual->setRoot(~2);
    EXPECT_EQ(visual->locateCell(Vector(5, 5, 5, 1)), 2);
    EXPECT_EQ(queued(Vector(1, 0, 0, 1)), (std::vector<int>{0, 1, 2}));
    visual->cells().clear();
    EXPECT_TRUE(queued(Vector(1, 0, 0, 1)).empty());
}

// Tables filled from outside may be inconsistent: the walk ends and bad
// references are skipped.
TEST_F(BSPTreeVisualTest, BadTablesNeitherHangNorReadOutOfBounds)
{
    visual->nodes()[0].front = 0; // a cycle
    EXPECT_EQ(visual->locateCell(Vector(1, 0, 0, 1)), -1);
    EXPECT_EQ(queued(Vector(1, 0, 0, 1)), (std::vector<int>{0, 1, 2}));
    visual->nodes()[0].front = 7; // past the nodes
    EXPECT_EQ(visual->locateCell(Vector(1, 0, 0, 1)), -1);
    visual->nodes()[0].front = ~9; // past the cells
    visual->cells()[0].surfaceReferenceCount = 9;
    visual->surfaceReferences()[1] = 99;
    // With no cell found for the camera all cells are drawn; reference 1 is skipped and with it
    // surface 1, which no other reference names.
    EXPECT_EQ(queued(Vector(1, 0, 0, 1)), (std::vector<int>{0, 2}));
    visual->cells()[0].cluster = 40; // past the table's bits
    // The camera is in cell 1, cluster 1. Cell 0 drops out since its cluster has no bit, and cell
    // 1 has only surface 2 left after its bad reference.
    EXPECT_EQ(queued(Vector(-1, 0, 0, 1)), (std::vector<int>{2}));
}

TEST_F(BSPTreeVisualTest, ConvertsToAMeshWithOneSubMeshPerShader)
{
    visual->surfaces().push_back({});
    visual->surfaces().back().firstIndex = 7;
    visual->surfaces().back().indexCount = 5; // past the indices: adds nothing
    quarn::objects::MeshRefPtr mesh = visual->convertToMesh();
    EXPECT_EQ(mesh->getVertexBuffer(), visual->getVertexBuffer());
    // Three groups: surfaces 0 and 2 for shader a, surface 1 for b, and the added surface, whose
    // shader was never set and whose range 7 to 11 leaves the nine indices.
    ASSERT_EQ(mesh->getSubMeshes().size(), 3u);
    EXPECT_EQ(mesh->getSubMeshes()[0]->getMaterial(), a.get());
    EXPECT_EQ(subMeshIndices(*mesh, 0), (std::vector<std::uint32_t>{0, 1, 2, 6, 7, 8}));
    EXPECT_EQ(mesh->getSubMeshes()[1]->getMaterial(), b.get());
    EXPECT_EQ(subMeshIndices(*mesh, 1), (std::vector<std::uint32_t>{3, 4, 5}));
    EXPECT_TRUE(subMeshIndices(*mesh, 2).empty());
    EXPECT_EQ(visual->getSubMeshes().size(), 1u) << "the visual itself is unchanged";

    BSPTreeVisualRefPtr copy = static_cast<BSPTreeVisual*>(visual->clone());
    EXPECT_EQ(copy->surfaces().size(), 4u);
    EXPECT_EQ(copy->getVertexBuffer(), visual->getVertexBuffer());
    EXPECT_FALSE(copy->classFlag());
}

} // namespace
} // namespace quarn::visuals::test
