/*
 * Pins the geometry that the supershape and the teapot build and the field that the metaball
 * gives, and checks that the shapes can be found in the type registry. The mesh tests share one
 * path: make the visual, call updateMeshIfDirty to fill its buffers, then read vertices and
 * indices back through the fixture's helpers. Supershape vertices are compared with the class's
 * own static point function, while the teapot is held to fixed counts and bounds. The metaball
 * needs no mesh, since its field is evaluated directly at points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "quarn/modules/fx/metaball.h"
#include "quarn/modules/fx/supershape.h"
#include "quarn/modules/fx/teapot.h"
#include "quarn/modules/fx/teapotdata.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::fx {
namespace {

using quarn::graphics::VertexFormat;
using quarn::math::Vector;
using quarn::objects::test::PrimitiveFixture;

constexpr float PI = 3.14159265358979f;

class SupershapeTest : public PrimitiveFixture
{
protected:
    static Vector position(quarn::objects::Visual& v, std::uint32_t i) { return attribute(v, i, VertexFormat::SLOT_POSITION); }
    static Vector normal(quarn::objects::Visual& v, std::uint32_t i) { return attribute(v, i, VertexFormat::SLOT_NORMAL); }
};

TEST_F(SupershapeTest, TheTwelvePresetsInOrder)
{
    const std::vector<const Supershape::Config*>& presets = Supershape::presets();
    ASSERT_EQ(presets.size(), 12u);
    const char* names[] = {"Cube",    "Sphere",  "Cone",    "Cylinder", "Diamond", "Shape01",
                           "Shape02", "Shape03", "Shape04", "Shape05",  "Shape06", "Shape07"};
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(std::string(presets[i]->name), names[i]);
    // The list must point at the static configs themselves, so addresses are compared here and not
    // values.
    EXPECT_EQ(presets[0], &Supershape::CFG_CUBE);
    EXPECT_EQ(presets[4], &Supershape::CFG_DIAMOND);
    // A preset of one set uses it for both curves.
    const Supershape::Config& shape07 = *presets[11];
    EXPECT_EQ(shape07.b2, 2.0f);
    EXPECT_EQ(shape07.n3_2, -1.0f);
    const Supershape::Config& cylinder = Supershape::CFG_CYLINDER;
    EXPECT_EQ(cylinder.n2_1, -0.24f);
    EXPECT_EQ(cylinder.m2, 4.0f);
    // Making shapes must not add to the shared preset list, so its size is read again once two
    // exist.
    Supershape one, two;
    EXPECT_EQ(Supershape::presets().size(), 12u) << "however many shapes are made";
}

TEST_F(SupershapeTest, TheSphereIsTheUnitSphereWithOutwardNormals)
{
    Supershape shape;
    shape.updateMeshIfDirty();
    // 64 theta steps by 64 phi steps, with phi running fastest: vertex 64 * i + j has theta = -pi
    // + i * 2pi/63 and phi = -pi/2 + j * pi/63. The divisor is 63 because both ends of each range
    // are vertices. Vertex 64 is therefore i = 1, j = 0.
    ASSERT_EQ(shape.getVertexBuffer()->getVertexCount(), 4096u);
    // P(-pi, -pi/2), the south pole.
    EXPECT_VEC3(position(shape, 0), 0.0f, 0.0f, -1.0f);
    const float theta = -PI + 2.0f * PI / 63.0f;
    const Vector second = Supershape::point(Supershape::CFG_SPHERE, theta, -PI / 2.0f);
    EXPECT_VEC3(position(shape, 64), second.x, second.y, second.z);
    for (std::uint32_t v = 0; v < 4096; ++v) {
        const Vector p = position(shape, v);
        EXPECT_NEAR(p.length(), 1.0f, 1e-5f) << v;
        // Vertices with j = 0 coincide at the south pole, and their normals are not pinned here.
        // Elsewhere a point of the unit sphere is its own outward normal, so the dot product is
        // near 1; an inward normal would give about -1.
        if (v % 64 != 0) {
            EXPECT_GT(normal(shape, v).dot(p), 0.99f) << v;
        }
    }
}

TEST_F(SupershapeTest, TheSuperformulaFollowsItsParameters)
{
    // r is the radius expected at the angle t in radians: (|cos(m*t/4)/a|^n2 +
    // |sin(m*t/4)/b|^n3)^(-1/n1). With a = 2, n1 = n2 = 2 and t = 0 this is 0.25^(-1/2) = 2. With
    // m = 4 and t = pi/4 both terms are 0.7071, so r = 1/1.4142.
    struct Case
    {
        float a, b, m, n1, n2, n3, t, r;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 1, 1, 0.7f, 1.0f},                          // m = 0: a circle
        {1, 1, 4, 1, 1, 1, 0.0f, 1.0f},                          // on the axis
        {1, 1, 4, 1, 1, 1, PI / 4, 1.0f / (2.0f * std::sqrt(0.5f))}, // the diamond's edge midpoint
        {2, 1, 4, 2, 2, 2, 0.0f, 2.0f},                          // scaled by a
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Supershape::superformula(c.a, c.b, c.m, c.n1, c.n2, c.n3, c.t), c.r, 1e-5f) << c.t;
}

TEST_F(SupershapeTest, ANewConfigMovesOnlyTheVertices)
{
    Supershape shape;
    shape.updateMeshIfDirty();
    // A copy, so it still holds the old indices after the second update.
    const std::vector<std::uint32_t> before = indices(*shape.indexBuffer());
    const Vector uv = attribute(shape, 100, VertexFormat::SLOT_TEXTURE_COORD0, 2);
    shape.setConfig(Supershape::CFG_CUBE);
    // The flags are read before the next update, as that is the call that acts on them. Only the
    // vertices may be marked: the grid has the same size for any config, so indices and texture
    // coordinates can stay.
    EXPECT_TRUE(shape.flag(quarn::objects::Visual::FLAG_VERTICES_DIRTY));
    EXPECT_FALSE(shape.flag(quarn::objects::Visual::FLAG_MESH_DIRTY));
    shape.updateMeshIfDirty();
    EXPECT_EQ(shape.getVertexBuffer()->getVertexCount(), 4096u);
    EXPECT_EQ(indices(*shape.indexBuffer()), before);
    EXPECT_EQ(attribute(shape, 100, VertexFormat::SLOT_TEXTURE_COORD0, 2).x, uv.x);
    // Vertex 1310 is theta step 20 and phi step 30, away from the poles and from the ends of the
    // theta range.
    const Vector p = position(shape, 64 * 20 + 30);
    const Vector expected = Supershape::point(Supershape::CFG_CUBE, -PI + 20.0f * 2.0f * PI / 63.0f,
                                              -PI / 2.0f + 30.0f * PI / 63.0f);
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.z, expected.z, 1e-4f);
    EXPECT_EQ(shape.getConfig().name, Supershape::CFG_CUBE.name);
}

class TeapotTest : public PrimitiveFixture
{
};

TEST_F(TeapotTest, TheModelHasItsCountsAndBounds)
{
    Teapot teapot;
    teapot.updateMeshIfDirty();
    ASSERT_EQ(teapot.getVertexBuffer()->getVertexCount(), 270u);
    ASSERT_EQ(teapot.getSubMeshes().size(), 1u);
    const std::vector<std::uint32_t> all = indices(*teapot.indexBuffer());
    // 467 triangles of three indices.
    EXPECT_EQ(all.size(), 1401u);
    EXPECT_EQ(teapot.indexBuffer()->getElementSize(), 2u);
    // The set is ordered, so its first and last elements are the lowest and highest index in use.
    std::set<std::uint32_t> used(all.begin(), all.end());
    EXPECT_EQ(*used.begin(), 2u) << "the first two vertices belong to no triangle";
    EXPECT_EQ(*used.rbegin(), 269u);
    EXPECT_VEC3(attribute(teapot, 1, VertexFormat::SLOT_POSITION), 15.308573f, 24.703039f, 0.397993f);

    Vector minimum, maximum;
    teapot.getExtent(minimum, maximum);
    EXPECT_NEAR(minimum.x, -29.949343f, 1e-4f);
    EXPECT_NEAR(maximum.x, 36.130161f, 1e-4f);
    EXPECT_NEAR(minimum.y, 0.0f, 1e-4f);
    EXPECT_NEAR(maximum.y, 32.422737f, 1e-4f);
    EXPECT_NEAR(minimum.z, -20.092831f, 1e-4f);
    EXPECT_NEAR(maximum.z, 20.888817f, 1e-4f);
}

TEST_F(TeapotTest, NormalsComeFromTheTriangles)
{
    Teapot teapot;
    teapot.updateMeshIfDirty();
    // Starts at 2 because vertices 0 and 1 belong to no triangle and so get no normal from one.
    for (std::uint32_t v = 2; v < 270; ++v)
        EXPECT_NEAR(attribute(teapot, v, VertexFormat::SLOT_NORMAL).length(), 1.0f, 1e-4f) << v;
    // The lid's top is the highest point; its normal points up.
    std::uint32_t top = 2;
    for (std::uint32_t v = 2; v < 270; ++v)
        if (attribute(teapot, v, VertexFormat::SLOT_POSITION).y > attribute(teapot, top, VertexFormat::SLOT_POSITION).y)
            top = v;
    EXPECT_GT(attribute(teapot, top, VertexFormat::SLOT_NORMAL).y, 0.9f);

    // They are the normals the visual's own calculation gives its triangles.
    quarn::core::RefPtr<Teapot> recalculated(new Teapot);
    recalculated->updateMeshIfDirty();
    recalculated->calculateNormals();
    // Starts at 0, so the two unused vertices must agree as well.
    for (std::uint32_t v = 0; v < 270; ++v) {
        const Vector a = attribute(teapot, v, VertexFormat::SLOT_NORMAL);
        const Vector b = attribute(*recalculated, v, VertexFormat::SLOT_NORMAL);
        EXPECT_NEAR((a - b).length(), 0.0f, 1e-5f) << v;
    }
}

TEST(MetaBallTest, TheFieldFallsWithTheInverseSquareFromTheLocalTranslation)
{
    quarn::core::RefPtr<MetaBall> ball(new MetaBall);
    struct Case
    {
        Vector point;
        float value;
    };
    // With the radius still at its default, the value is 1 / distance^2: 0.25 at distance 2, 4 at
    // distance 0.5, and infinity at the centre.
    for (const Case& c : {Case{Vector(1, 0, 0), 1.0f}, Case{Vector(2, 0, 0), 0.25f}, Case{Vector(0, 0, 0.5f), 4.0f}})
        EXPECT_FLOAT_EQ(ball->fieldValue(c.point), c.value);
    EXPECT_TRUE(std::isinf(ball->fieldValue(Vector(0, 0, 0))));

    // The radius enters squared: 2^2 / 2^2 = 1.
    ball->setRadius(2.0f);
    EXPECT_FLOAT_EQ(ball->fieldValue(Vector(2, 0, 0)), 1.0f);

    quarn::core::RefPtr<quarn::objects::Node> parent(new quarn::objects::Node);
    parent->setTranslation(Vector(100, 0, 0));
    parent->addChild(ball.get());
    // The point is 2 from the local centre, giving 4 / 4 = 1. Measured from the world centre at x
    // = 101 the distance would be 98 and the field about 0.0004.
    ball->setTranslation(Vector(1, 0, 0));
    EXPECT_FLOAT_EQ(ball->fieldValue(Vector(3, 0, 0)), 1.0f) << "the local translation, not the world one";

    quarn::core::RefPtr<quarn::objects::Node> copy(ball->clone());
    EXPECT_FLOAT_EQ(static_cast<MetaBall*>(copy.get())->getRadius(), 2.0f);
}

TEST(FxRegistrationTest, TheShapesAreKnownByName)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    for (const char* name : {"quarn::fx::Supershape", "quarn::fx::Supershape::Config", "quarn::fx::Teapot",
                             "quarn::fx::MetaBall", "quarn::fx::IsoSurface"})
        EXPECT_NE(registry.getTypeByName(name), nullptr) << name;
}

} // namespace
} // namespace quarn::fx
