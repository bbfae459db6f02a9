/*
 * Runs the Recast pipeline from scene triangles to convex polygons and hands the result to
 * convertPolyMesh. Triangles are voxelised into a heightfield, unwalkable spans are filtered out,
 * and the rest is compacted, eroded, split into regions, traced as contours and cut into polygons.
 * Each stage reads what earlier ones produced, so the order matters. The fail calls all come
 * before any vertex or node is added, and the smart pointers free the Recast objects on the way
 * out.
 */
#include <Recast.h>

#include <cmath>
#include <memory>

#include "quarn/core/exception.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"
#include "quarn/navigation/navmesh.h"
#include "quarn/navigation/polymeshconversion.h"

namespace quarn::navigation {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

struct RecastDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

[[noreturn]] void fail(const char* message)
{
    throw quarn::core::Exception(message);
}

rcConfig recastConfig(const RecastConfiguration& c)
{
    rcConfig cfg{};
    cfg.cs = c.rcCs;
    cfg.ch = c.rcCh;
    cfg.walkableSlopeAngle = c.agentSlopeAngle;
    // Cells are rounded against the agent: with ch 0.3 and cs 0.2, a height of 2.0 becomes 7
    // cells, a climb of 1.0 becomes 3 and a radius of 0.5 becomes 3.
    cfg.walkableHeight = int(std::ceil(c.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(c.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(c.agentRadius / cfg.cs));
    const float perCell = 1.0f / cfg.cs;
    // Ten world units expressed in cells, so 20 at a cell size of 0.5.
    cfg.maxEdgeLen = int(perCell * 10.0f);
    cfg.maxSimplificationError = 1.0f;
    cfg.minRegionArea = 0;
    const float mergeSide = perCell * perCell * 25.0f;
    cfg.mergeRegionArea = int(mergeSide * mergeSide);
    cfg.maxVertsPerPoly = 30;
    cfg.detailSampleDist = 1.0f;
    cfg.detailSampleMaxError = 1.0f;
    return cfg;
}

// The node's triangles in its local frame, ready for Recast. Triangles that
// name a vertex past the buffer or one that is not finite are left out: the
// data comes from files and cut meshes.
struct NodeTriangles
{
    std::vector<float> vertices;
    std::vector<int> triangles;
};

// Gives empty lists when the node has no visual, no vertices or no positions, and build then skips
// it.
NodeTriangles gatherTriangles(quarn::objects::Node& node)
{
    NodeTriangles out;
    quarn::objects::Visual* visual = node.getVisual();
    if (!visual)
        return out;
    // The visual may still have to rebuild its mesh, so this must come before the vertex buffer is
    // fetched.
    visual->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer();
    if (!buffer || buffer->getVertexCount() == 0 || !buffer->getFormat().hasFlag(VertexFormat::VF_POSITION))
        return out;
    const quarn::math::Matrix& matrix = node.matrix();
    const std::uint32_t count = buffer->getVertexCount();
    std::vector<bool> finite(count);
    {
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
        const auto* data = lock.as<std::uint8_t>();
        const std::uint32_t stride = buffer->getFormat().getStride();
        const std::uint32_t offset = buffer->getFormat().getOffset(VertexFormat::SLOT_POSITION);
        out.vertices.reserve(std::size_t(count) * 3);
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto* p = reinterpret_cast<const float*>(data + std::size_t(i) * stride + offset);
            const Vector v = matrix.multiply3(Vector(p[0], p[1], p[2]));
            // A vertex that is not finite keeps its place in the list, because dropping it would
            // shift all later vertex numbers; only the triangles using it are left out below.
            finite[i] = std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
        }
    }
    for (const quarn::objects::SubMeshRefPtr& subMesh : visual->getSubMeshes()) {
        if (!subMesh->getIndexBuffer())
            continue;
        quarn::objects::walkTriangles(*subMesh->getIndexBuffer(), count,
                                      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                                          if (finite[a] && finite[b] && finite[c])
                                              out.triangles.insert(out.triangles.end(), {int(a), int(b), int(c)});
                                      });
    }
    return out;
}

// Joins the bounding boxes of the nodes. The first box replaces the old bounds instead of being
// joined with them, an empty list leaves them alone, and w keeps its value.
void takeBoundsFromGeometry(NavMesh& mesh, const NavMesh::NodeList& geometry)
{
    bool first = true;
    Vector low = mesh.minimum;
    Vector high = mesh.maximum;
    for (const auto& node : geometry) {
        Vector a, b;
        node->getBoundingBox(a, b);
        if (first) {
            low = a;
            high = b;
            first = false;
            continue;
        }
        low = Vector(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Vector(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    mesh.minimum = Vector(low.x, low.y, low.z, mesh.minimum.w);
    mesh.maximum = Vector(high.x, high.y, high.z, mesh.maximum.w);
}

} // namespace

void NavMesh::build(const NodeList& geometry, const RecastConfiguration& configuration)
{
    rcConfig cfg = recastConfig(configuration);
    rcContext context(true);

    // Equal corners count as bounds that were not set. The bounds taken here stay in the mesh, so
    // a later build uses them again unless they are a single point.
    if (minimum.x == maximum.x && minimum.y == maximum.y && minimum.z == maximum.z)
        takeBoundsFromGeometry(*this, geometry);
    cfg.bmin[0] = minimum.x, cfg.bmin[1] = minimum.y, cfg.bmin[2] = minimum.z;
    cfg.bmax[0] = maximum.x, cfg.bmax[1] = maximum.y, cfg.bmax[2] = maximum.z;
    // Cell counts are rounded to the nearest whole number: an extent of 10 with cs 0.5 gives
    // floor(20.5) = 20. They stay doubles until checked, because casting a NaN or a huge value to
    // int is undefined; the negated test below also catches NaN.
    const float perCell = 1.0f / cfg.cs;
    const double width = std::floor(double((cfg.bmax[0] - cfg.bmin[0]) * perCell + 0.5f));
    const double height = std::floor(double((cfg.bmax[2] - cfg.bmin[2]) * perCell + 0.5f));
    // Recast's corners are 16-bit and it allocates per cell up front, so a
    // runaway bound or cell size must stop here.
    if (!(width >= 0.0 && height >= 0.0 && width <= double(MAX_GRID_SIDE) && height <= double(MAX_GRID_SIDE)) ||
        width * height > double(MAX_GRID_CELLS))
        fail("Navigation grid too large.");
    // A grid without a cell on some axis holds nothing walkable, and Recast
    // would clamp triangles to cell -1 of it.
    if (width < 1.0 || height < 1.0)
        return;
    cfg.width = int(width);
    cfg.height = int(height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid)
        fail("Out of memory");
    if (!rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        fail("Could not create solid heightfield.");

    for (const auto& node : geometry) {
        NodeTriangles t = gatherTriangles(*node);
        const int vertexCount = int(t.vertices.size() / 3);
        const int triangleCount = int(t.triangles.size() / 3);
        if (vertexCount == 0 || triangleCount == 0)
            continue;
        // Areas start at zero, which is unwalkable, and the marking raises those under the slope
        // limit. Steep triangles are still rasterised, so they block the space they fill.
        std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
        rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, t.vertices.data(), vertexCount, t.triangles.data(),
                                triangleCount, areas.data());
        rcRasterizeTriangles(&context, t.vertices.data(), vertexCount, t.triangles.data(), areas.data(),
                             triangleCount, *solid, cfg.walkableClimb);
    }

    // This filter can make a span walkable again when it is a low step above walkable ground; the
    // next two take walkability away, so they run on its result.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact)
        fail("Out of Memory");
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        fail("Could not build compact data");
    // The compact field holds its own data, so the voxel grid can go before the next stages
    // allocate.
    solid.reset();
    // Erosion keeps polygon borders an agent radius away from walls and drops. It has to precede
    // the regions, which are built from the cells still walkable.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact))
        fail("Could not erode.");

    // The region step below reads this field.
    if (!rcBuildDistanceField(&context, *compact))
        fail("Could not build distance field.");
    if (!rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        fail("Could not build regions.");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours)
        fail("Out of memory 'cset'.");
    if (!rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        fail("Could not create contours.");
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons)
        fail("Out of memory 'pmesh'.");
    if (!rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polygons))
        fail("buildNavigation: Could not triangulate contours.");

    // The view only points into polygons, which must therefore outlive the conversion. The origin
    // and cell sizes are those of the grid, so cell coordinates turn back into world positions.
    PolyMeshView view;
    view.verts = polygons->verts;
    view.vertexCount = polygons->nverts;
    view.polys = polygons->polys;
    view.polygonCount = polygons->npolys;
    view.nvp = polygons->nvp;
    view.bmin[0] = cfg.bmin[0], view.bmin[1] = cfg.bmin[1], view.bmin[2] = cfg.bmin[2];
    view.cs = cfg.cs;
    view.ch = cfg.ch;
    convertPolyMesh(*this, view);
}

} // namespace quarn::navigation
