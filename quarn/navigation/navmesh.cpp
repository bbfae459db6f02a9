/*
 * Answers position queries on a finished navigation graph and draws that graph for debugging. The
 * lookups walk the nodes in order and use the stored bounds, centre and radius to skip the
 * costlier corner work, so those values must match the corners. Corners are reached through a
 * node's index run, which getCorners checks before use. The free functions at the end gather the
 * scene nodes that a build takes as input.
 */
#include "quarn/navigation/navmesh.h"

#include <cmath>
#include <limits>

#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/math/ray.h"
#include "quarn/navigation/debugmeshbuilder.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"

namespace quarn::navigation {

using quarn::math::Vector;

namespace {

// Two-sided ray-triangle test; gives the ray parameter of the hit.
bool rayTriangle(const Vector& origin, const Vector& direction, const Vector& a, const Vector& b, const Vector& c,
                 float& t)
{
    const Vector e1 = b - a;
    const Vector e2 = c - a;
    const Vector p = direction.cross(e2);
    // Near zero when the ray runs parallel to the triangle or the triangle has no area; dividing
    // by it would give a useless hit.
    const float det = e1.dot(p);
    if (std::fabs(det) < 1.1920929e-7f)
        return false;
    const float inv = 1.0f / det;
    const Vector s = origin - a;
    const float u = s.dot(p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector q = s.cross(e1);
    const float v = direction.dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // Hits behind the origin are reported too, with a negative t; findNode avoids them by starting
    // at the top of the node's bounds.
    t = e2.dot(q) * inv;
    return true;
}

float segmentDistance(const Vector& p, const Vector& a, const Vector& b)
{
    const Vector ab = b - a;
    const float lengthSq = ab.lengthsq();
    float t = lengthSq > 0.0f ? (p - a).dot(ab) / lengthSq : 0.0f;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return (p - (a + ab * t)).length();
}

} // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// On false, corners may still hold those read before the bad index.
bool NavMesh::getCorners(const NavNode& node, std::vector<Vector>& corners) const
{
    corners.clear();
    if (node.firstIndex < 0 || node.endIndex < node.firstIndex || std::size_t(node.endIndex) > indices.size())
        return false;
    for (std::int32_t i = node.firstIndex; i < node.endIndex; ++i) {
        const std::int32_t v = indices[std::size_t(i)];
        if (v < 0 || std::size_t(v) >= vertices.size())
            return false;
        corners.push_back(vertices[std::size_t(v)]);
    }
    return true;
}

const NavNode* NavMesh::getNode(std::int32_t id) const
{
    return id >= 0 && std::size_t(id) < nodes.size() ? &nodes[std::size_t(id)] : nullptr;
}

const NavPortal* NavMesh::getPortal(std::int32_t index) const
{
    return index >= 0 && std::size_t(index) < portals.size() ? &portals[std::size_t(index)] : nullptr;
}

const NavNode* NavMesh::findNode(const Vector& point, float& distance) const
{
    const NavNode* best = nullptr;
    float bestDistance = 0.0f;
    std::vector<Vector> corners;
    const Vector down(0.0f, -1.0f, 0.0f, 0.0f);
    for (const NavNode& node : nodes) {
        if (node.cornerCount() < 3 || point.x < node.minimum.x || point.x > node.maximum.x ||
            point.z < node.minimum.z || point.z > node.maximum.z)
            continue;
        if (!getCorners(node, corners))
            continue;
        // The ray drops from the node's top, so the point itself may be above or below the
        // surface. Corners are tested as a fan from the first one: a quad gives two triangles.
        const Vector origin(point.x, node.maximum.y, point.z);
        for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
            float t = 0.0f;
            if (!rayTriangle(origin, down, corners[0], corners[k + 1], corners[k], t))
                continue;
            const float d = (origin + down * t - point).length();
            if (!best || d < bestDistance) {
                best = &node;
                bestDistance = d;
            }
            break;
        }
    }
    if (best)
        distance = bestDistance;
    return best;
}

const NavNode* NavMesh::findNearestNode(const Vector& point, float& bestDistance) const
{
    const NavNode* best = nullptr;
    std::vector<Vector> corners;
    for (const NavNode& node : nodes) {
        // No corner lies farther from the centre than the radius, so a node 10 away with radius 3
        // cannot come nearer than 7 and is skipped once 7 or less is known.
        if (best && (point - node.centre).length() - node.radius >= bestDistance)
            continue;
        float d = std::numeric_limits<float>::max();
        if (getCorners(node, corners))
            for (std::size_t i = 0; i < corners.size(); ++i)
                d = std::fmin(d, segmentDistance(point, corners[i], corners[(i + 1) % corners.size()]));
        // The first node is taken even when its corners cannot be read, with the largest float as
        // its distance, so a mesh with nodes never yields null.
        if (!best || d < bestDistance) {
            best = &node;
            bestDistance = d;
        }
    }
    return best;
}

// Height does not matter: a point far above or below a polygon counts as well.
bool NavMesh::isOnMap(const Vector& point) const
{
    float distance = 0.0f;
    return findNode(point, distance) != nullptr;
}

quarn::objects::Visual* NavMesh::createDebugMesh() const
{
    quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
    setDebugVertices(*mesh, vertices, false);
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> lines;
    for (const NavNode& node : nodes) {
        const std::int32_t n = node.cornerCount();
        if (node.firstIndex < 0 || n <= 0 || std::size_t(node.endIndex) > indices.size())
            continue;
        // Vertex numbers are not checked here; a negative one turns into a huge unsigned value,
        // which addDebugSubMesh rejects by throwing.
        const auto corner = [&](std::int32_t k) { return std::uint32_t(indices[std::size_t(node.firstIndex + k)]); };
        for (std::int32_t k = 2; k < n; ++k)
            triangles.insert(triangles.end(), {corner(0), corner(k - 1), corner(k)});
        for (std::int32_t k = 0; k < n; ++k)
            lines.insert(lines.end(), {corner(k), corner((k + 1) % n)});
    }
    quarn::core::RefPtr<quarn::graphics::Shader> wireframe = new quarn::graphics::Shader;
    wireframe->getOrCreateFillState()->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
    const quarn::core::RefPtr<quarn::graphics::Shader> outline = createLineShader();
    addDebugSubMesh(*mesh, quarn::graphics::IndexBuffer::TRIANGLE_LIST, triangles, wireframe.get());
    addDebugSubMesh(*mesh, quarn::graphics::IndexBuffer::LINE_LIST, lines, outline.get());
    return mesh.handOver();
}

void collectGeometryNodes(quarn::objects::Node* node, NavMesh::NodeList& list)
{
    if (!node)
        return;
    if (node->getVisual())
        list.emplace_back(node);
    for (const auto& child : node->getChildren())
        collectGeometryNodes(child.get(), list);
}

// Takes the node without asking for a visual or children. It must not be null, because build
// dereferences the entries of the list.
void collectNode(quarn::objects::Node* node, NavMesh::NodeList& list)
{
    list.emplace_back(node);
}

} // namespace quarn::navigation
