// The services a visual computes from its geometry: draw items for a render
// queue, ray hits and the enclosed volume.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/intersectionpool.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/node.h"
#include "quarn/objects/trianglewalk.h"
#include "quarn/objects/visual.h"
#include "quarn/render/renderqueuestate.h"
#include "quarn/render/renderrequest.h"

namespace quarn::objects {

using quarn::graphics::Shader;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

// The float machine epsilon, used below as the limit for a vanishing determinant and a vanishing
// normal.
constexpr float EPSILON = 1.1920929e-7f;

// Reads three floats out of interleaved vertices: with stride 32 and offset 12, index 3 starts at
// byte 108. The result has w = 1 even when the floats are a normal, so callers set w themselves
// where it matters.
Vector readVector3(const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t offset, std::uint32_t index)
{
    const auto* p = reinterpret_cast<const float*>(vertices + std::size_t(index) * stride + offset);
    return Vector(p[0], p[1], p[2], 1.0f);
}

Shader* materialShaderOf(quarn::graphics::Material* material)
{
    return material ? material->shader() : nullptr;
}

// Each undirected edge links the first two triangles that share it, in
// list order, as a scan of all pairs would; a hash keeps it linear.
void linkNeighbours(std::vector<Triangle>& list)
{
    // Maps an edge to the first triangle that has it and the slot, 0 to 2, that the edge takes
    // there.
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, int>> open;
    open.reserve(list.size() * 3);
    for (std::uint32_t i = 0; i < list.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = list[i].indices[k];
            const std::uint32_t b = list[i].indices[(k + 1) % 3];
            // The smaller index goes into the high half, so 3-7 and 7-3 give the same key. This
            // matters because neighbours with the same winding run along their shared edge in
            // opposite directions.
            const std::uint64_t key = (std::uint64_t(std::min(a, b)) << 32) | std::max(a, b);
            auto [entry, added] = open.try_emplace(key, i, k);
            if (added)
                continue;
            auto& [j, m] = entry->second;
            // A triangle such as (5,6,5) meets its own edge again and must not become its own
            // neighbour. A slot other than -1 is already linked, so a third triangle on that edge
            // stays unlinked there.
            if (j == i || list[j].neighbours[m] != -1)
                continue;
            // The link is made on both sides: for (0,1,2) and (2,1,3) the edge 1-2 is slot 1 of
            // the first and slot 0 of the second.
            list[j].neighbours[m] = std::int32_t(i);
            list[i].neighbours[k] = std::int32_t(j);
        }
    }
}

} // namespace

// Frees nothing that a later call cannot rebuild: triangles and intersectionTreeRoot make their
// data again on the next request. References and pointers they returned earlier must not be used
// after this.
void Visual::dropGeometryCaches()
{
    m_triangleList.clear();
    m_triangleListBuilt = false;
    m_triangleListLinked = false;
    m_intersectionTree.reset();
}

// Collects the triangles of the sub-meshes that have an index buffer into one list, each with its
// corner indices, shader and face normal. The indices refer to the visual's vertex buffer, so the
// list is of use only together with that buffer.
void Visual::buildTriangleList(std::vector<Triangle>& list, bool withAdjacency)
{
    list.clear();
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    if (vertices && vertices->getVertexCount() > 0 && vertices->getFormat().hasFlag(VertexFormat::VF_POSITION)) {
        const VertexFormat& format = vertices->getFormat();
        const std::uint32_t count = vertices->getVertexCount();
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
        const auto* data = lock.as<std::uint8_t>();
        const std::uint32_t stride = format.getStride();
        const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_POSITION);
        Shader* lastShader = nullptr;
        for (const SubMeshRefPtr& subMesh : m_subMeshes) {
            if (!subMesh->getIndexBuffer())
                continue;
            // Records of a sub-mesh without a shader of its own carry the
            // last one seen before it.
            if (Shader* own = materialShaderOf(subMesh->getMaterial()))
                lastShader = own;
            walkTriangles(*subMesh->getIndexBuffer(), count, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                Triangle triangle;
                triangle.indices[0] = a;
                triangle.indices[1] = b;
                triangle.indices[2] = c;
                triangle.shader = lastShader;
                const Vector p0 = readVector3(data, stride, offset, a);
                const Vector p1 = readVector3(data, stride, offset, b);
                const Vector p2 = readVector3(data, stride, offset, c);
                // Differences and cross product are taken in double, which keeps small triangles
                // far from the origin from losing their normal to rounding.
                const double ux = double(p1.x) - p0.x, uy = double(p1.y) - p0.y, uz = double(p1.z) - p0.z;
                const double vx = double(p2.x) - p0.x, vy = double(p2.y) - p0.y, vz = double(p2.z) - p0.z;
                const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
                const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
                // A triangle without area has no direction to normalise; it skips the division but
                // stays in the list.
                if (length >= 2.220446049250313e-16) {
                    triangle.normal[0] = float(nx / length);
                    triangle.normal[1] = float(ny / length);
                    triangle.normal[2] = float(nz / length);
                }
                list.push_back(triangle);
            });
        }
    }
    if (list.empty()) {
        QUARN_LOG(LOG_WARNING) << "Visual '" << getName() << "' (" << typeid(*this).name()
                               << ") with empty topology (no triangles)!" << std::endl;
        return;
    }
    if (withAdjacency)
        linkNeighbours(list);
}

