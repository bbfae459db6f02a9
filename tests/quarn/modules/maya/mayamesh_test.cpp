/*
 * Converts small meshes from Maya text and checks the resulting vertex buffers: shared or split
 * vertices, normals, tweaked positions and colours, as well as errors and warnings. Smooth normals
 * are compared with an independent reference computed straight from the vertex, edge and face
 * attributes of the Maya node. Tests with a single scene use the fixture's context, while the
 * table-driven ones give each case its own context and conversion state and find the mesh through
 * the conversion records. Meshes are borrowed from those records and must not be used after the
 * records are gone.
 */
#include "quarn/modules/maya/mayamesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/attributes/polyfacesattribute.h"
#include "quarn/modules/maya/mayanode.h"
#include "quarn/objects/mesh.h"
#include "tests/quarn/modules/maya/mayascenes.h"
#include "tests/support/logcapture.h"

namespace quarn::maya::test {
namespace {

using quarn::visuals::test::NORMAL;
using quarn::visuals::test::POSITION;
using V3 = std::array<double, 3>;

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Needs a nonzero vector; a zero length would divide by zero and fill the result with values that
// are not numbers.
V3 unit(V3 a)
{
    const double l = std::sqrt(dot(a, a));
    return {a[0] / l, a[1] / l, a[2] / l};
}

class MayaMeshTest : public MayaSceneTest
{
protected:
    // Gives null when the node has no record or when its visual is not a mesh, so the tests assert
    // on the pointer before using it. The record keeps ownership.
    quarn::objects::Mesh* mesh(const std::string& name)
    {
        ConvertedNode* record = converted(name);
        return record ? dynamic_cast<quarn::objects::Mesh*>(record->visual.get()) : nullptr;
    }

    // Position and normal of every output vertex.
    static std::vector<std::pair<V3, V3>> vertices(quarn::objects::Mesh& m)
    {
        // Keeps one entry per buffer vertex without removing duplicates, so the size of the list
        // shows how many vertices conversion shared or split.
        std::vector<std::pair<V3, V3>> out;
        quarn::graphics::VertexBuffer& buffer = *m.getVertexBuffer();
        for (std::uint32_t v = 0; v < buffer.getVertexCount(); ++v) {
            const auto p = attribute(buffer, v, POSITION);
            const auto n = attribute(buffer, v, NORMAL);
            out.push_back({V3{p[0], p[1], p[2]}, V3{n[0], n[1], n[2]}});
        }
        return out;
    }

