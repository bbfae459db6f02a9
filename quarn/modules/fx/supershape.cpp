/*
 * Bends a flat grid into a surface by multiplying two superformula radii, one over longitude and
 * one over latitude. A full rebuild lets the base class lay out the grid first and then overwrites
 * positions and normals in place. Changing the parameters only marks the vertices dirty, because
 * the vertex count and triangles don't depend on them. The formula and the point evaluation are
 * free of state, so the normals can sample the surface slightly beside each vertex.
 */
#include "quarn/modules/fx/supershape.h"

#include <cmath>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"

namespace quarn::fx {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI / 2.0f;
// The step of the finite differences.
constexpr float DELTA = 0.001f;

// A preset defined with one set uses it for both curves.
constexpr Supershape::Config same(float a, float b, float m, float n1, float n2, float n3, const char* name)
{
    return {a, b, m, n1, n2, n3, a, b, m, n1, n2, n3, name};
}

const Supershape::Config SHAPE01 = same(1, 1, 7, 0.2f, 1.7f, 1.7f, "Shape01");
const Supershape::Config SHAPE02 = {1, 1, 6, 1, 1, 1, 1, 1, 3, 1, 1, 1, "Shape02"};
const Supershape::Config SHAPE03 = {1, 1, 6, 0.25f, 50, -0.86f, 1, 1, 7, -77, 0.5f, -57, "Shape03"};
const Supershape::Config SHAPE04 = {1, 1, 8, 60, 100, 30, 1, 1, 2, 10, 10, 10, "Shape04"};
const Supershape::Config SHAPE05 = {1, 1, 5, 0.1f, 1.7f, 1.7f, 1, 1, 1, 0.3f, 0.5f, 0.5f, "Shape05"};
const Supershape::Config SHAPE06 = {1, 1, 6, 0.71f, 46.8f, -0.8f, 1, 1, 7, -32, -0.2f, 97, "Shape06"};
// Negative inner exponents cut notches. At t = 0 the sine is 0, its power of -1 is infinite, and
// the outer power of -1/20 turns that into radius 0.
const Supershape::Config SHAPE07 = same(1, 2, 8, 20, -1, -1, "Shape07");

} // namespace

// These initialisers are constant expressions, so the records are ready before any dynamic
// initialisation that reads them.
const Supershape::Config Supershape::CFG_CUBE = same(1, 1, 4, 100, 100, 100, "Cube");
const Supershape::Config Supershape::CFG_SPHERE = same(1, 1, 0, 1, 1, 1, "Sphere");
const Supershape::Config Supershape::CFG_CONE = {1, 1, 4, 100, 1, 1, 1, 1, 4, 1, 1, 1, "Cone"};
const Supershape::Config Supershape::CFG_CYLINDER = {1.1f, 1.88f, 1, 37.41f, -0.24f, 19.07f,
                                                     1, 1, 4, 100, 100, 100, "Cylinder"};
const Supershape::Config Supershape::CFG_DIAMOND = same(1, 1, 4, 1, 1, 1, "Diamond");

// The list holds addresses of records with static storage, so the pointers stay valid for the
// whole run.
const std::vector<const Supershape::Config*>& Supershape::presets()
{
    static const std::vector<const Config*> list = {&CFG_CUBE, &CFG_SPHERE, &CFG_CONE, &CFG_CYLINDER, &CFG_DIAMOND,
                                                    &SHAPE01,  &SHAPE02,    &SHAPE03,  &SHAPE04,      &SHAPE05,
                                                    &SHAPE06,  &SHAPE07};
    return list;
}

Supershape::Supershape() : Grid(63.0f, 63.0f, 64, 64), m_config(CFG_SPHERE)
{
    raiseFlag(FLAG_VERTICES_DIRTY);
}

void Supershape::setConfig(const Config& config)
{
    // The copy takes the name as a pointer, so the text of a caller's own record must outlive this
    // shape.
    m_config = config;
    raiseFlag(FLAG_VERTICES_DIRTY);
}