// Builds the list on first use and then returns the same one. After triangles(false), a call of
// triangles(true) only adds the links, while the reverse order changes nothing. The reference is
// to the visual's own list, which a rebuild overwrites.
const std::vector<Triangle>& Visual::triangles(bool withAdjacency)
{
    if (!m_triangleListBuilt) {
        buildTriangleList(m_triangleList, withAdjacency);
        // Set for an empty list too, so a visual without triangles is not scanned, and warned
        // about, on every call.
        m_triangleListBuilt = true;
        m_triangleListLinked = withAdjacency;
    } else if (withAdjacency && !m_triangleListLinked) {
        // A list first built for rays has no neighbours yet; a caller
        // asking for them (the shadow silhouette) gets them linked now.
        linkNeighbours(m_triangleList);
        m_triangleListLinked = true;
    }
    return m_triangleList;
}

// Forces a new list by taking back the built flag, then does the same for the occluder, whose list
// is linked in any case. The ray tree is left alone; rebuildIntersectionTree replaces that as
// well.
void Visual::rebuildTriangleList(bool withAdjacency)
{
    m_triangleListBuilt = false;
    triangles(withAdjacency);
    if (Visual* occluder = getOccluder())
        occluder->rebuildTriangleList(true);
}

// Builds the ray tree on first use from the triangle list and the box of the vertices, and keeps
// it until it is reset. A visual without triangles gets a bare root, so callers need no null
// check.
IntersectionOctreeNode* Visual::intersectionTreeRoot()
{
    if (!m_intersectionTree) {
        const std::vector<Triangle>& list = triangles(false);
        Vector minimum, maximum;
        getExtent(minimum, maximum);
        auto root = std::make_unique<IntersectionOctreeNode>();
        root->centre = Vector((minimum.x + maximum.x) * 0.5f, (minimum.y + maximum.y) * 0.5f,
            (minimum.z + maximum.z) * 0.5f, 1.0f);
        // The root is a cube as wide as the longest side of the box: an extent of 4 by 2 by 1
        // gives size 4 around the box's centre.
        root->size = std::max({maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z});
        VertexBuffer* vertices = getVertexBuffer();
        if (vertices && !list.empty()) {
            const VertexFormat& format = vertices->getFormat();
            // Locked only now, because building the list in triangles takes a lock on the same
            // buffer.
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
            const auto* data = lock.as<std::uint8_t>();
            const std::uint32_t stride = format.getStride();
            const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_POSITION);
            root->subdivide(list, [&](std::uint32_t i) { return readVector3(data, stride, offset, i); }, 5);
        }
        m_intersectionTree = std::move(root);
    }
    return m_intersectionTree.get();
}

void Visual::rebuildIntersectionTree()
{
    // The list must be renewed before the tree, since intersectionTreeRoot takes whatever list
    // triangles has ready.
    rebuildTriangleList(false);
    m_intersectionTree.reset();
    intersectionTreeRoot();
}

