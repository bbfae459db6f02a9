/*
 * Covers the geometry side of visuals: culling of sub-meshes against the view, ray hits, triangle
 * lists with their neighbours, validation, normals and shadow volumes. Boxes serve as well-formed
 * meshes, and a small visual built from raw positions and indices supplies the odd ones. Much of
 * this data is cached between calls, so many tests follow one pattern: use the mesh, change a
 * buffer, node or flag, use it again and check that the result follows. Expected numbers are
 * worked out from the coordinates in the test, so a changed coordinate needs its numbers changed
 * as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <cmath>

#include "quarn/graphics/defaultmaterial.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/objects/box.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submeshmerge.h"
#include "quarn/render/nonparanoidrenderqueue.h"
#include "tests/quarn/render/renderfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::render::test {
namespace {

using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Ray;
using quarn::math::Vector;
using quarn::objects::Box;
using quarn::objects::Node;

// Positions and triangle-list indices given as they are, sound or not.
class MeshVisual : public quarn::objects::Visual
{
public:
    // The indices are stored without any check against the number of positions, so a test can
    // build a mesh with an index out of range on purpose.
    MeshVisual(std::vector<float> positions, std::vector<std::uint32_t> indices)
        : m_positions(std::move(positions)), m_indices(std::move(indices))
    {
    }
    // Rebuilds both buffers from the stored vectors: first the vertices, then a single sub-mesh
    // with the indices. It has to give the same result when it is called again after replace.
    void updateMesh() override
    {
        auto* vertices = getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        vertices->setFormatFlags(VertexFormat::VF_POSITION);
        // Three floats make a vertex, so the number of positions must be a multiple of three.
        vertices->setCount(std::uint32_t(m_positions.size() / 3));
        {
            // The inner block ends this lock before the sub-mesh is created.
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::copy(m_positions.begin(), m_positions.end(), lock.as<float>());
        }
        // Without this a second update would add another sub-mesh and draw the triangles twice.
        clearSubMeshes();
        IndexBuffer* indices = createSubMesh(nullptr, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        // Four bytes per index, to match the std::uint32_t values copied in below. Small meshes
        // therefore use wider indices than they need, which the validation test relies on.
        indices->setElementSize(4);
        indices->setCount(std::uint32_t(m_indices.size()));
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::copy(m_indices.begin(), m_indices.end(), lock.as<std::uint32_t>());
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new MeshVisual(*this); }
    // Swaps the source data and marks the mesh dirty. The buffers keep the old geometry until the
    // next use of the mesh runs updateMesh.
    void replace(std::vector<float> positions, std::vector<std::uint32_t> indices)
    {
        m_positions = std::move(positions);
        m_indices = std::move(indices);
        raiseFlag(FLAG_MESH_DIRTY);
    }

private:
    std::vector<float> m_positions;
    std::vector<std::uint32_t> m_indices;
};

// The jobs one frame of an orthographic camera looking down -z makes of the
// visual. A flush gives the matrices back to the queue's pool, so they are
// set for each frame.
std::size_t jobsOfOneFrame(NonParanoidRenderQueue& queue, Node& node, quarn::objects::Visual& visual,
                           RenderRequest& request)
{
    queue.setModelMatrix(node.matrixAbsolute());
    queue.setViewMatrix(Matrix::IDENTITY);
    // The view covers x and y from -10 to 10, and the tests place their boxes at z = -50, well
    // between the planes at 1 and 100. Moving a box along x alone therefore decides what is
    // culled.
    queue.setProjectionMatrix(Matrix::orthogonalMatrix(-10, 10, 10, -10, 1, 100));
    queue.enqueue(visual, request);
    // Has to be read before the flush, which empties the queue.
    const std::size_t count = queue.jobCount();
    queue.flush(request);
    return count;
}

class VisualGeometryTest : public RenderFixture
{
};

TEST_F(VisualGeometryTest, SubMeshCullingScalesTheSpheresWithTheNode)
{
    RefPtr<Box> box = new Box;
    // Gives the box six sub-meshes, one per face, which can be culled one by one.
    box->setSeparateFaces(true);
    RefPtr<Node> node = new Node(box.get());
    node->setTranslation(Vector(25, 0, -50, 1));
    // A box of edge 1 becomes 40 wide. The right face at x = 45 has a sphere of radius 28.3 that
    // reaches down to 16.7, still outside the limit of 10. The top face, centred at x = 25,
    // reaches down to -3.3 and counts as visible; with an unscaled radius of 0.7 it would be
    // dropped.
    node->setScale(Vector(40, 40, 40, 0));

    NonParanoidRenderQueue queue;
    queue.setModelMatrix(node->matrixAbsolute());
    queue.setViewMatrix(Matrix::IDENTITY);
    queue.setProjectionMatrix(Matrix::orthogonalMatrix(-10, 10, 10, -10, 1, 100));
    RenderRequest request;
    request.node = node.get();
    request.distance = 7.0f;
    queue.enqueue(*box, request);
    // The box spans x 5..45: only the right face lies wholly outside.
    ASSERT_EQ(queue.jobCount(), 5u);
    for (const RenderJob* job : queue.state().jobs) {
        EXPECT_EQ(job->node, node.get());
        EXPECT_EQ(job->depth, 7.0f);
        // The job points at the caller's request and does not copy it, so the request has to live
        // until the queue is flushed.
        EXPECT_EQ(job->request, &request);
        // Makes sure that the right face is the one that is missing, not just that some face is.
        EXPECT_NE(job->indexBuffer, box->getFaceSubMesh(Box::FACE_RIGHT)->getIndexBuffer());
        ASSERT_NE(job->shader, nullptr);
    }
    queue.flush(request);
}

// Sub-meshes of lines are bounded by the vertices they draw as well.
TEST_F(VisualGeometryTest, SubMeshCullingBoundsSubMeshesOfEveryPrimitiveType)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    // The sub-meshes exist only after the mesh has been built, so this comes before the loop over
    // them.
    box->updateMeshIfDirty();
    for (const quarn::objects::SubMeshRefPtr& subMesh : box->getSubMeshes())
        subMesh->getIndexBuffer()->setPrimitiveType(IndexBuffer::LINE_STRIP);
    RefPtr<Node> node = new Node(box.get());
    node->setTranslation(Vector(25, 0, -50, 1));
    node->setScale(Vector(40, 40, 40, 0));

    NonParanoidRenderQueue queue;
    RenderRequest request;
    request.node = node.get();
    EXPECT_EQ(jobsOfOneFrame(queue, *node, *box, request), 5u) << "the right face lies wholly outside";
}

// The spheres are kept between frames: vertices and indices edited in place
// count, also for a visual that made its own vertex buffer.
TEST_F(VisualGeometryTest, SubMeshSpheresFollowVerticesAndIndicesEditedInPlace)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    RefPtr<Node> node = new Node(box.get());
    node->setTranslation(Vector(0, 0, -50, 1));
    NonParanoidRenderQueue queue;
    RenderRequest request;
    request.node = node.get();
    auto drawn = [&] { return jobsOfOneFrame(queue, *node, *box, request); };
    // At the centre of the view all six faces are visible. This frame also fills the cached
    // spheres that the edits below must invalidate.
    ASSERT_EQ(drawn(), 6u);

    // Adds dx to the x of every vertex in place, stepping by the format's stride so that other
    // vertex data is left alone. The lock ends with the lambda, before the next frame is drawn.
    auto shiftX = [&](float dx) {
        quarn::graphics::VertexBuffer& vertices = *box->getVertexBuffer();
        const VertexFormat& format = vertices.getFormat();
        quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
        for (std::uint32_t i = 0; i < vertices.getVertexCount(); ++i)
            reinterpret_cast<float*>(lock.as<std::uint8_t>() + i * format.getStride() +
                                     format.getOffset(VertexFormat::SLOT_POSITION))[0] += dx;
    };
    shiftX(100.0f);
    // The node has not moved, so only fresh spheres can tell that the box is now near x = 100.
    EXPECT_EQ(drawn(), 0u);
    shiftX(-100.0f);
    EXPECT_EQ(drawn(), 6u);

    // Only the left face lies wholly outside; then it is drawn from the
    // right face's vertices.
    node->setTranslation(Vector(-10.45f, 0, -50, 1));
    // The left face lies at x = -10.95 and its sphere of radius 0.71 reaches -10.24, just short of
    // the edge at -10. The front face is centred at -10.45 and reaches -9.74, so it stays.
    EXPECT_EQ(drawn(), 5u);
    IndexBuffer* left = box->getFaceSubMesh(Box::FACE_LEFT)->getIndexBuffer();
    IndexBuffer* right = box->getFaceSubMesh(Box::FACE_RIGHT)->getIndexBuffer();
    {
        quarn::graphics::DisplayBufferLock from(*right, quarn::core::BufferBase::LOCK_READ);
        quarn::graphics::DisplayBufferLock to(*left, quarn::core::BufferBase::LOCK_WRITE);
        // Copies index by index through the read and write helpers, because each buffer may have
        // its own element size.
        for (std::uint32_t i = 0; i < left->getIndexCount(); ++i)
            IndexBuffer::writeIndex(to.as<std::uint8_t>(), left->getElementSize(), i,
                                    IndexBuffer::readIndex(from.as<std::uint8_t>(), right->getElementSize(), i));
    }
    EXPECT_EQ(drawn(), 6u);
}

// Buffers swapped for others count as well: an index buffer set on the
// sub-mesh, and a vertex buffer set on the visual.
TEST_F(VisualGeometryTest, SubMeshSpheresFollowSwappedIndexAndVertexBuffers)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    RefPtr<Node> node = new Node(box.get());
    // Puts just the left face out of view, by the same small margin as in the test before.
    node->setTranslation(Vector(-10.45f, 0, -50, 1));
    NonParanoidRenderQueue queue;
    RenderRequest request;
    request.node = node.get();
    auto drawn = [&] { return jobsOfOneFrame(queue, *node, *box, request); };
    ASSERT_EQ(drawn(), 5u) << "the left face lies wholly outside";

    // The left face now draws the right face's vertices.
    quarn::objects::SubMesh* left = box->getFaceSubMesh(Box::FACE_LEFT);
    // clone returns a new object. The temporary RefPtr holds it until the sub-mesh has taken its
    // own reference, and it is released at the end of the statement.
    left->setIndexBuffer(RefPtr<IndexBuffer>(box->getFaceSubMesh(Box::FACE_RIGHT)->getIndexBuffer()->clone()).get());
    EXPECT_EQ(drawn(), 6u);

    // Works on a copy, so the box goes on using the unmoved vertices until the buffer is set.
    RefPtr<quarn::graphics::VertexBuffer> moved = box->getVertexBuffer()->clone();
    {
        const VertexFormat& format = moved->getFormat();
        quarn::graphics::DisplayBufferLock lock(*moved, quarn::core::BufferBase::LOCK_READ_WRITE);
        for (std::uint32_t i = 0; i < moved->getVertexCount(); ++i)
            reinterpret_cast<float*>(lock.as<std::uint8_t>() + i * format.getStride() +
                                     format.getOffset(VertexFormat::SLOT_POSITION))[0] += 100.0f;
    }
    // This reference keeps the replaced buffer alive, so that its listeners can still be counted
    // after the box has let go of it.
    RefPtr<quarn::graphics::VertexBuffer> old = box->getVertexBuffer();
    box->setVertexBuffer(moved.get());
    EXPECT_EQ(old->getListenerCount(), 0u) << "the replaced buffer is let go at once, not at the next draw";
    EXPECT_EQ(drawn(), 0u);

    // The visual and its six sub-meshes listen; a copy of a sub-mesh as
    // well; all of them are gone from the buffer with the visual.
    quarn::objects::SubMeshRefPtr copy = new quarn::objects::SubMesh(*left);
    // One for the visual, six for its sub-meshes and one for the copy.
    EXPECT_EQ(moved->getListenerCount(), 8u);
    copy = nullptr;
    // The node refers to the box too, so both references must go before the visual is destroyed
    // and its listeners leave the buffer.
    node = nullptr;
    box = nullptr;
    EXPECT_EQ(moved->getListenerCount(), 0u);
}

TEST_F(VisualGeometryTest, OneSubMeshIsNeverCulled)
{
    // Without separate faces the box has a single sub-mesh.
    RefPtr<Box> box = new Box;
    RefPtr<Node> node = new Node(box.get());
    NonParanoidRenderQueue queue;
    // At x = 500 the box is far outside the view, and it still makes a job: culling by sub-mesh
    // only starts with more than one of them.
    queue.setModelMatrix(Matrix::translationMatrix(500, 0, -50));
    queue.setViewMatrix(Matrix::IDENTITY);
    queue.setProjectionMatrix(Matrix::orthogonalMatrix(-10, 10, 10, -10, 1, 100));
    RenderRequest request;
    request.node = node.get();
    queue.enqueue(*box, request);
    EXPECT_EQ(queue.jobCount(), 1u);
    queue.flush(request);
}

TEST_F(VisualGeometryTest, MeshHitsReportBackFacesAndSkipHitsBehindTheRay)
{
    // Edge 2 around z = -10 puts the front face at -9 and the back face at -11, so a ray from z =
    // 0 meets them at distances 9 and 11.
    RefPtr<Box> box = new Box(2.0f);
    RefPtr<Node> node = new Node(box.get());
    node->setTranslation(Vector(0, 0, -10, 1));
    // The generic triangle test, not the box's slab test.
    const auto& outside = box->Visual::intersect(Ray(Vector(0.3f, 0.2f, 0, 1), Vector(0, 0, -1, 0)), node.get());
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_NEAR(outside[0]->distance, 9.0f, 1e-4f);
    EXPECT_TRUE(outside[0]->frontFacing);
    EXPECT_NEAR(outside[0]->normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(outside[1]->distance, 11.0f, 1e-4f);
    EXPECT_FALSE(outside[1]->frontFacing);

    // This ray starts at the centre of the box. The face at z = -9 is behind it and is left out,
    // so only the inner side of the back face remains, at distance 1.
    const auto& inside = box->Visual::intersect(Ray(Vector(0.3f, 0.2f, -10, 1), Vector(0, 0, -1, 0)), node.get());
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_FALSE(inside[0]->frontFacing);
    EXPECT_NEAR(inside[0]->distance, 1.0f, 1e-4f);
}

TEST_F(VisualGeometryTest, CorruptIndicesAreSkippedWhenWalkingTriangles)
{
    // The second triangle names vertex 1000 of a three-vertex buffer.
    RefPtr<MeshVisual> mesh = new MeshVisual({-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0, 1, 2, 0, 1000, 2, 2, 1, 0});
    RefPtr<Node> node = new Node(mesh.get());
    const auto& hits = mesh->intersect(Ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0)), node.get());
    // The first and third triangles use the same three vertices in opposite order, so the ray hits
    // one from the front and the other from the back.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NE(hits[0]->frontFacing, hits[1]->frontFacing);
    // The two remaining triangles cancel each other out, and the one with the bad index must add
    // nothing.
    EXPECT_EQ(mesh->calculateVolume(), 0.0f);
}

// Picking and shadows took an empty index buffer for every vertex in turn.
TEST_F(VisualGeometryTest, AnIndexBufferWithoutIndicesHoldsOnlyTheTrianglesOfItsRange)
{
    // Six vertices for two triangles, but the indices name only the first three.
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0}, {0, 1, 2});
    ASSERT_EQ(mesh->triangles(false).size(), 1u);
    // A sub-mesh with neither indices nor a range. It must add no triangle, although the vertex
    // buffer has enough vertices for two.
    mesh->createSubMesh(nullptr, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    // The list was cached by the call above, so it has to be rebuilt before the new sub-mesh can
    // show up.
    mesh->rebuildTriangleList(false);
    EXPECT_EQ(mesh->triangles(false).size(), 1u);
    // Three vertices starting at vertex 3 make exactly one more triangle, whose first index is
    // then 3.
    mesh->createSubMesh(nullptr, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer()->setRange(3, 3);
    mesh->rebuildTriangleList(false);
    ASSERT_EQ(mesh->triangles(false).size(), 2u);
    EXPECT_EQ(mesh->triangles(false)[1].indices[0], 3u);
}

TEST_F(VisualGeometryTest, AdjacencyLinksEveryEdgeOfAClosedMeshBothWays)
{
    // A tetrahedron: four triangles, each edge shared by two of them.
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2});
    // The argument asks for the neighbours as well; the other tests pass false when they only need
    // the triangles.
    const auto& list = mesh->triangles(true);
    ASSERT_EQ(list.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            const std::int32_t j = list[i].neighbours[k];
            // A negative entry would mean an open edge, which a closed mesh does not have.
            ASSERT_GE(j, 0);
            ASSERT_NE(std::uint32_t(j), i);
            const auto& other = list[std::size_t(j)].neighbours;
            // The neighbour must name this triangle in turn, at whichever of its three edges they
            // share.
            EXPECT_TRUE(other[0] == std::int32_t(i) || other[1] == std::int32_t(i) || other[2] == std::int32_t(i));
        }
    // Triangle 0 runs 0, 2, 1, so its normal is (0, 1, 0) x (1, 0, 0) = (0, 0, -1), pointing out
    // of the solid.
    EXPECT_NEAR(list[0].normal[2], -1.0f, 1e-6f);
}

// The cached triangles of the old geometry named vertices past the new,
// smaller buffer.
TEST_F(VisualGeometryTest, NewGeometryDropsTheTriangleListAndTheOctree)
{
    RefPtr<MeshVisual> mesh = new MeshVisual({-1, -1, 0, 1, -1, 0, 0, 1, 0, 5, 5, 0, 6, 5, 0, 5, 6, 0}, {0, 1, 2, 3, 4, 5});
    RefPtr<Node> node = new Node(mesh.get());
    // This query and the next line fill the caches with the old geometry, which is what the rest
    // of the test needs to see dropped.
    EXPECT_EQ(mesh->intersect(Ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0)), node.get()).size(), 1u);
    EXPECT_EQ(mesh->triangles(false).size(), 2u);
    mesh->replace({-2, -2, 0, 2, -2, 0, 0, 2, 0}, {0, 1, 2});
    // The point (5.2, 5.2) lies inside the old second triangle, so a hit here would come from
    // stale data.
    EXPECT_EQ(mesh->intersect(Ray(Vector(5.2f, 5.2f, 5, 1), Vector(0, 0, -1, 0)), node.get()).size(), 0u);
    EXPECT_EQ(mesh->triangles(false).size(), 1u);
    // With no vertex buffer, both the triangle list and the ray query have to come back empty
    // instead of using what was cached.
    mesh->setVertexBuffer(nullptr);
    EXPECT_TRUE(mesh->triangles(false).empty());
    EXPECT_TRUE(mesh->intersect(Ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0)), node.get()).empty());
}

TEST_F(VisualGeometryTest, VolumeOfAClosedMeshAroundItsCentre)
{
    RefPtr<Box> box = new Box(2.0f, 3.0f, 4.0f);
    // The qualified call runs the general calculation over the triangles, even if Box has its own:
    // 2 x 3 x 4 = 24.
    EXPECT_NEAR(box->Visual::calculateVolume(), 24.0f, 1e-3f);
}

TEST_F(VisualGeometryTest, MergingKeepsTheOrderMaterialsFirstAppearIn)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    box->updateMeshIfDirty();
    RefPtr<quarn::graphics::Shader> a = new quarn::graphics::Shader;
    RefPtr<quarn::graphics::Shader> b = new quarn::graphics::Shader;
    const auto& parts = box->getSubMeshes();
    // The materials alternate and b comes first, although a was created first. The merged
    // sub-meshes must follow the order of use on the mesh, b and then a.
    quarn::graphics::Shader* order[6] = {b.get(), a.get(), b.get(), a.get(), b.get(), a.get()};
    for (int i = 0; i < 6; ++i)
        parts[i]->setMaterial(order[i]);
    quarn::objects::mergeSubMeshes(*box);
    ASSERT_EQ(box->getSubMeshes().size(), 2u);
    EXPECT_EQ(box->getSubMeshes()[0]->getMaterial(), b.get());
    EXPECT_EQ(box->getSubMeshes()[1]->getMaterial(), a.get());
    // Three strips of four joined by two indices each.
    EXPECT_EQ(box->getSubMeshes()[0]->getIndexBuffer()->getIndexCount(), 16u);
}

// A triangle on the plane between two octree cubes is stored in both; a ray
// through both cubes reports it once.
TEST_F(VisualGeometryTest, ATriangleInTwoLeavesIsHitOnce)
{
    RefPtr<MeshVisual> mesh = new MeshVisual({-1, -1, 0, 3, -1, 0, -1, 3, 0}, {0, 1, 2});
    RefPtr<Node> node = new Node(mesh.get());
    std::vector<const quarn::objects::IntersectionOctreeNode*> leaves;
    // Aimed at (0, 0), which is well inside the triangle, so the single expected hit does not hang
    // on an edge case.
    const Ray ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0));
    mesh->intersectionTreeRoot()->collectLeaves(ray, leaves);
    // If the tree ever splits differently and only one leaf is met, the test stops here, since a
    // single hit would then prove nothing about duplicates.
    ASSERT_EQ(leaves.size(), 2u) << "the fixture must put the triangle in two leaves on the ray";
    const auto& hits = mesh->intersect(ray, node.get());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0]->distance, 5.0f, 1e-5f);
}

TEST_F(VisualGeometryTest, ValidateMeshWarnsPassesOrFailsByTheWorstSubMesh)
{
    RefPtr<Box> box = new Box;
    {
        quarn::test::LogCapture log;
        // With true an error is thrown, with false it is logged and the call returns false. A
        // sound mesh returns true without writing to the log.
        EXPECT_TRUE(box->validateMesh(true));
        EXPECT_EQ(log.text(), "");
    }
    // Four-byte indices that would fit in two bytes only warn.
    RefPtr<MeshVisual> wide = new MeshVisual({-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0, 1, 2});
    {
        quarn::test::LogCapture log;
        EXPECT_TRUE(wide->validateMesh(true));
        EXPECT_TRUE(log.contains("Could use a 16bit index buffer"));
    }
    // Index 1000 of a mesh with three vertices: the same mesh goes through both ways of reporting.
    RefPtr<MeshVisual> broken = new MeshVisual({-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0, 1, 1000});
    EXPECT_THROW(broken->validateMesh(true), quarn::graphics::InvalidBufferContentsException);
    {
        quarn::test::LogCapture log;
        EXPECT_FALSE(broken->validateMesh(false));
        EXPECT_TRUE(log.contains(":error] "));
        EXPECT_TRUE(log.contains("Index out of range (1000)"));
    }
    RefPtr<MeshVisual> empty = new MeshVisual({}, {});
    empty->updateMeshIfDirty();
    empty->setVertexBuffer(nullptr);
    // A missing vertex buffer gives false even with true passed, where the bad index above throws.
    EXPECT_FALSE(empty->validateMesh(true)) << "no vertex buffer";
}

TEST_F(VisualGeometryTest, NormalsAverageTheFacesAroundEachVertexWhateverTheirArea)
{
    // A tetrahedron and one vertex no triangle uses.
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9},
                                             {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2});
    // Adds a normal to each vertex if the format has none, so stride and offsets must be read from
    // the format afterwards.
    mesh->calculateNormals();
    auto* vertices = mesh->getVertexBuffer();
    const VertexFormat& format = vertices->getFormat();
    ASSERT_TRUE(format.hasFlag(VertexFormat::VF_NORMAL));
    // The format counts in bytes; dividing by 4 gives steps for the float pointer used below.
    const std::uint32_t stride = format.getStride() / 4;
    const std::uint32_t normal = format.getOffset(VertexFormat::SLOT_NORMAL) / 4;
    const std::uint32_t position = format.getOffset(VertexFormat::SLOT_POSITION) / 4;
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const float* data = lock.as<float>();
    EXPECT_EQ(data[stride * 1 + position], 1.0f) << "positions survive the new format";
    const float c = 1.0f / std::sqrt(3.0f);
    // Vertex 1: faces -z, -y and the slanted one, each weighing the same.
    const float sum[3] = {c, c - 1.0f, c - 1.0f};
    // The sum is about (0.577, -0.423, -0.423) with length 0.831, which gives (0.695, -0.509,
    // -0.509). Weighting the faces by area would give (1, 0, 0) instead, so the test tells the two
    // apart.
    const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    for (int axis = 0; axis < 3; ++axis) {
        // Vertex 0 touches the three faces that look along -x, -y and -z, so its components are
        // all equal.
        EXPECT_NEAR(data[stride * 0 + normal + axis], -c, 1e-5f);
        EXPECT_NEAR(data[stride * 1 + normal + axis], sum[axis] / length, 1e-5f);
        EXPECT_EQ(data[stride * 4 + normal + axis], 0.0f) << "an unused vertex keeps a zero normal";
    }
}

TEST_F(VisualGeometryTest, CanIntersectTestsTheRayLineAgainstTheWorldSphere)
{
    RefPtr<Box> box = new Box(2.0f);
    RefPtr<Node> node = new Node(box.get());
    node->setTranslation(Vector(10, 0, 0, 1));
    EXPECT_TRUE(box->canIntersect(Ray(Vector(10, 0, 5, 1), Vector(0, 0, -1, 0)), node.get()));
    // The box lies behind the start of this ray and still counts, so true means "may hit" and the
    // distance has to be checked later.
    EXPECT_TRUE(box->canIntersect(Ray(Vector(10, 0, -5, 1), Vector(0, 0, -1, 0)), node.get())) << "a line test";
    // Passes 10 units from the centre of a sphere whose radius is about 1.7.
    EXPECT_FALSE(box->canIntersect(Ray(Vector(0, 0, 5, 1), Vector(0, 0, -1, 0)), node.get()));
}

TEST_F(VisualGeometryTest, CollectShadersTakesTheVisualsThenEverySubMeshMaterials)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    box->updateMeshIfDirty();
    RefPtr<quarn::graphics::Shader> own = new quarn::graphics::Shader;
    box->setMaterial(own.get());
    RefPtr<quarn::graphics::DefaultMaterial> face = new quarn::graphics::DefaultMaterial;
    box->getSubMeshes()[2]->setMaterial(face.get());
    std::vector<quarn::graphics::Shader*> shaders;
    box->collectShaders(shaders);
    ASSERT_GE(shaders.size(), 2u);
    // The visual's own shader has to come first; the order of the others is left open.
    EXPECT_EQ(shaders.front(), own.get());
    // Compares with the shader that the sub-mesh itself hands out, since a DefaultMaterial is set
    // on it and not a plain shader.
    EXPECT_NE(std::find(shaders.begin(), shaders.end(), box->getSubMeshes()[2]->getOrCreateShader()),
              shaders.end());
}

class ShadowVolumeTest : public VisualGeometryTest
{
protected:
    // Copies the part of the shadow buffer that is in use. The buffer is usually larger than that,
    // so the size comes from the shadow vertex count, and updateShadowVolume must have run before.
    static std::vector<float> shadowPositions(quarn::objects::Visual& visual)
    {
        auto* volume = visual.getShadowVolume();
        quarn::graphics::DisplayBufferLock lock(*volume, quarn::core::BufferBase::LOCK_READ);
        const float* data = lock.as<float>();
        return std::vector<float>(data, data + visual.getShadowVertexCount() * 3);
    }
};

TEST_F(ShadowVolumeTest, ALoneLitTriangleExtrudesItsThreeEdgesAwayFromTheLight)
{
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    RefPtr<Node> caster = new Node(mesh.get());
    RefPtr<Node> light = new Node;
    light->setTranslation(Vector(0, 0, 1, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    // A lone triangle has no neighbours, so all three edges belong to the silhouette, with two
    // triangles or six vertices each: 3 x 6 = 18.
    ASSERT_EQ(mesh->getShadowVertexCount(), 18u);
    EXPECT_EQ(mesh->getShadowVolume()->getVertexCount(), 30u) << "ten per vertex of the visual";
    const std::vector<float> p = shadowPositions(*mesh);
    // Edge 0: a = (0, 0, 0) straight below the light, pushed 1000 down.
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[2], 0.0f);
    // Floats 3 to 5 are the second vertex, which is corner a pushed away from the light; b follows
    // from float 6 on.
    EXPECT_NEAR(p[5], -1000.0f, 1e-3f);
    EXPECT_EQ(p[6], 1.0f) << "b = (1, 0, 0)";

    // The light faces the triangle's back: nothing to extrude.
    light->setTranslation(Vector(0, 0, -1, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(mesh->getShadowVertexCount(), 0u);
}

TEST_F(ShadowVolumeTest, ItIsRebuiltOnlyWhenCasterLightOrMeshChange)
{
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2});
    RefPtr<Node> caster = new Node(mesh.get());
    RefPtr<Node> light = new Node;
    light->setTranslation(Vector(0, 0, 1, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    // Leaves a mark in the first float of the shadow buffer. A rebuild writes the corner's x of 0
    // over it, so 42 afterwards means that the old volume was kept.
    auto scribble = [&] {
        quarn::graphics::DisplayBufferLock lock(*mesh->getShadowVolume(), quarn::core::BufferBase::LOCK_READ_WRITE);
        lock.as<float>()[0] = 42.0f;
    };
    scribble();
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(shadowPositions(*mesh)[0], 42.0f) << "nothing moved";
    // Caster, light and mesh are changed one at a time, with a fresh mark before each further
    // update, so that every trigger is shown to work by itself.
    caster->setTranslation(Vector(0, 0, 0.5f, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(shadowPositions(*mesh)[0], 0.0f);
    scribble();
    light->setTranslation(Vector(0.1f, 0, 1, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(shadowPositions(*mesh)[0], 0.0f);
    scribble();
    mesh->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(shadowPositions(*mesh)[0], 0.0f);
}

// A ray query builds the triangle list first, without neighbours; the
// shadow asks for them afterwards. Of the tetrahedron the light sees two
// faces, whose shared edge is no silhouette: four edges, 24 vertices.
TEST_F(ShadowVolumeTest, AShadowAfterARayQueryStillKnowsTheNeighbours)
{
    const std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<std::uint32_t> indices{0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
    RefPtr<Node> light = new Node;
    light->setTranslation(Vector(5, 5, -5, 1));
    for (const bool rayFirst : {false, true}) {
        // A new mesh for each round, since the triangle list is cached and the second round would
        // otherwise start with the neighbours of the first.
        RefPtr<MeshVisual> mesh = new MeshVisual(positions, indices);
        RefPtr<Node> caster = new Node(mesh.get());
        if (rayFirst) {
            ASSERT_FALSE(mesh->intersect(Ray(Vector(0.2f, 0.2f, 5, 1), Vector(0, 0, -1, 0)), caster.get()).empty());
        }
        mesh->updateShadowVolume(caster.get(), light.get());
        // If the neighbours were missing, the edge shared by the two lit faces would count for
        // both: six edges and 36 vertices instead of 24.
        EXPECT_EQ(mesh->getShadowVertexCount(), 24u) << (rayFirst ? "after a ray query" : "first use");
        for (const auto& triangle : mesh->triangles(true))
            EXPECT_GE(*std::min_element(std::begin(triangle.neighbours), std::end(triangle.neighbours)), 0);
    }
}

// Three vertices, but six silhouette edges: two lit triangles, one next to
// an unlit twin and one with no neighbours, need 36 vertices where ten per
// vertex gives 30. The buffer grows instead of being written past.
TEST_F(ShadowVolumeTest, ASilhouetteLargerThanTheBufferGrowsIt)
{
    RefPtr<MeshVisual> mesh = new MeshVisual({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1});
    RefPtr<Node> caster = new Node(mesh.get());
    RefPtr<Node> light = new Node;
    // Above the plane, so that both triangles wound 0, 1, 2 are lit and both of their twins are
    // not.
    light->setTranslation(Vector(0.2f, 0.2f, 1, 1));
    mesh->updateShadowVolume(caster.get(), light.get());
    EXPECT_EQ(mesh->getShadowVertexCount(), 36u);
    EXPECT_GE(mesh->getShadowVolume()->getVertexCount(), 36u);
    const std::vector<float> p = shadowPositions(*mesh);
    // Vertex 35 is the last of the 36 and lies beyond the first 30, so a correct value here shows
    // that the part past the old size was written and kept.
    EXPECT_EQ(p[35 * 3 + 2], 0.0f) << "the last vertex is an edge corner on the mesh";
}

} // namespace
} // namespace quarn::render::test
