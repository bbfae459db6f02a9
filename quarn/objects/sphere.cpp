/*
 * Builds a latitude-longitude triangle mesh for drawing, and answers ray queries from the sphere
 * equation without reading that mesh. The setters raise the mesh-dirty flag only when a value
 * changes, and updateMesh regenerates vertices and strips from the current fields. Ray queries use
 * the current radius directly, so they do not depend on a rebuild.
 */
#include "quarn/objects/sphere.h"

#include <algorithm>
#include <cmath>

#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"
#include "quarn/objects/primitivegeometry.h"
#include "quarn/objects/submeshmerge.h"

namespace quarn::objects {

using namespace quarn::objects::primitive;
using quarn::graphics::PrimitiveTypeContainer;
using quarn::math::Vector;

namespace {
constexpr float PI = 3.14159265358979323846f;
}

Sphere::Sphere() = default;

Sphere::Sphere(float radius) : m_radius(radius) {}

Sphere::Sphere(float radius, std::int32_t segments) : m_radius(radius)
{
    setSegments(segments);
}

Sphere::Sphere(const Sphere& other)
    : Visual(other), m_radius(other.m_radius), m_segments(other.m_segments), m_separateStrips(other.m_separateStrips)
{
}

void Sphere::setRadius(float value) { setParameter(*this, m_radius, value); }

void Sphere::setSegments(std::int32_t value)
{
    // Throws before the field is touched, so a refused count leaves the sphere as it was. One
    // segment would give 1 / 2 = 0 rings, and updateMesh divides by the ring count.
    requireAtLeast(value, 2, "Sphere segments");
    setParameter(*this, m_segments, value);
}

void Sphere::setSeparateStrips(bool value) { setParameter(*this, m_separateStrips, value); }

void Sphere::updateMesh()
{
    const std::uint32_t segments = std::uint32_t(m_segments);
    const std::uint32_t rings = segments / 2;
    // One more column than segments: the first and last share a position but need texture
    // coordinates 0 and 1. With 8 segments there are 4 rings and 9 columns, so 9 * 5 = 45
    // vertices.
    const std::uint32_t a = segments + 1;
    quarn::graphics::VertexBuffer* buffer = getOrCreateVertexBuffer(USAGE);
    // A display without buffers (the null display) leaves the visual empty.
    if (!buffer)
        return;
    buffer->setFormatFlags(FORMAT_FLAGS);
    const std::uint32_t vertexCount = a * (rings + 1);
    buffer->setCount(vertexCount);
    {
        // The writer reads format and count when constructed, so both are set beforehand. Its lock
        // lasts until this block ends.
        VertexWriter out(*buffer);
        const float fr = float(rings);
        const float fs = float(segments);
        for (float i = 0.0f; i <= fr; i += 1.0f) {
            const float theta = i * PI / fr;
            const float y = m_radius * std::cos(theta);
            // Near the poles rounding can make the difference slightly negative, and its square
            // root would then be NaN.
            const float e = std::sqrt(std::max(0.0f, m_radius * m_radius - y * y));
            for (float j = 0.0f; j <= fs; j += 1.0f) {
                const float phi = 2.0f * PI * j / fs;
                Vector p(e * std::cos(phi), y, -e * std::sin(phi), 1.0f);
                Vector n = p;
                n.normalize();
                out.write(p.x, p.y, p.z, n.x, n.y, n.z, j / fs, 1.0f - i / fr);
            }
        }
    }
    clearSubMeshes();
    for (std::uint32_t i = 0; i < rings; ++i) {
        std::vector<std::uint32_t> indices;
        for (std::uint32_t j = 0; j <= segments; ++j) {
            // Alternates between ring i and the one below: with 9 columns the first strip starts
            // 0, 9, 1, 10.
            indices.push_back(a * i + j);
            indices.push_back(a * (i + 1) + j);
        }
        SubMesh* strip = createSubMesh(nullptr, USAGE);
        fillIndices(strip->getIndexBuffer(), indices, vertexCount, PrimitiveTypeContainer::TRIANGLE_STRIP);
    }
    if (!m_separateStrips)
        mergeSubMeshes(*this);
}

// Returns a reference to the member list, which the next call clears and refills.
const quarn::scene::IntersectionList& Sphere::intersect(const quarn::math::Ray& ray, Node* node)
{
    clearIntersections();
    if (!node)
        return m_intersections;
    const quarn::math::Matrix& world = node->matrixAbsolute();
    const Vector center(world.elements[12], world.elements[13], world.elements[14], 1.0f);
    // The node's scale scales the sphere; a non-uniform scale by its largest factor.
    const Vector& scale = node->scaleAbsolute();
    const float radius = m_radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector& d = ray.direction;
    const Vector oc(ray.origin.x - center.x, ray.origin.y - center.y, ray.origin.z - center.z, 0.0f);
    // Solves A*t*t + B*t + C = 0 for the ray parameter. Origin (0,0,5), direction (0,0,-1) and
    // radius 1 at the world origin give A = 1, B = -10, C = 24, hence t = 4 and 6. For a direction
    // that is not unit length, t counts multiples of that length.
    const float A = d.dot(d);
    const float B = 2.0f * d.dot(oc);
    const float C = oc.dot(oc) - radius * radius;
    const float disc = B * B - 4.0f * A * C;
    if (A == 0.0f || disc < 0.0f)
        return m_intersections;
    const float root = std::sqrt(disc);
    const float t1 = (-B - root) / (2.0f * A);
    const float t2 = (-B + root) / (2.0f * A);
    quarn::graphics::Shader* shader = getMaterial() ? getMaterial()->shader() : nullptr;
    auto record = [&](float t, bool texture, bool front) {
        quarn::scene::Intersection hit;
        hit.distance = t;
        hit.position = pointOnRay(ray, t);
        Vector n(hit.position.x - center.x, hit.position.y - center.y, hit.position.z - center.z, 0.0f);
        n.normalize();
        n.w = 1.0f;
        hit.normal = n;
        hit.frontFacing = front;
        if (texture) {
            hit.v = std::acos(std::clamp(-n.y, -1.0f, 1.0f)) / PI;
            const float ring = std::sin(PI * hit.v);
            // At the poles every u is the same point.
            float u = ring > 1e-6f ? std::acos(std::clamp(n.x / ring, -1.0f, 1.0f)) / (2.0f * PI) : 0.0f;
            // The arc cosine covers only half the circle; the sign of z selects the other half.
            // Normal (0,0,-1) gives u = 0.25, (0,0,1) gives 0.75.
            if (!(n.z < 0.0f))
                u = 1.0f - u;
            hit.u = u;
        }
        hit.node = node;
        hit.shader = shader;
        addIntersection(hit);
    };
    // Entry comes before exit. A ray starting inside has t1 below zero and records only the
    // back-facing exit, which gets no texture coordinates.
    if (t1 > 0.0f)
        record(t1, true, true);
    if (t2 > 0.0f)
        record(t2, false, false);
    return m_intersections;
}

} // namespace quarn::objects
