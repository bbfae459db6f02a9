/*
 * Builds a cylinder mesh from rings of vertices joined into triangle strips, and finds where a ray
 * first meets the solid. updateMesh writes the side rows first, then the bottom cap's rings, then
 * the top cap's, and the strips find their vertices through offsets based on that order. The ray
 * test works in the node's local space and reports at most one hit, on the side or on a cap.
 */
#include "quarn/objects/cylinder.h"

#include <cmath>
#include <limits>

#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/objects/primitivegeometry.h"

namespace quarn::objects {

using namespace quarn::objects::primitive;
using quarn::graphics::PrimitiveTypeContainer;

namespace {
constexpr double PI = 3.14159265358979323846;
}

Cylinder::Cylinder() = default;

Cylinder::Cylinder(float radius, float height) : m_radius(radius), m_height(height) {}

Cylinder::Cylinder(float radius, std::uint32_t sides, std::uint32_t capSegment, float height, std::uint32_t hSegment)
    : m_radius(radius), m_height(height)
{
    // Goes through the setter so that the constructor refuses the same counts.
    setSegments(sides, capSegment, hSegment);
}

Cylinder::Cylinder(const Cylinder& other)
    : Visual(other), m_radius(other.m_radius), m_sides(other.m_sides), m_capSegment(other.m_capSegment),
      m_height(other.m_height), m_hSegment(other.m_hSegment)
{
}

void Cylinder::setRadius(float value) { setParameter(*this, m_radius, value); }
void Cylinder::setHeight(float value) { setParameter(*this, m_height, value); }

void Cylinder::setSegments(std::uint32_t sides, std::uint32_t capSegment, std::uint32_t hSegment)
{
    // Both checks come before the first assignment, so a refused call leaves all three counts as
    // they were.
    requireAtLeast(sides, 1, "Cylinder sides");
    requireAtLeast(hSegment, 1, "Cylinder height segments");
    setParameter(*this, m_sides, sides);
    setParameter(*this, m_capSegment, capSegment);
    setParameter(*this, m_hSegment, hSegment);
}

float Cylinder::calculateVolume()
{
    // PI is a double, so the product is rounded to float only once; radius 0.5 and height 1 give
    // about 0.785.
    return static_cast<float>(PI * m_radius * m_radius * m_height);
}

void Cylinder::updateMesh()
{
    // One vertex more than there are sides: the last column repeats the position of the first with
    // texture coordinate 1 instead of 0, which lets the texture close at the seam.
    const std::uint32_t n = m_sides + 1;
    // A cap of k segments needs k + 1 rings, counting the one at its centre. With the default 8
    // sides, 1 cap segment and 1 height segment, n is 9, rings is 2 and the buffer holds 9 * (2 +
    // 4) = 54 vertices.
    const std::uint32_t rings = m_capSegment > 0 ? m_capSegment + 1 : 0;
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    buffer->setFormatFlags(FORMAT_FLAGS);
    const std::uint32_t vertexCount = n * ((m_hSegment + 1) + 2 * rings);
    buffer->setCount(vertexCount);
    const float sides = float(m_sides);
    const float half = m_height * 0.5f;
    {
        VertexWriter out(*buffer);
        const float hs = float(m_hSegment);
        for (float i = 0.0f; i <= hs; i += 1.0f)
            for (float j = 0.0f; j <= sides; j += 1.0f) {
                const float a = float(2.0 * PI) * j / sides;
                const float c = float(std::cos(double(a)));
                const float s = float(std::sin(double(a)));
                out.write(m_radius * c, m_height * i / hs - half, m_radius * s, c, 0, s, j / sides, i / hs);
            }
        // The caps repeat the rim positions instead of sharing the side's vertices, because their
        // normals point along Y. Ring k = 0 collapses onto the axis, so half the triangles of the
        // innermost band have no area.
        if (m_capSegment > 0) {
            const float cs = float(m_capSegment);
            for (int cap = 0; cap < 2; ++cap)
                for (float k = 0.0f; k <= cs; k += 1.0f)
                    for (float j = 0.0f; j <= sides; j += 1.0f) {
                        const float a = float(2.0 * PI) * j / sides;
                        const float rho = m_radius * k / cs;
                        const float c = float(std::cos(double(a)));
                        const float s = float(std::sin(double(a)));
                        // The top cap runs round with z negated. This mirrors its winding, so the
                        // same index order in band faces down on the bottom cap and up on the top
                        // one.
                        if (cap == 0)
                            out.write(rho * c, -half, rho * s, 0, -1, 0, j / sides, k / cs);
                        else
                            out.write(rho * c, half, -rho * s, 0, 1, 0, j / sides, k / cs);
                    }
        }
    }
    // Strips from the previous build have to go first, or the new ones would be added to them.
    clearSubMeshes();
    // Joins ring row to ring row + 1 of the block starting at base, alternating between the two; 8
    // sides give 18 indices.
    auto band = [&](std::uint32_t base, std::uint32_t row) {
        std::vector<std::uint32_t> indices;
        for (std::uint32_t j = 0; j <= m_sides; ++j) {
            indices.push_back(base + row * n + j);
            indices.push_back(base + (row + 1) * n + j);
        }
        SubMesh* strip = createSubMesh(nullptr, USAGE);
        fillIndices(strip->getIndexBuffer(), indices, vertexCount, PrimitiveTypeContainer::TRIANGLE_STRIP);
    };
    for (std::uint32_t i = 0; i < m_hSegment; ++i)
        band(0, i);
    // The bottom cap starts after the side's rows and the top cap n * rings further on, at 18 and
    // 36 for the default counts.
    for (std::uint32_t k = 0; k < m_capSegment; ++k)
        band(n * (m_hSegment + 1), k);
    for (std::uint32_t k = 0; k < m_capSegment; ++k)
        band(n * (m_hSegment + 1) + n * rings, k);
}

const quarn::scene::IntersectionList& Cylinder::intersect(const quarn::math::Ray& ray, Node* node)
{
    clearIntersections();
    if (!node)
        return m_intersections;
    const quarn::math::Matrix& world = node->matrixAbsolute();
    const quarn::math::Ray local = ray.transformToLocal(world);
    const quarn::math::Vector& o = local.origin;
    const quarn::math::Vector& d = local.direction;
    const float r = m_radius;
    const float half = m_height * 0.5f;
    // Putting the ray into x² + z² = r² gives a quadratic in t; y plays no part until the caps are
    // considered. Here c is negative when the origin lies within the radius.
    const float a = d.x * d.x + d.z * d.z;
    const float b = 2.0f * (d.x * o.x + d.z * o.z);
    const float c = o.x * o.x + o.z * o.z - r * r;
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::max();
    bool side = false;
    if (a == 0.0f) {
        // Parallel to the axis: only the caps can be hit, from inside the radius.
        if (c > 0.0f)
            return m_intersections;
    } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f)
            return m_intersections;
        const float root = std::sqrt(disc);
        tNear = (-b - root) / (2.0f * a);
        tFar = (-b + root) / (2.0f * a);
        if (tNear < 0.0f)
            return m_intersections;
        const float yNear = o.y + tNear * d.y;
        // The near root hits the endless cylinder; it counts as a side hit only if its height lies
        // between the caps, rims included.
        side = yNear >= -half && yNear <= half;
    }
    quarn::scene::Intersection hit;
    if (side) {
        hit.distance = tNear;
        const float x = o.x + tNear * d.x;
        const float z = o.z + tNear * d.z;
        hit.normal = normalToWorld(world, x / r, 0.0f, z / r);
    } else {
        const float tTop = (half - o.y) / d.y;
        const float tBottom = (-half - o.y) / d.y;
        // Picks the cap plane reached first: from y = 5 looking straight down with half = 0.5,
        // tTop is 4.5 and tBottom 5.5, so the top is chosen.
        const bool top = tTop > 0.0f && tTop < tBottom;
        const float t = top ? tTop : tBottom;
        // Between tNear and tFar the ray is within the radius, so the plane must be crossed in
        // that span. A level ray above or below the cylinder divides by zero to an infinity, which
        // fails this test.
        if (!(t >= tNear && t <= tFar))
            return m_intersections;
        hit.distance = t;
        hit.normal = normalToWorld(world, 0.0f, top ? 1.0f : -1.0f, 0.0f);
    }
    // The distance was found on the local ray but is applied to the world ray, so both must share
    // the same parameter.
    hit.position = pointOnRay(ray, hit.distance);
    hit.node = node;
    hit.shader = getMaterial() ? getMaterial()->shader() : nullptr;
    addIntersection(hit);
    return m_intersections;
}

} // namespace quarn::objects
