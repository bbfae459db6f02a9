/*
 * Checks the meshes that Box, Cylinder, Grid and Sphere generate, and the ray tests of all but the
 * grid. The mesh tests set up a primitive, call updateMeshIfDirty and then compare counts, indices
 * and single vertices, since a setter only marks the mesh dirty. The ray tests skip that call:
 * they put the visual on a node and pass the node along, because distances and normals are
 * expected in world space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/ray.h"
#include "quarn/objects/box.h"
#include "quarn/objects/cylinder.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/node.h"
#include "quarn/objects/sphere.h"
#include "tests/quarn/objects/primitivefixture.h"

namespace quarn::objects::test {
namespace {

using quarn::core::RefPtr;
using quarn::graphics::VertexFormat;
using quarn::math::Matrix;
using quarn::math::Ray;
using quarn::math::Vector;

class PrimitivesTest : public PrimitiveFixture
{
};

TEST_F(PrimitivesTest, DefaultBoxIsOneStripJoinedByDegenerateTriangles)
{
    RefPtr<Box> box = new Box;
    box->updateMeshIfDirty();
    EXPECT_EQ(box->getVertexBuffer()->getVertexCount(), 24u);
    ASSERT_EQ(box->getSubMeshes().size(), 1u);
    const auto strip = indices(*box->indexBuffer());
    // Six faces of 4 indices and 5 joins of 2 give 6 * 4 + 5 * 2 = 34. The triangles across a join
    // repeat an index, so they have no area.
    ASSERT_EQ(strip.size(), 34u);
    EXPECT_EQ(std::vector<std::uint32_t>(strip.begin(), strip.begin() + 4), (std::vector<std::uint32_t>{0, 2, 1, 3}));
    // Face joins: the last index repeated, then the next face's base.
    EXPECT_EQ(strip[4], 3u);
    EXPECT_EQ(strip[5], 4u);
    for (int face = 0; face < Box::FACE_COUNT; ++face)
        EXPECT_EQ(box->getFaceSubMesh(face), box->getSubMeshes().front().get());
    EXPECT_EQ(box->calculateVolume(), 1.0f);
}

TEST_F(PrimitivesTest, BoxVerticesFollowTheFaceTable)
{
    RefPtr<Box> box = new Box(2, 4, 6, 1, 1, 1);
    box->updateMeshIfDirty();
    // Half the sizes are 1, 2 and 3. With one segment a face has 4 vertices, so the back starts at
    // 4, the top at 16 and the bottom at 20.
    EXPECT_VEC3(attribute(*box, 0, VertexFormat::SLOT_POSITION), -1, 2, 3);
    EXPECT_VEC3(attribute(*box, 0, VertexFormat::SLOT_NORMAL), 0, 0, 1);
    EXPECT_VEC3(attribute(*box, 0, VertexFormat::SLOT_TEXTURE_COORD0, 2), 0, 1, 0);
    // Back face starts at the opposite corner; top face texture runs backwards in s.
    EXPECT_VEC3(attribute(*box, 4, VertexFormat::SLOT_POSITION), 1, 2, -3);
    EXPECT_VEC3(attribute(*box, 16, VertexFormat::SLOT_POSITION), -1, 2, -3);
    EXPECT_VEC3(attribute(*box, 16, VertexFormat::SLOT_TEXTURE_COORD0, 2), 1, 0, 0);
    EXPECT_VEC3(attribute(*box, 20, VertexFormat::SLOT_NORMAL), 0, -1, 0);
}

TEST_F(PrimitivesTest, SegmentedBoxStripCountsEveryRow)
{
    RefPtr<Box> box = new Box(1, 1, 1, 3, 1, 2);
    box->updateMeshIfDirty();
    EXPECT_EQ(box->indexBuffer()->getIndexCount(), 70u);
    // A face has one more point than segments in each direction. With 3, 1 and 2 segments that is
    // 4 * 2 for the front, 3 * 2 for a side and 4 * 3 for the top, and twice 8 + 6 + 12 is 52.
    EXPECT_EQ(box->getVertexBuffer()->getVertexCount(), 2u * (4 * 2 + 3 * 6));
}

TEST_F(PrimitivesTest, SeparateFacesMakeOneSubMeshPerRowAndOnlyTheFirstCarriesAMaterial)
{
    RefPtr<Box> box = new Box;
    box->setSeparateFaces(true);
    box->updateMeshIfDirty();
    const auto& subMeshes = box->getSubMeshes();
    ASSERT_EQ(subMeshes.size(), 6u);
    for (int face = 0; face < Box::FACE_COUNT; ++face) {
        EXPECT_EQ(box->getFaceSubMesh(face), subMeshes[face].get());
        EXPECT_EQ(subMeshes[face]->getMaterial() != nullptr, face == 0);
        EXPECT_EQ(subMeshes[face]->getIndexBuffer()->getIndexCount(), 4u);
    }
}

TEST_F(PrimitivesTest, CylinderHasOneStripPerBandAndCapsOnlyWithCapSegments)
{
    RefPtr<Cylinder> cylinder = new Cylinder;
    cylinder->updateMeshIfDirty();
    // Eight sides need 9 vertices per ring, as the first is repeated at the seam. The side and the
    // two caps have 2 rings each, which makes 6 * 9 = 54, and a strip between two rings takes 2 *
    // 9 = 18 indices.
    EXPECT_EQ(cylinder->getVertexBuffer()->getVertexCount(), 54u);
    ASSERT_EQ(cylinder->getSubMeshes().size(), 3u);
    for (const auto& strip : cylinder->getSubMeshes())
        EXPECT_EQ(strip->getIndexBuffer()->getIndexCount(), 18u);
    // Vertex 0 opens the lower ring of the side. The cap vertex checked next is number 47: five
    // rings of 9, then 2 steps of 45 degrees, where z would be 0.5 if it weren't mirrored.
    EXPECT_VEC3(attribute(*cylinder, 0, VertexFormat::SLOT_POSITION), 0.5f, -0.5f, 0.0f);
    // Top cap vertices mirror z so the cap winds outwards.
    EXPECT_VEC3(attribute(*cylinder, 9 * 4 + 9 + 2, VertexFormat::SLOT_POSITION), 0.0f, 0.5f, -0.5f);

    RefPtr<Cylinder> open = new Cylinder(0.5f, 8, 0, 1.0f, 1);
    open->updateMeshIfDirty();
    EXPECT_EQ(open->getVertexBuffer()->getVertexCount(), 18u);
    EXPECT_EQ(open->getSubMeshes().size(), 1u);
    // The volume is that of a true cylinder, pi * 0.5 * 0.5 * 1; the eight-sided mesh itself
    // encloses less.
    EXPECT_NEAR(open->calculateVolume(), 3.14159265f * 0.25f, 1e-5f);
}

TEST_F(PrimitivesTest, DefaultGridIsTwoTrianglesFromTheTopLeft)
{
    RefPtr<Grid> grid = new Grid;
    grid->updateMeshIfDirty();
    // Points run row by row from the top, with t = 1 in the upper row. Both triangles wind
    // counter-clockwise seen from +z, the side the normal points to.
    const float positions[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    const float texture[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_VEC3(attribute(*grid, i, VertexFormat::SLOT_POSITION), positions[i][0], positions[i][1], 0);
        EXPECT_VEC3(attribute(*grid, i, VertexFormat::SLOT_NORMAL), 0, 0, 1);
        EXPECT_VEC3(attribute(*grid, i, VertexFormat::SLOT_TEXTURE_COORD0, 2), texture[i][0], texture[i][1], 0);
    }
    EXPECT_EQ(indices(*grid->indexBuffer()), (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(grid->getPointCount(), 4u);
}

TEST_F(PrimitivesTest, WideGridIsCutIntoPrimedBandsOfSixQuads)
{
    RefPtr<Grid> grid = new Grid(19, 1, 20, 2);
    grid->updateMeshIfDirty();
    const auto list = indices(*grid->indexBuffer());
    // Three bands of 6 primers and 6 quads, then one unprimed quad.
    ASSERT_EQ(list.size(), 3u * (18 + 36) + 6);
    // A primer repeats its first index, so it draws nothing and only brings vertices of the upper
    // row into the cache ahead of the quads. A band takes 6 * 3 + 6 * 6 = 54 indices, so the next
    // ones start at 54 and 108.
    EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.begin() + 3), (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_EQ(list[54], 6u);
    EXPECT_EQ(list[108], 12u);
    EXPECT_EQ(std::vector<std::uint32_t>(list.end() - 6, list.end()),
        (std::vector<std::uint32_t>{18, 38, 19, 19, 38, 39}));
}

TEST_F(PrimitivesTest, NarrowBandWidthsStillTerminate)
{
    for (std::uint32_t band : {0u, 1u, 2u, 3u}) {
        std::vector<std::uint32_t> out;
        Grid::generateBands(out, 0, 9, 0, 1, 10, band);
        std::size_t quads = 0;
        // Primers have equal first and second indices and are left out. The sum therefore counts
        // drawn triangles, 2 for each of the 9 quads, whatever the band width.
        for (std::size_t i = 0; i + 2 < out.size(); i += 3)
            quads += out[i] != out[i + 1] ? 1 : 0;
        EXPECT_EQ(quads, 18u) << "band " << band;
    }
}

TEST_F(PrimitivesTest, GridKeepsAChosenVertexFormatAcrossRebuilds)
{
    RefPtr<Grid> grid = new Grid;
    // This format has no normals, unlike the default one, so a rebuild that fell back to the
    // default would be noticed.
    const VertexFormat fogged(VertexFormat::VF_POSITION | VertexFormat::VF_FOG_COORD | VertexFormat::textureCountFlags(2));
    grid->setVertexFormat(fogged);
    grid->setResolution(3, 3);
    grid->updateMeshIfDirty();
    EXPECT_TRUE(grid->getVertexFormat() == fogged);
    EXPECT_EQ(grid->getVertexBuffer()->getVertexCount(), 9u);
    grid->setSize(2, 2);
    grid->updateMeshIfDirty();
    EXPECT_TRUE(grid->getVertexFormat() == fogged);
}

TEST_F(PrimitivesTest, DefaultSphereMergesItsBandsIntoOneSubMesh)
{
    RefPtr<Sphere> sphere = new Sphere;
    sphere->updateMeshIfDirty();
    // 32 segments give 33 vertices per ring, with the seam doubled, and 16 bands give 17 rings: 33
    // * 17 = 561.
    EXPECT_EQ(sphere->getVertexBuffer()->getVertexCount(), 561u);
    EXPECT_EQ(sphere->getSubMeshes().size(), 1u);
    EXPECT_NEAR(sphere->calculateVolume(), 4.1887903f, 1e-6f);
    EXPECT_VEC3(attribute(*sphere, 0, VertexFormat::SLOT_POSITION), 0, 1, 0);

    RefPtr<Sphere> strips = new Sphere(1.0f, 8);
    strips->setSeparateStrips(true);
    strips->updateMeshIfDirty();
    EXPECT_EQ(strips->getSubMeshes().size(), 4u);
}

TEST_F(PrimitivesTest, SettersRefuseValuesThatDivideByZero)
{
    RefPtr<Box> box = new Box;
    RefPtr<Cylinder> cylinder = new Cylinder;
    RefPtr<Sphere> sphere = new Sphere;
    RefPtr<Grid> grid = new Grid;
    // The lambdas delay the calls until EXPECT_THROW can catch them. One sphere segment is too few
    // because the bands are half the segments, which is 0 in integers. A grid needs 2 points per
    // side to have any quads. The texture transform is refused for its range, as the last valid
    // index is 7.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"box segments", [&] { box->setSegments(1, 0, 1); }},
        {"box constructor", [&] { Box(1.0f, 0u); }},
        {"cylinder sides", [&] { cylinder->setSegments(0, 1, 1); }},
        {"cylinder height segments", [&] { cylinder->setSegments(8, 1, 0); }},
        {"sphere segments", [&] { sphere->setSegments(1); }},
        {"grid points", [&] { grid->setResolution(1, 5); }},
        {"grid constructor", [&] { Grid(1, 1, 2, 0); }},
        {"texture transform", [&] { grid->setTextureCoordTransform(8, Matrix::IDENTITY); }},
    };
    for (const auto& [what, call] : refused)
        EXPECT_THROW(call(), quarn::core::Exception) << what;
    // The old values stay.
    EXPECT_EQ(box->getHSegm(), 1u);
    EXPECT_EQ(sphere->getSegments(), 32);
    EXPECT_EQ(grid->getWidthPoints(), 2u);
    EXPECT_NO_THROW(grid->setTextureCoordTransform(7, Matrix::scaleMatrix(2, 2, 2)));
}

TEST_F(PrimitivesTest, SetterMarksTheMeshDirtyOnlyOnChangeAndClonesRebuild)
{
    RefPtr<Box> box = new Box;
    box->updateMeshIfDirty();
    box->setWidth(1.0f);
    EXPECT_FALSE(box->flag(Visual::FLAG_MESH_DIRTY));
    box->setWidth(3.0f);
    EXPECT_TRUE(box->flag(Visual::FLAG_MESH_DIRTY));
    RefPtr<Visual> copy = box->clone();
    EXPECT_EQ(static_cast<Box*>(copy.get())->getWidth(), 3.0f);
    // A clone takes over the settings but not the buffers. Being dirty, it builds its own on the
    // next update.
    EXPECT_EQ(copy->getVertexBuffer(), nullptr);
    EXPECT_TRUE(copy->flag(Visual::FLAG_MESH_DIRTY));
}

class PrimitiveHitTest : public PrimitiveFixture
{
protected:
    RefPtr<Node> node(Visual* visual, const Vector& at = Vector(0, 0, 0, 1))
    {
        RefPtr<Node> n = new Node(visual);
        n->setTranslation(at);
        return n;
    }
};

TEST_F(PrimitiveHitTest, BoxSlabTestReportsTheEntryFaceInWorldSpace)
{
    RefPtr<Box> box = new Box(2.0f);
    RefPtr<Node> carrier = node(box.get(), Vector(0, 0, -10, 1));
    // Turned a quarter around Y: the local +X face looks along world -Z... or +Z.
    carrier->setRotationAxisAngle(Vector(0, 1, 0, 0), 1.5707964f);
    // The cube has an edge of 2, so its near face lies at z = -9. In local space the ray enters
    // through an X face, and the normal has to be turned with the node to give world +z.
    const auto& hits = box->intersect(Ray(Vector(0, 0, 0, 1), Vector(0, 0, -1, 0)), carrier.get());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0]->distance, 9.0f, 1e-4f);
    EXPECT_VEC3(hits[0]->normal, 0, 0, 1);
    EXPECT_EQ(hits[0]->node, carrier.get());

    // Parallel to the X slab and outside it: no hit although the box is ahead along Z.
    EXPECT_TRUE(box->intersect(Ray(Vector(5, 0, 0, 1), Vector(0, 0, -1, 0)), carrier.get()).empty());
    // From inside: the exit face.
    const auto& inside = box->intersect(Ray(Vector(0, 0, -10, 1), Vector(1, 0, 0, 0)), carrier.get());
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0]->distance, 1.0f, 1e-4f);
}

TEST_F(PrimitiveHitTest, CylinderHitsSideAndCapsWithWorldNormals)
{
    RefPtr<Cylinder> cylinder = new Cylinder(1.0f, 2.0f);
    RefPtr<Node> carrier = node(cylinder.get(), Vector(0, 0, -10, 1));
    // Radius 1 puts the near side at z = -9. Just the entry is reported; the far side at z = -11
    // adds no second hit.
    const auto& side = cylinder->intersect(Ray(Vector(0, 0, 0, 1), Vector(0, 0, -1, 0)), carrier.get());
    ASSERT_EQ(side.size(), 1u);
    EXPECT_NEAR(side[0]->distance, 9.0f, 1e-4f);
    EXPECT_VEC3(side[0]->normal, 0, 0, 1);

    // Straight down the axis: the top cap.
    const auto& top = cylinder->intersect(Ray(Vector(0, 5, -10, 1), Vector(0, -1, 0, 0)), carrier.get());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR(top[0]->distance, 4.0f, 1e-4f);
    EXPECT_VEC3(top[0]->normal, 0, 1, 0);

    // Lying on its side, the side normal turns with the node.
    carrier->setRotationAxisAngle(Vector(1, 0, 0, 0), 1.5707964f);
    const auto& turned = cylinder->intersect(Ray(Vector(0, 5, -10, 1), Vector(0, -1, 0, 0)), carrier.get());
    ASSERT_EQ(turned.size(), 1u);
    // The distance equals that of the cap test, but now it comes from the radius: the axis lies
    // along world z, so the ray meets the side.
    EXPECT_NEAR(turned[0]->distance, 4.0f, 1e-4f);
    EXPECT_VEC3(turned[0]->normal, 0, 1, 0);
}

TEST_F(PrimitiveHitTest, SphereHitsHonourScaleAndStayFiniteAtThePoles)
{
    RefPtr<Sphere> sphere = new Sphere(1.0f);
    RefPtr<Node> carrier = node(sphere.get(), Vector(0, 0, -10, 1));
    const auto& through = sphere->intersect(Ray(Vector(0, 0, 0, 1), Vector(0, 0, -1, 0)), carrier.get());
    ASSERT_EQ(through.size(), 2u);
    // Unlike the box and the cylinder, the sphere reports entry and exit, at 10 - 1 and 10 + 1,
    // nearer one first. A crossing behind the start is left out, as the ray from the center shows.
    EXPECT_NEAR(through[0]->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(through[1]->distance, 11.0f, 1e-4f);

    const auto& inside = sphere->intersect(Ray(Vector(0, 0, -10, 1), Vector(0, 0, -1, 0)), carrier.get());
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0]->distance, 1.0f, 1e-4f);

    carrier->setScale(Vector(3, 3, 3, 0));
    const auto& scaled = sphere->intersect(Ray(Vector(0, 0, 0, 1), Vector(0, 0, -1, 0)), carrier.get());
    ASSERT_EQ(scaled.size(), 2u);
    // Distances are in world units: the scaled radius is 3, so 10 - 3 = 7. In the sphere's local
    // units it would be 10 / 3 - 1 = 2.33.
    EXPECT_NEAR(scaled[0]->distance, 7.0f, 1e-4f);

    const auto& pole = sphere->intersect(Ray(Vector(0, 10, -10, 1), Vector(0, -1, 0, 0)), carrier.get());
    ASSERT_FALSE(pole.empty());
    // At the pole x and z are 0, so the angle around the axis is undefined, yet u must still be a
    // finite number.
    EXPECT_TRUE(std::isfinite(pole[0]->u));
    EXPECT_NEAR(pole[0]->v, 1.0f, 1e-4f);
}

} // namespace
} // namespace quarn::objects::test