// Queues one job for each sub-mesh that is neither hidden nor found outside the view. Nothing is
// queued without vertices, sub-meshes, a queue state or pools.
void Visual::addToRenderQueue(quarn::render::RenderRequest& request)
{
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    if (!vertices || m_subMeshes.empty() || !request.state || !request.pools)
        return;
    Shader* fallback = effectiveShader();
    // Testing each sub-mesh needs both camera matrices and at least two sub-meshes. Dynamic
    // vertices are left out, as their spheres would have to be measured again after each change.
    const bool cull = !quarn::graphics::DisplayBufferUsageContainer::isDynamic(vertices->getUsage())
        && m_subMeshes.size() >= 2 && request.viewMatrix && request.projectionMatrix;
    quarn::math::Frustum frustum;
    float scale = 1.0f;
    if (cull) {
        frustum = quarn::math::Frustum(*request.viewMatrix, *request.projectionMatrix);
        // A scaled node scales its sub-meshes' spheres as well.
        if (request.node) {
            const Vector& s = request.node->scaleAbsolute();
            // The largest factor, without its sign, keeps the sphere big enough on all axes: a
            // scale of (1,-3,2) turns radius 0.5 into 1.5.
            scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        }
    }
    for (const SubMeshRefPtr& subMesh : m_subMeshes) {
        if (subMesh->isHidden())
            continue;
        if (cull) {
            Vector center;
            float radius = 0.0f;
            // A sub-mesh whose sphere is unknown is queued, not dropped.
            if (subMesh->boundingSphere(*vertices, center, radius)) {
                // The centre has w = 1, so the model matrix moves it as a point; without a matrix
                // it is taken as already in world space.
                const Vector world = request.modelMatrix ? request.modelMatrix->multiply44(center) : center;
                if (frustum.classifySphere(world, radius * scale) == quarn::math::Frustum::CLASSIFICATION_OUTSIDE)
                    continue;
            }
        }
        quarn::render::RenderJob* job = request.pools->jobs.take();
        job->node = request.node;
        job->vertexBuffer = vertices;
        job->indexBuffer = subMesh->getIndexBuffer();
        job->first = 0;
        job->count = -1;
        Shader* shader = materialShaderOf(subMesh->getMaterial());
        // The visual's effective shader stands in when the sub-mesh has no material or its
        // material has no shader.
        job->shader = shader ? shader : fallback;
        job->modelMatrix = request.modelMatrix;
        job->modelViewMatrix = request.modelViewMatrix;
        job->modelViewProjectionMatrix = request.modelViewProjectionMatrix;
        job->viewMatrix = request.viewMatrix;
        job->projectionMatrix = request.projectionMatrix;
        job->cameraPosition = request.cameraPosition;
        // Only the address is kept, so the request has to outlive the use of the job.
        job->request = &request;
        job->depth = request.distance;
        request.state->addJob(job);
    }
}