// Needs a, b and n1 to be non-zero. With the sphere preset m is 0, so the angle is 0 for every t
// and the radius is (1 + 0)^-1 = 1. With the cube preset at t = pi/4, both terms are 0.7071^100
// and the radius is about 1.40, close to the square root of 2 at a square's corner.
float Supershape::superformula(float a, float b, float m, float n1, float n2, float n3, float t)
{
    const float angle = m * t / 4.0f;
    const float c = static_cast<float>(std::cos(double(angle)));
    const float s = static_cast<float>(std::sin(double(angle)));
    const float first = static_cast<float>(std::pow(double(std::fabs(c / a)), double(n2)));
    const float second = static_cast<float>(std::pow(double(std::fabs(s / b)), double(n3)));
    return static_cast<float>(std::pow(double(first + second), double(-1.0f / n1)));
}

Vector Supershape::point(const Config& c, float theta, float phi)
{
    const float r1 = superformula(c.a1, c.b1, c.m1, c.n1_1, c.n2_1, c.n3_1, theta);
    const float r2 = superformula(c.a2, c.b2, c.m2, c.n1_2, c.n2_2, c.n3_2, phi);
    return Vector(r1 * std::cos(theta) * r2 * std::cos(phi), r1 * std::sin(theta) * r2 * std::cos(phi),
                  r2 * std::sin(phi), 1.0f);
}

void Supershape::updateMesh()
{
    // The grid writes position, normal and one texture-coordinate set.
    Grid::updateMesh();
    // Must follow the base call, which fills the buffer that this step reshapes.
    updateVertices();
    clearFlag(FLAG_MESH_DIRTY | FLAG_VERTICES_DIRTY);
}

void Supershape::updateVertices()
{
    quarn::graphics::VertexBuffer* buffer = getVertexBuffer();
    // The loop below writes rows times columns vertices, so a smaller buffer is left untouched.
    if (!buffer || buffer->getVertexCount() < getPointCount())
        return;
    const VertexFormat format = buffer->getFormat();
    const bool normals = format.hasFlag(VertexFormat::VF_NORMAL);
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* vertex = lock.data();
    const std::uint32_t rows = getHeightPoints(), columns = getWidthPoints();
    // Rows run over longitude and columns over latitude. With 64 points each, a row step is 2 pi /
    // 63 and a column step pi / 63, so the first and last points land on both ends of the range.
    float theta = -PI;
    for (std::uint32_t row = 0; row < rows; ++row) {
        float phi = -HALF_PI;
        for (std::uint32_t column = 0; column < columns; ++column, vertex += format.getStride()) {
            const Vector p0 = point(m_config, theta, phi);
            auto* position = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION));
            position[0] = p0.x;
            position[1] = p0.y;
            position[2] = p0.z;
            if (normals) {
                // At the upper end of either range the sample is taken on the other side, which
                // keeps it inside the range.
                const Vector p1 = phi + DELTA < HALF_PI ? point(m_config, theta, phi + DELTA)
                                                        : point(m_config, theta, phi - DELTA);
                const bool backward = !(theta + DELTA < PI);
                const Vector p2 = backward ? point(m_config, theta - DELTA, phi) : point(m_config, theta + DELTA, phi);
                // A backward theta step reverses that difference, so the factors swap to keep the
                // normal's direction. Column 0 swaps as well: HALF_PI rounds to just above pi/2,
                // which makes cos(phi) slightly negative there and reverses the theta difference.
                Vector n = column == 0 || backward ? (p0 - p1).cross(p1 - p2) : (p0 - p2).cross(p2 - p1);
                // Where the samples coincide the cross product is zero and stays zero instead of
                // being divided by its length.
                if (n.length() > 0.0f)
                    n.normalize();
                auto* normal = reinterpret_cast<float*>(vertex + format.getOffset(VertexFormat::SLOT_NORMAL));
                normal[0] = n.x;
                normal[1] = n.y;
                normal[2] = n.z;
            }
            phi += PI / float(columns - 1);
        }
        theta += 2.0f * PI / float(rows - 1);
    }
}

} // namespace quarn::fx