    // By brute force: per vertex of the Maya node, every face corner at it
    // weighted by its triangle's area times its angle.
    std::map<std::array<float, 3>, V3> softReference(const std::string& name) { return softReference(context, name); }
    static std::map<std::array<float, 3>, V3> softReference(const MayaImportContext& from, const std::string& name)
    {
        // The node and its vt, ed and fc attributes must exist, as neither the lookups nor the
        // casts are checked.
        const MayaNode* node = from.findNode(MayaNode::TYPE_MESH, name);
        const auto& vt = static_cast<Float3MultiAttribute*>(node->findAttribute("vt"))->elements;
        const auto& ed = static_cast<Long3MultiAttribute*>(node->findAttribute("ed"))->elements;
        const auto& fc = static_cast<PolyFacesAttribute*>(node->findAttribute("fc"))->faces;
        // Keyed by exact position, so a lookup needs the very same floats, and two vertices at one
        // place would add up into one normal.
        std::map<std::array<float, 3>, V3> sums;
        for (const auto& face : fc) {
            std::vector<int> corners;
            // Each edge supplies the vertex it starts from. A negative number -1 - e means edge e
            // walked backwards: -4 is edge 3 starting from its second vertex.
            for (int e : face.edges)
                corners.push_back(e >= 0 ? ed[std::size_t(e)][0] : ed[std::size_t(-1 - e)][1]);
            const std::size_t n = corners.size();
            for (std::size_t i = 0; i < n; ++i) {
                auto pos = [&](std::size_t k) {
                    const auto& p = vt[std::size_t(corners[k % n])];
                    return V3{p[0], p[1], p[2]};
                };
                // Adding n - 1 steps to the previous corner without taking an unsigned index below
                // zero at i = 0; pos wraps the result around the face.
                const V3 P = pos(i + n - 1), V = pos(i), N = pos(i + 1);
                // Equal to (V - P) x (N - V), so it points to the side from which the corners run
                // counterclockwise. Its length is twice the area of the triangle P, V, N.
                const V3 c = cross(sub(V, N), sub(N, P));
                const double area = 0.5 * std::sqrt(dot(c, c));
                const double angle = std::acos(dot(unit(sub(P, V)), unit(sub(N, V))));
                // A corner of a unit square adds its normal times 0.5 times pi/2, about 0.785. The
                // sum keeps these weights and is brought to unit length only after the last face.
                V3& sum = sums[vt[std::size_t(corners[i])]];
                const V3 u = unit(c);
                for (int k = 0; k < 3; ++k)
                    sum[k] += u[k] * area * angle;
            }
        }
        for (auto& entry : sums)
            entry.second = unit(entry.second);
        return sums;
    }
};

// Compares each component with a small tolerance, because the buffer's normals and the double
// reference are computed in different ways.
void expectNear(const V3& a, const V3& b, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5) << what << " component " << k;
}

TEST_F(MayaMeshTest, HardCubeHasFaceNormals)
{
    // The last argument is the smoothing number given to the cube's edges: 0 makes them hard and 1
    // makes them soft.
    readAndConvert("createNode transform -n \"box\";\n" + cubeShape("boxShape", "box", 0));
    quarn::objects::Mesh* m = mesh("boxShape");
    ASSERT_NE(m, nullptr);
    const auto all = vertices(*m);
    // Four corners on each of six sides, none shared after merging.
    ASSERT_EQ(all.size(), 24u);
    for (const auto& [p, n] : all) {
        // The face normal is the axis the position reaches 0.5 along and
        // that the normal points along.
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(n[k]) > std::fabs(n[axis]))
                axis = k;
        V3 expected{0, 0, 0};
        // The cube is centred on the origin, so the sign of this coordinate tells which of two
        // opposite sides the vertex lies on. A normal pointing inwards would fail.
        expected[axis] = p[axis] > 0 ? 1.0 : -1.0;
        expectNear(n, expected, "hard normal");
    }
}

TEST_F(MayaMeshTest, SoftCubeAveragesByAreaAndAngle)
{
    // One corner pulled out, so the faces at it weigh differently.
    const std::string positions = "-0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.9 0.7 0.6 "
                                  "-0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5";
    readAndConvert("createNode transform -n \"box\";\n" + cubeShape("boxShape", "box", 1, positions));
    quarn::objects::Mesh* m = mesh("boxShape");
    ASSERT_NE(m, nullptr);
    const auto reference = softReference("boxShape");
    const auto all = vertices(*m);
    // With every edge soft, all faces at a corner share one vertex, so eight remain where the hard
    // cube has 24.
    ASSERT_EQ(all.size(), 8u);
    for (const auto& [p, n] : all) {
        // The positions were widened from float to double, so narrowing them gives back the exact
        // keys of the reference.
        auto found = reference.find({float(p[0]), float(p[1]), float(p[2])});
        ASSERT_NE(found, reference.end());
        expectNear(n, found->second, "soft normal");
    }
}