// Finds the triangles that the ray meets, in the space of the given node. The ray is moved into
// local space, the tree narrows the search to a few leaves, and their triangles are tested one by
// one. Hits come in leaf order, not sorted by distance, and the returned list is valid until the
// next call clears it.
const quarn::scene::IntersectionList& Visual::intersect(const quarn::math::Ray& ray, Node* node)
{
    clearIntersections();
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    const float dirLength = ray.direction.length();
    // A direction of zero, infinite or NaN length cannot give a usable distance, so the answer is
    // the emptied list.
    if (!vertices || !node || dirLength == 0.0f || !std::isfinite(dirLength))
        return m_intersections;
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t count = vertices->getVertexCount();
    if (count == 0 || !format.hasFlag(VertexFormat::VF_POSITION))
        return m_intersections;
    const quarn::math::Matrix& world = node->matrixAbsolute();
    const quarn::math::Ray local = ray.transformToLocal(world);
    const bool hasNormals = format.hasFlag(VertexFormat::VF_NORMAL);
    const bool hasTexture = format.getTextureCoordinateCount() > 0;
    const std::uint32_t stride = format.getStride();
    const std::uint32_t positionOffset = format.getOffset(VertexFormat::SLOT_POSITION);
    // Fetched before the lock below, because building the tree locks the vertex buffer itself.
    const IntersectionOctreeNode* root = intersectionTreeRoot();
    m_hitLeaves.clear();
    root->collectLeaves(local, m_hitLeaves);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const auto* data = lock.as<std::uint8_t>();
    auto corner = [&](std::uint32_t index) {
        return reinterpret_cast<const float*>(data + std::size_t(index) * stride + positionOffset);
    };
    const float o[3] = {local.origin.x, local.origin.y, local.origin.z};
    const float d[3] = {local.direction.x, local.direction.y, local.direction.z};
    for (const IntersectionOctreeNode* leaf : m_hitLeaves) {
        for (const Triangle& triangle : leaf->triangles) {
            const std::uint32_t i0 = triangle.indices[0], i1 = triangle.indices[1], i2 = triangle.indices[2];
            // The tree is cached while count is read anew, so the indices are checked before any
            // vertex is read through them.
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            // Two-sided Moeller-Trumbore on plain floats.
            const float* p0 = corner(i0);
            const float* p1 = corner(i1);
            const float* p2 = corner(i2);
            const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
            const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            const float pv[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
            // The determinant is near zero when the ray runs along the triangle's plane or the
            // triangle has no area; skipping it also avoids a division by zero. Its sign tells the
            // side: looking along -Z at (0,0,0), (1,0,0), (0,1,0) gives 1, a front hit.
            const float det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
            if (det > -EPSILON && det < EPSILON)
                continue;
            const float inv = 1.0f / det;
            const float tv[3] = {o[0] - p0[0], o[1] - p0[1], o[2] - p0[2]};
            const float u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) * inv;
            // u and v are the weights of the second and third corner. For that triangle and a ray
            // from (0.25,0.25,2), u and v are both 0.25 and t is 2.
            if (u < 0.0f || u > 1.0f)
                continue;
            const float qv[3] = {tv[1] * e1[2] - tv[2] * e1[1], tv[2] * e1[0] - tv[0] * e1[2],
                tv[0] * e1[1] - tv[1] * e1[0]};
            const float v = (d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2]) * inv;
            // The first corner's weight is 1 - u - v, so a sum above 1 lies beyond the edge
            // opposite that corner.
            if (v < 0.0f || u + v > 1.0f)
                continue;
            const float t = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) * inv;
            const bool front = det > 0.0f;
            // Drops what lies behind the origin; a hit exactly at the origin counts.
            if (t < 0.0f)
                continue;
            // A triangle stored in two leaves answers twice.
            bool seen = false;
            // The same triangle gives exactly the same t each time, so an exact comparison is
            // enough. Equal t on one ray means the same point, so two triangles hit on their
            // common edge with the same facing also count once.
            for (const quarn::scene::Intersection* hit : m_intersections)
                seen = seen || (hit->distance == t && hit->frontFacing == front);
            if (seen)
                continue;
            quarn::scene::Intersection hit;
            hit.distance = t;
            hit.frontFacing = front;
            // The t found with the local ray is applied to the world ray, which requires
            // transformToLocal to keep the direction's length in step with the matrix. t counts
            // direction lengths: with a direction of length 2, t = 1.5 lies 3 units away.
            hit.position = Vector(ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
                ray.origin.z + t * ray.direction.z, 1.0f);
            Vector normal;
            if (hasNormals) {
                const std::uint32_t no = format.getOffset(VertexFormat::SLOT_NORMAL);
                const Vector n0 = readVector3(data, stride, no, i0);
                const Vector n1 = readVector3(data, stride, no, i1);
                const Vector n2 = readVector3(data, stride, no, i2);
                // Blends the corner normals with the weights of the hit: u = v = 0.25 takes half
                // of the first and a quarter of each other one. Here w is 0, as for a direction.
                normal = Vector(n0.x + (n1.x - n0.x) * u + (n2.x - n0.x) * v,
                    n0.y + (n1.y - n0.y) * u + (n2.y - n0.y) * v, n0.z + (n1.z - n0.z) * u + (n2.z - n0.z) * v, 0.0f);
            } else {
                normal = Vector(triangle.normal[0], triangle.normal[1], triangle.normal[2], 0.0f);
            }
            normal = world.multiply333(normal);
            const float length = std::sqrt(normal.lengthsq());
            // A normal too short to be normalised is replaced by +Z, which avoids a division by
            // zero.
            hit.normal = length < EPSILON ? Vector(0.0f, 0.0f, 1.0f, 1.0f)
                                          : Vector(normal.x / length, normal.y / length, normal.z / length, 1.0f);
            if (hasTexture) {
                const std::uint32_t to = format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
                const auto* t0 = reinterpret_cast<const float*>(data + std::size_t(i0) * stride + to);
                const auto* t1 = reinterpret_cast<const float*>(data + std::size_t(i1) * stride + to);
                const auto* t2 = reinterpret_cast<const float*>(data + std::size_t(i2) * stride + to);
                // Texture coordinates are blended with the same weights, from the first two floats
                // of the first set.
                hit.u = t0[0] + (t1[0] - t0[0]) * u + (t2[0] - t0[0]) * v;
                hit.v = t0[1] + (t1[1] - t0[1]) * u + (t2[1] - t0[1]) * v;
            }
            hit.node = node;
            hit.shader = triangle.shader;
            hit.indices[0] = i0;
            hit.indices[1] = i1;
            hit.indices[2] = i2;
            addIntersection(hit);
        }
    }
    return m_intersections;
}

// Returns the records to the pool before the pointers are forgotten, or they would be lost to it.
// Pointers taken from an earlier result must not be used afterwards.
void Visual::clearIntersections()
{
    for (quarn::scene::Intersection* record : m_intersections)
        IntersectionPool::giveBack(record);
    m_intersections.clear();
}

// Copies the hit into a pooled record, so the caller's own may be a local variable. The record
// stays with this visual until clearIntersections gives it back.
void Visual::addIntersection(const quarn::scene::Intersection& hit)
{
    quarn::scene::Intersection* record = IntersectionPool::take();
    *record = hit;
    m_intersections.push_back(record);
}

// Tests only the node's bounding sphere and no triangles, so true means a hit is possible, not
// certain. Without a node the answer is false.
bool Visual::canIntersect(const quarn::math::Ray& ray, Node* node)
{
    return node && node->rayLineMeetsBoundingSphere(ray);
}

// Adds up the tetrahedra between the bounding sphere's centre and each triangle. This is the
// enclosed volume for a closed surface that can be seen in full from that centre.
float Visual::calculateVolume()
{
    updateMeshIfDirty();
    VertexBuffer* vertices = getVertexBuffer();
    if (!vertices)
        return 0.0f;
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t count = vertices->getVertexCount();
    if (count == 0 || !format.hasFlag(VertexFormat::VF_POSITION))
        return 0.0f;
    // Asked for before the lock, because it may update the mesh or the buffer's bounds.
    const Vector c = boundingSphereCenter();
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
    const auto* data = lock.as<std::uint8_t>();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_POSITION);
    double sum = 0.0;
    for (const SubMeshRefPtr& subMesh : m_subMeshes) {
        if (!subMesh->getIndexBuffer())
            continue;
        walkTriangles(*subMesh->getIndexBuffer(), count, [&](std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) {
            const Vector p0 = readVector3(data, stride, offset, i0);
            const Vector p1 = readVector3(data, stride, offset, i1);
            const Vector p2 = readVector3(data, stride, offset, i2);
            auto same = [](const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
            // Two equal corners span no volume, so the triangle can be left out.
            if (same(p0, p1) || same(p1, p2) || same(p0, p2))
                return;
            const Vector a(p0.x - c.x, p0.y - c.y, p0.z - c.z, 0.0f);
            const Vector b(p1.x - c.x, p1.y - c.y, p1.z - c.z, 0.0f);
            const Vector d(p2.x - c.x, p2.y - c.y, p2.z - c.z, 0.0f);
            // The absolute value makes the result independent of the winding. Each term is six
            // times a tetrahedron: in a cube of side 2 the 12 triangles give 4 each, and 48 / 6 =
            // 8.
            sum += std::fabs(a.dot(b.cross(d)));
        });
    }
    // Summed in double and narrowed once, so that many small terms are not lost against a large
    // total.
    return static_cast<float>(sum * 0.16666667);
}

} // namespace quarn::objects