TEST_F(MayaMeshTest, SoftEdgesShareOneNormalAtBothEndsAndHardEdgesSplit)
{
    // A strip of three quads folded up along x = 1 and down along x = 2, its
    // border edges soft, the fold at x = 1 soft and the one at x = 2 hard:
    // the soft fold ends on the border.
    const std::string strip =
        "createNode transform -n \"strip\";\n"
        "createNode mesh -n \"stripShape\" -p \"strip\";\n"
        "setAttr -s 8 \".vt[0:7]\" 0 0 0 1 0 0 2 0 0.5 3 0 0 0 1 0 1 1 0 2 1 0.5 3 1 0;\n"
        "setAttr -s 10 \".ed[0:9]\" 0 1 1 1 2 1 2 3 1 4 5 1 5 6 1 6 7 1 0 4 1 1 5 1 2 6 0 3 7 1;\n"
        "setAttr -s 3 \".fc[0:2]\" -type \"polyFaces\" f 4 0 7 -4 -7 f 4 1 8 -5 -8 f 4 2 9 -6 -9;\n";
    // The middle quad rises 0.5 over a width of 1, which gives the normal (-0.5, 0, 1) before
    // scaling; the last quad falls by as much and gives (0.5, 0, 1).
    const V3 flat{0, 0, 1}, up = unit({-0.5, 0, 1}), down = unit({0.5, 0, 1});
    struct Case
    {
        const char* name;
        std::string text;
        std::string shape;
        // The normals each position ends with; a position not listed has
        // the one of the area-and-angle weighted average of its faces.
        std::map<std::array<float, 3>, std::vector<V3>> split;
    };
    // The two positions at x = 1 are not listed, so they must have the weighted average of the
    // flat and the rising quad. In the second case a later statement overwrites edge 0 of the soft
    // cube, its final 0 making that edge hard.
    const Case cases[] = {
        {"open strip", strip, "stripShape",
         {{{0, 0, 0}, {flat}},
          {{0, 1, 0}, {flat}},
          {{2, 0, 0.5f}, {up, down}},
          {{2, 1, 0.5f}, {up, down}},
          {{3, 0, 0}, {down}},
          {{3, 1, 0}, {down}}}},
        // One hard edge ending inside soft faces splits nothing: the faces
        // at each of its ends stay joined around the other way.
        {"cube with one hard edge",
         "createNode transform -n \"box\";\n" + cubeShape("boxShape", "box", 1) + "setAttr \".ed[0]\" 0 1 0;\n",
         "boxShape",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MayaImportContext local;
        MayaConversion state;
        std::istringstream stream(HEADER + c.text);
        ASSERT_TRUE(local.interpretStream(stream));
        local.convertMayaNodes(*root, state);
        const auto reference = softReference(local, c.shape);
        quarn::objects::Mesh* m = nullptr;
        // The fixture's lookup by name covers its own conversion, so the mesh of this local one is
        // found by walking the records. Entries may be null for nodes that converted to nothing.
        for (const auto& record : state.converted)
            if (record && record->mayaNode->name == c.shape)
                m = dynamic_cast<quarn::objects::Mesh*>(record->visual.get());
        ASSERT_NE(m, nullptr);
        std::map<std::array<float, 3>, std::vector<V3>> found;
        for (const auto& [p, n] : vertices(*m)) {
            std::vector<V3>& normals = found[{float(p[0]), float(p[1]), float(p[2])}];
            // Collects the distinct normals at each position. A dot product above 1 - 1e-6 counts
            // as the same direction, which allows for about 0.08 degrees.
            if (std::none_of(normals.begin(), normals.end(), [&](const V3& o) { return dot(o, n) > 1 - 1e-6; }))
                normals.push_back(n);
        }
        ASSERT_EQ(found.size(), reference.size());
        for (const auto& [position, normals] : found) {
            const auto listed = c.split.find(position);
            const std::vector<V3> expected =
                listed != c.split.end() ? listed->second : std::vector<V3>{reference.at(position)};
            // The counts are compared first: the search below would accept an extra normal, since
            // it only asks whether each expected one is present.
            ASSERT_EQ(normals.size(), expected.size()) << position[0] << " " << position[1] << " " << position[2];
            for (const V3& e : expected)
                EXPECT_TRUE(std::any_of(normals.begin(), normals.end(), [&](const V3& n) { return dot(n, e) > 1 - 1e-6; }))
                    << position[0] << " " << position[1] << " " << position[2] << ": " << e[0] << " " << e[2];
        }
        state.converted.clear();
    }
}

TEST_F(MayaMeshTest, FewerTweaksThanVerticesMoveOnlyTheFirst)
{
    // Two offsets for eight vertices: the first goes from z 0.5 to 1.5, the second to 2.5, and the
    // third stays at 0.5. These values are exact in float, so the set can be searched without a
    // tolerance.
    readAndConvert("createNode transform -n \"box\";\n" + cubeShape("boxShape", "box", 0) +
                   "setAttr \".pt[0:1]\" 0 0 1 0 0 2;\n");
    quarn::objects::Mesh* m = mesh("boxShape");
    ASSERT_NE(m, nullptr);
    // The hard cube repeats each position for several faces; the set reduces them to the eight
    // corners.
    std::set<std::array<double, 3>> positions;
    for (const auto& vertex : vertices(*m))
        positions.insert(vertex.first);
    EXPECT_EQ(positions.size(), 8u);
    EXPECT_TRUE(positions.count({-0.5, -0.5, 1.5}));
    EXPECT_TRUE(positions.count({0.5, -0.5, 2.5}));
    EXPECT_TRUE(positions.count({-0.5, 0.5, 0.5}));
}

// Red, green and blue of the vertex's colour, whether it is stored in
// bytes or floats.
std::array<float, 3> colourOf(quarn::graphics::VertexBuffer& buffer, std::uint32_t vertex)
{
    const quarn::graphics::VertexAttribute& a = buffer.getFormat().getAttribute(quarn::visuals::test::COLOR);
    // The lock must live as long as the pointer taken from it below is in use.
    quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
    // A vertex starts at its number times the stride, and the attribute lies at its offset within
    // it.
    const std::uint8_t* at = lock.data() + std::size_t(vertex) * buffer.getFormat().getStride() + a.getOffset();
    std::array<float, 3> rgb{};
    for (int k = 0; k < 3; ++k) {
        if (a.getType() == quarn::graphics::VertexAttribute::TYPE_UNSIGNED_BYTE) {
            rgb[k] = at[k] / 255.0f;
        } else {
            // Copied as bytes because the address is a byte pointer, with no promise that it is
            // aligned for a float.
            std::memcpy(&rgb[k], at + 4 * k, 4);
        }
    }
    return rgb;
}

TEST_F(MayaMeshTest, EachCornerTakesTheColourItsOwnSetNamesWhateverSetsComeBefore)
{
    // One triangle: its first corner red, the other two green, in a colour
    // set that is not the first, or after more UV sets than are kept.
    const std::string triangle = "createNode transform -n \"tri\";\ncreateNode mesh -n \"triShape\" -p \"tri\";\n"
                                 "setAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 0 -1;\n"
                                 "setAttr -s 3 \".ed[0:2]\" 0 1 0 1 2 0 2 0 0;\n";
    // The end of a statement whose start, with the set number, is added in each case. It defines
    // colour 0 as red and colour 1 as green, both with an alpha of 1.
    const std::string colours = "0:1]\" 1 0 0 1 0 1 0 1;\n";
    // Nine UV sets of one coordinate each, and for every set a face record that points all three
    // corners at that coordinate.
    std::string nineSets, nineLists;
    for (int s = 0; s < 9; ++s) {
        nineSets += "setAttr \".uvst[" + std::to_string(s) + "].uvsp[0:0]\" 0 0;\n";
        nineLists += " mu " + std::to_string(s) + " 3 0 0 0";
    }
    // In both cases the face's "mc" record gives the indices 0 1 1, so the corner order decides
    // the colours. The set number is 1 in the first case, where set 0 is never defined, and 0 in
    // the second, after the nine UV records.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"a colour set after a missing one",
         triangle + "setAttr \".clst[1].clsp[" + colours +
             "setAttr \".fc[0]\" -type \"polyFaces\" f 3 0 1 2 mc 1 3 0 1 1;\n"},
        {"nine UV sets and colours",
         triangle + nineSets + "setAttr \".clst[0].clsp[" + colours +
             "setAttr \".fc[0]\" -type \"polyFaces\" f 3 0 1 2" + nineLists + " mc 0 3 0 1 1;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MayaImportContext local;
        MayaConversion state;
        std::istringstream stream(HEADER + c.text);
        ASSERT_TRUE(local.interpretStream(stream));
        local.convertMayaNodes(*root, state);
        quarn::objects::Mesh* m = nullptr;
        for (const auto& record : state.converted)
            if (record && record->mayaNode->name == "triShape")
                m = dynamic_cast<quarn::objects::Mesh*>(record->visual.get());
        ASSERT_NE(m, nullptr);
        quarn::graphics::VertexBuffer& buffer = *m->getVertexBuffer();
        ASSERT_EQ(buffer.getVertexCount(), 3u);
        for (std::uint32_t v = 0; v < 3; ++v) {
            const auto p = attribute(buffer, v, POSITION);
            // The first corner is the vertex at the origin; the other two differ from it in x or
            // z. Choosing by position keeps the check independent of the vertex order in the
            // buffer.
            const std::array<float, 3> expected = p[0] == 0.0f && p[2] == 0.0f ? std::array<float, 3>{1, 0, 0}
                                                                                : std::array<float, 3>{0, 1, 0};
            const std::array<float, 3> found = colourOf(buffer, v);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(found[k], expected[k], 1e-3f) << "vertex at " << p[0] << " " << p[2];
        }
        state.converted.clear();
    }
}

TEST_F(MayaMeshTest, ProblemsAreReportedOrThrown)
{
    struct Case
    {
        const char* name;
        std::string extra;
        std::string failure;
        std::string warning;
    };
    // The cube has 8 vertices and 12 edges, so 8 and 12 are the first indices out of range, and
    // -14 stands for edge 13. Bad indices throw, whereas a third face on an edge, too many UV sets
    // or a mesh without faces only log a warning and let conversion finish.
    const Case cases[] = {
        {"edge index past the edges", "setAttr \".fc[5]\" -type \"polyFaces\" f 4 10 4 6 12;\n",
         "Index 12 out of bounds [0:12]!", ""},
        {"backward edge past the edges", "setAttr \".fc[5]\" -type \"polyFaces\" f 4 10 4 6 -14;\n",
         "Index 13 out of bounds [0:12]!", ""},
        {"edge vertex past the vertices", "setAttr \".ed[3]\" 6 8 0;\n", "Index 8 out of bounds [0:8]!", ""},
        {"negative edge vertex", "setAttr \".ed[3]\" -1 7 0;\n", "Index -1 out of bounds [0:8]!", ""},
        {"third face on an edge", "setAttr -s 7 \".fc[6]\" -type \"polyFaces\" f 3 0 5 7;\n", "no failure",
         "Mesh 'boxShape': Edge shared by more than two faces"},
        {"nine UV sets",
         [] {
             std::string sets;
             for (int s = 0; s < 9; ++s)
                 sets += "setAttr \".uvst[" + std::to_string(s) + "].uvsp[0:0]\" 0 0;\n";
             return sets;
         }(),
         "no failure", "Too many UV sets"},
        {"no faces", "createNode mesh -n \"emptyShape\" -p \"box\";\nsetAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n",
         "no failure", "Empty mesh: emptyShape"},
    };
    for (const Case& c : cases) {
        MayaImportContext local;
        MayaConversion state;
        // A new capture for each case, so a warning logged by an earlier one cannot satisfy a
        // later check.
        LogCapture log;
        std::istringstream stream(HEADER + ("createNode transform -n \"box\";\n" + cubeShape("boxShape", "box", 0) + c.extra));
        // The assertion inside returns from the lambda only. If reading failed, the test would be
        // marked as failed but would carry on with the checks below.
        const std::string result = failureOf([&] {
            ASSERT_TRUE(local.interpretStream(stream));
            local.convertMayaNodes(*root, state);
        });
        EXPECT_EQ(result, c.failure) << c.name;
        // An empty warning means that the log is not checked for that case.
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.contains(c.warning)) << c.name << ":\n" << log.text();
        }
        state.converted.clear();
    }
}

TEST_F(MayaMeshTest, AMeshWithoutPolygonsStaysEmptyAndLogsNoProblems)
{
    LogCapture log;
    // On a mesh with faces, nine sets bring the warning about too many UV sets, as the table above
    // shows. Without polygons, the empty mesh is reported and the UV sets are not complained
    // about.
    std::string sets;
    for (int s = 0; s < 9; ++s)
        sets += "setAttr \".uvst[" + std::to_string(s) + "].uvsp[0:0]\" 0 0;\n";
    readAndConvert("createNode transform -n \"box\";\ncreateNode mesh -n \"emptyShape\" -p \"box\";\n"
                   "setAttr -s 3 \".vt[0:2]\" 0 0 0 1 0 0 0 1 0;\n" +
                   sets);
    EXPECT_TRUE(log.contains("Empty mesh: emptyShape")) << log.text();
    EXPECT_FALSE(log.contains("Too many UV sets")) << log.text();
}

} // namespace
} // namespace quarn::maya::test
