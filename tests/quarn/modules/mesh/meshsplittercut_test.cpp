// Cuts of closed shapes checked against what the surface alone says about
// the cut: the volume on each side and the area of the section.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "quarn/modules/mesh/meshsplitter.h"
#include "quarn/objects/mesh.h"
#include "tests/quarn/modules/mesh/meshgeometry.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::mesh::test {
namespace {

using quarn::math::Plane;
using quarn::math::Vector;
using CutEdge = MeshSplitter::CutEdge;
using D3 = std::array<double, 3>;
using Corners = std::array<D3, 3>;

D3 sub(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 cross(const D3& a, const D3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const D3& a) { return std::sqrt(dot(a, a)); }
D3 normalOf(const Plane& plane) { return {plane.normal.x, plane.normal.y, plane.normal.z}; }

// Widens the splitter's position to doubles, so that the volumes, areas and distances the checks
// compare are worked out here in double precision.
D3 positionOf(const MeshSplitter& splitter, std::uint32_t v)
{
    const Vector p = splitter.getPosition(v);
    return {p.x, p.y, p.z};
}

// Copies the corners out by value, so a surface taken before a cut stays as it was while the
// splitter goes on changing its triangles. The default `last` is clamped to the triangle count,
// and a part without triangles gives an empty list.
std::vector<Corners> trianglesOf(const MeshSplitter& splitter, std::uint16_t part, std::size_t first = 0,
                                 std::size_t last = SIZE_MAX)
{
    std::vector<Corners> out;
    const auto& triangles = splitter.getTriangles();
    for (std::size_t i = first; i < std::min(last, triangles.size()); ++i)
        if (triangles[i].part == part)
            out.push_back({positionOf(splitter, triangles[i].v[0]), positionOf(splitter, triangles[i].v[1]),
                           positionOf(splitter, triangles[i].v[2])});
    return out;
}

// What lies in front of the plane, from the closed surface alone: each
// triangle clipped to the front, the clipped pieces' tetrahedra from a point
// on the plane giving the volume (the section adds nothing from there), and
// their edges that lie in the plane outlining the section.
struct Side
{
    double volume = 0.0;
    double sectionArea = 0.0;
};

// A point p counts as in front when dot(n, p) + distance is 0 or more; n need not have length one.
// The sums are signed, so the surface may be non-convex or have a hole through it, but it must be
// closed and wound outward for the totals to be the volume and the section.
Side sideInFront(const std::vector<Corners>& surface, const Plane& plane)
{
    const D3 n = normalOf(plane);
    const double nn = dot(n, n);
    // The plane's point nearest the origin. Dividing by nn makes dot(n, o) equal -distance
    // whatever the normal's length: for normal (1, 1, 1) and distance -3, nn is 3 and o is (1, 1,
    // 1).
    const D3 o = {-plane.distance * n[0] / nn, -plane.distance * n[1] / nn, -plane.distance * n[2] / nn};
    Side side;
    D3 section = {0, 0, 0};
    for (const Corners& t : surface) {
        std::vector<std::pair<D3, bool>> clipped; // point, lies in the plane
        for (int i = 0; i < 3; ++i) {
            const D3& a = t[i];
            const D3& b = t[(i + 1) % 3];
            // These are distances times the normal's length. That is enough here, since just their
            // signs and the ratio below are used, and the length drops out of both.
            const double da = dot(n, a) + plane.distance, db = dot(n, b) + plane.distance;
            if (da >= 0.0)
                clipped.push_back({sub(a, o), da == 0.0});
            // One end is in front and the other behind, so da - db can't be 0. With da = 1 and db
            // = -3, s is 0.25, a quarter of the way from a to b. Points are added in edge order,
            // which keeps the triangle's winding in the clipped piece.
            if ((da >= 0.0) != (db >= 0.0)) {
                const double s = da / (da - db);
                clipped.push_back({sub({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])}, o), true});
            }
        }
        // A fan from the first clipped point, each tetrahedron signed by its winding as seen from
        // o. With fewer than three points the loop doesn't run, so a triangle wholly behind the
        // plane adds nothing.
        for (std::size_t k = 1; k + 1 < clipped.size(); ++k)
            side.volume += dot(clipped[0].first, cross(clipped[k].first, clipped[k + 1].first)) / 6.0;
        for (std::size_t k = 0; k < clipped.size(); ++k) {
            const auto& p = clipped[k];
            const auto& q = clipped[(k + 1) % clipped.size()];
            // An edge ab lying in the plane counts through the triangle in front of it. A triangle
            // behind it clips to a, b, b, a, whose edges ab and ba cancel, so an edge shared
            // across the plane is not counted twice.
            if (p.second && q.second) {
                // Half the cross products summed round a closed outline give its area as a vector
                // along the normal. The edges come in no particular order, which a sum allows, and
                // the outline of a hole runs the other way round and so subtracts itself.
                const D3 c = cross(p.first, q.first);
                for (int j = 0; j < 3; ++j)
                    section[j] += c[j] / 2.0;
            }
        }
    }
    // The sign depends on which way the outline runs, which doesn't matter here; dividing by the
    // normal's length leaves a plain area.
    side.sectionArea = std::fabs(dot(section, n)) / std::sqrt(nn);
    return side;
}

// The same points satisfy the equation, but front and back change places, so sideInFront can
// measure the back of a plane too.
Plane reversed(const Plane& plane) { return Plane(-plane.normal, -plane.distance); }

// The cap triangles appended since `first` for the part: their area, and
// whether each faces away from the front of `outward`'s reverse, that is
// along `outward`, and has an area.
struct Cap
{
    double area = 0.0;
    int inward = 0;
    int flat = 0;
};

// Relies on the cap triangles still standing at the end of the list, so it has to run before
// sortTriangles. The filter by part lets two parts be capped one after the other and each measured
// from the same `first`.
Cap capOf(const MeshSplitter& splitter, std::uint16_t part, std::size_t first, const D3& outward)
{
    Cap cap;
    const auto& triangles = splitter.getTriangles();
    for (std::size_t i = first; i < triangles.size(); ++i) {
        if (triangles[i].part != part)
            continue;
        EXPECT_EQ(triangles[i].subMesh, MeshSplitter::CAP_SUB_MESH);
        const D3 a = positionOf(splitter, triangles[i].v[0]);
        const D3 c = cross(sub(positionOf(splitter, triangles[i].v[1]), a), sub(positionOf(splitter, triangles[i].v[2]), a));
        cap.area += length(c) / 2.0;
        cap.flat += length(c) == 0.0;
        // A flat triangle has a zero cross product and so never counts as inward; the two counters
        // report different faults.
        cap.inward += dot(c, outward) < 0.0;
    }
    return cap;
}

// The size of the uncut shape, from which the tolerances are taken, so that one set of factors
// serves shapes of different dimensions.
struct Scale
{
    double volume;
    double size;
};

Scale scaleOf(const Geometry& shape)
{
    MeshSplitter splitter;
    shape.fill(splitter);
    double size = 0.0;
    // The largest absolute coordinate, that is the reach from the origin along an axis, not the
    // extent of the shape: a box from 0 to 2 and one from -2 to 2 both give 2.
    for (const auto& p : shape.positions)
        size = std::max({size, double(std::fabs(p[0])), double(std::fabs(p[1])), double(std::fabs(p[2]))});
    splitter.sortTriangles();
    return {splitter.computeVolume(1), size};
}

// Checks one kept side of a cut: `front` is the plane whose front the part
// keeps, `expected` what the surface before the cut says of that side, `cap`
// the cap triangles that capping the part appended.
void expectPiece(const MeshSplitter& splitter, std::uint16_t part, const Plane& front, const Side& expected,
                 const Cap& cap, const Scale& scale, const std::string& what)
{
    SCOPED_TRACE(what);
    const D3 n = normalOf(front);
    const double nn = std::sqrt(dot(n, n));
    for (const Corners& t : trianglesOf(splitter, part))
        for (const D3& p : t)
            EXPECT_GE((dot(n, p) + front.distance) / nn, -1e-6 * scale.size);
    // The allowance is a share of the whole shape's volume, not of the piece's, so a sliver or an
    // empty side is not held to a relative precision it can't reach.
    EXPECT_NEAR(splitter.computeVolume(part), expected.volume, 1e-4 * scale.volume);
    // A grazing or missing plane may leave nothing, or next to nothing, on this side, and then
    // closedness is not asked for.
    if (expected.volume > 1e-6 * scale.volume) {
        EXPECT_TRUE(watertight(splitter, part));
    }
    // The second term keeps the allowance above zero when the section is empty or tiny: with size
    // 1 and a section of 0 it is 1e-4 * 0.01, or 1e-6.
    EXPECT_NEAR(cap.area, expected.sectionArea, 1e-4 * std::max(expected.sectionArea, 0.01 * scale.size * scale.size));
    EXPECT_EQ(cap.inward, 0);
    EXPECT_EQ(cap.flat, 0);
}

// The way a cap must face when its part keeps the front of the plane: outward from the piece means
// towards the back.
D3 against(const Plane& plane) { return {-plane.normal.x, -plane.normal.y, -plane.normal.z}; }

struct CutCase
{
    std::string name;
    Plane plane;
};

// The game's cut with a kerf: part 2 keeps what lies kerf/2 or more in front
// of the plane, part 3 what lies kerf/2 or more behind it.
void expectGameCut(const Geometry& shape, const CutCase& c, float kerf)
{
    const Scale scale = scaleOf(shape);
    MeshSplitter splitter;
    shape.fill(splitter);
    // Taken before any split, since both sides are judged against the uncut surface.
    const std::vector<Corners> surface = trianglesOf(splitter, 1);
    // For normal (0, 1, 0), distance -0.5 and kerf 0.02, `first` has distance -0.51 and keeps y
    // from 0.51 up, while `second` has normal (0, -1, 0) and distance 0.49 and keeps y up to 0.49.
    const Plane first(c.plane.normal, c.plane.distance - kerf / 2);
    const Plane second(-c.plane.normal, -c.plane.distance - kerf / 2);
    std::vector<CutEdge> edges;
    // Part 1 is split again further down for the other side, so this first split has to leave it
    // whole as the source.
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, first, edges);
    const std::size_t firstFrom = splitter.getTriangles().size();
    splitter.capCut(-first.normal, 2, edges);
    // Caps are measured before sorting moves them among the other triangles.
    const Cap firstCap = capOf(splitter, 2, firstFrom, against(first));
    splitter.sortTriangles();
    // Part 3 must be capped from the edges of its own split, not from those left over from the
    // first.
    edges.clear();
    splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 3, 0, second, edges);
    const std::size_t secondFrom = splitter.getTriangles().size();
    splitter.capCut(-second.normal, 3, edges);
    const Cap secondCap = capOf(splitter, 3, secondFrom, against(second));
    splitter.sortTriangles();
    expectPiece(splitter, 2, first, sideInFront(surface, first), firstCap, scale, c.name + ", front");
    expectPiece(splitter, 3, second, sideInFront(surface, second), secondCap, scale, c.name + ", back");
}

// Solves dot(normal, point) + distance = 0 for the distance, so the normal may have any length
// other than zero.
Plane through(const Vector& normal, const std::array<float, 3>& point)
{
    return Plane(normal, -(normal.x * point[0] + normal.y * point[1] + normal.z * point[2]));
}

std::vector<CutCase> rockCuts(const Geometry& rock, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss;
    auto direction = [&] { return Vector(gauss(random), gauss(random), gauss(random)).normalized(); };
    // How far the rock reaches along n. With a reach of 1 the table below places its planes at 1
    // for grazing, 0.95 for nicking, which takes off a tip 0.05 deep, and 1.5 for missing, clear
    // of the rock.
    auto farthest = [&](const Vector& n) {
        float most = -1e9f;
        for (const auto& p : rock.positions)
            most = std::max(most, n.x * p[0] + n.y * p[1] + n.z * p[2]);
        return most;
    };
    const Vector n0 = direction(), n1 = direction(), n2 = direction(), n3 = direction(), n4 = direction();
    const auto& edge = rock.triangles.front();
    const std::array<float, 3>& a = rock.positions[edge[0]];
    const std::array<float, 3>& b = rock.positions[edge[1]];
    // A normal made as a cross product with the edge is perpendicular to it, so a plane through
    // `a` with that normal holds `b` and the whole edge as well.
    const Vector along = Vector(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    return {
        {"oblique", Plane(n0, 0.1f)},
        {"through a vertex", through(n1, rock.positions[seed % rock.positions.size()])},
        {"along an edge", through(along.cross(n2).normalized(), a)},
        {"grazing", Plane(n3, -farthest(n3))},
        {"nicking", Plane(n3, -farthest(n3) + 0.05f)},
        {"missing", Plane(n4, -farthest(n4) - 0.5f)},
    };
}

TEST(MeshSplitterCutTest, ConvexRocksCutByATableOfPlanes)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const Geometry rock = Geometry::convexRock(seed, 60, 1.0f);
        MeshSplitter whole;
        rock.fill(whole);
        // The expected volumes and sections are derived from this surface and hold for a closed
        // one, so an open rock ends the test here instead of failing every cut.
        ASSERT_TRUE(watertight(whole, 1)) << seed;
        for (const CutCase& c : rockCuts(rock, seed))
            expectGameCut(rock, {"rock " + std::to_string(seed) + ", " + c.name, c.plane}, 0.01f);
    }
}

TEST(MeshSplitterCutTest, NonConvexSectionsAndHoles)
{
    // The normal of the plane x = z, which with distance 0 passes through the origin.
    const Vector diagonal(0.70710677f, 0.0f, -0.70710677f);
    const struct {
        const char* shape;
        Geometry geometry;
        std::vector<CutCase> cuts;
    } shapes[] = {
        {"L",
         Geometry::lPrism(),
         {{"level: an L-shaped section", Plane(Vector(0, 1, 0), -0.5f)},
          {"oblique", through(Vector(0.2f, 1.0f, 0.3f).normalized(), {1.0f, 0.5f, 1.0f})},
          {"through both arms", through(Vector(1.0f, 0.0f, 1.0f).normalized(), {1.4f, 0.0f, 1.4f})},
          {"through a vertex", Plane(Vector(1, 1, 1), -3.0f)},
          {"along two edges", Plane(diagonal, 0.0f)},
          {"grazing", Plane(Vector(1, 1, 1), -4.0f)},
          {"missing", Plane(Vector(1, 1, 1), -9.0f)}}},
        {"ring",
         Geometry::ring(),
         {{"level: a section with a hole", Plane(Vector(0, 1, 0), -0.5f)},
          {"oblique", through(Vector(0.1f, 1.0f, 0.15f).normalized(), {0.0f, 0.5f, 0.0f})},
          {"across", Plane(Vector(1, 0, 0), -0.3f)},
          {"through a vertex", Plane(Vector(1, 1, 1), -3.0f)},
          {"along four edges", Plane(diagonal, 0.0f)},
          {"grazing", Plane(Vector(1, 1, 1), -5.0f)},
          {"missing", Plane(Vector(1, 1, 1), -20.0f)}}},
    };
    for (const auto& s : shapes)
        for (const CutCase& c : s.cuts)
            for (float kerf : {0.0f, 0.02f})
                expectGameCut(s.geometry, {std::string(s.shape) + ", " + c.name + ", kerf " + std::to_string(kerf), c.plane},
                              kerf);
}

TEST(MeshSplitterCutTest, FiveRepeatedCutsStayClosedAndMeasured)
{
    const struct {
        const char* name;
        Geometry geometry;
    } shapes[] = {{"rock", Geometry::convexRock(4, 60, 1.0f)}, {"L", Geometry::lPrism()}, {"ring", Geometry::ring()}};
    std::mt19937 random(11);
    std::normal_distribution<float> gauss;
    for (const auto& s : shapes) {
        // Measured once on the whole shape, so the tolerances stay the same while the pieces
        // shrink from cut to cut.
        const Scale scale = scaleOf(s.geometry);
        MeshSplitter splitter;
        s.geometry.fill(splitter);
        std::uint16_t part = 1;
        for (int cut = 0; cut < 5; ++cut) {
            const std::string what = std::string(s.name) + ", cut " + std::to_string(cut);
            // Both sides of a plane through the piece's centroid, capped with
            // one normal, as the stone fragmenting does.
            const Vector centre = splitter.computeCentroid(part);
            const Vector n = Vector(gauss(random), gauss(random), gauss(random)).normalized();
            const Plane plane = through(n, {centre.x, centre.y, centre.z});
            const std::vector<Corners> surface = trianglesOf(splitter, part);
            // New numbers for each cut, 100 and 101 up to 108 and 109, so the pieces set aside by
            // earlier cuts stay in the splitter without mixing with the current ones.
            const std::uint16_t front = std::uint16_t(100 + 2 * cut), back = std::uint16_t(101 + 2 * cut);
            std::vector<CutEdge> edges;
            // One split keeps both sides, and its one list of edges then caps both.
            splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT | MeshSplitter::SPLIT_KEEP_BACK, part, front, back,
                                  plane, edges);
            const std::size_t capFrom = splitter.getTriangles().size();
            splitter.capCut(plane.normal, front, edges);
            splitter.capCut(plane.normal, back, edges);
            // Both caps lie behind `capFrom` by now and are told apart by part. They must face
            // opposite ways although capCut was given the same normal for both.
            const Cap frontCap = capOf(splitter, front, capFrom, against(plane));
            const Cap backCap = capOf(splitter, back, capFrom, normalOf(plane));
            splitter.sortTriangles();
            expectPiece(splitter, front, plane, sideInFront(surface, plane), frontCap, scale, what + ", front");
            expectPiece(splitter, back, reversed(plane), sideInFront(surface, reversed(plane)), backCap, scale,
                        what + ", back");
            // The larger side is cut next.
            part = splitter.computeVolume(front) >= splitter.computeVolume(back) ? front : back;
        }
    }
}

// A piece cut again and again as the game does it: the visual read into a
// splitter, split by the two planes of the cut (here without a kerf between
// them), both sides capped, the islands separated and each built into a new
// visual around its centroid; the largest island is cut next.
class MeshSplitterRepeatedCutTest : public quarn::visuals::test::MeshFixture
{
protected:
    // Volume and closedness are taken in the splitter before the visual is built, so they describe
    // the cut itself and not the round trip through the mesh.
    struct Piece
    {
        quarn::objects::MeshRefPtr mesh;
        float volume;
        bool closed;
    };

    static quarn::objects::MeshRefPtr build(const Geometry& shape)
    {
        MeshSplitter splitter;
        shape.fill(splitter);
        splitter.sortTriangles();
        quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
        splitter.buildMesh(1, quarn::math::Matrix(), *mesh);
        return mesh;
    }

    // The pieces of one cut by the plane through the point `offset` along
    // the normal from the piece's origin.
    static std::vector<Piece> cut(quarn::objects::Mesh& source, const Vector& normal, float offset, float& sourceVolume)
    {
        const Vector n = Vector(normal.x, normal.y, normal.z, 0.0f).normalized();
        // With offset 0.03, `first` keeps the points where dot(n, p) is at most 0.03 and `second`
        // those where it is at least 0.03. Part 2 is therefore the side behind the normal and part
        // 3 the side along it.
        const Plane first(-n, offset), second(n, -offset);
        MeshSplitter splitter;
        splitter.readTriangles(source);
        splitter.readVertices(source);
        // Sub-meshes from 2 up are folded into 1, the one that also receives the new caps below,
        // so their number doesn't grow with each cut.
        if (source.getSubMeshes().size() > 2)
            for (MeshSplitter::Triangle& t : splitter.getTriangles())
                if (t.subMesh >= 2)
                    t.subMesh = 1;
        splitter.sortTriangles();
        sourceVolume = splitter.computeVolume(1);
        std::vector<CutEdge> edges;
        splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 2, 0, first, edges);
        // The edges are put in order before capping here, while expectGameCut hands them over as
        // the split left them; the caps must close the piece either way.
        std::sort(edges.begin(), edges.end(), MeshSplitter::cutEdgeLess);
        splitter.capCut(first.normal, 2, edges);
        edges.clear();
        splitter.sortTriangles();
        splitter.splitByPlane(MeshSplitter::SPLIT_KEEP_FRONT, 1, 3, 0, second, edges);
        std::sort(edges.begin(), edges.end(), MeshSplitter::cutEdgeLess);
        splitter.capCut(second.normal, 3, edges);
        splitter.sortTriangles();
        const quarn::math::Matrix texCoords = quarn::math::Matrix::scaleMatrix(0.0125f, 0.0125f, 0.0f) *
                                              quarn::math::Matrix::translationMatrix(20.0f, 20.0f, 0.0f);
        splitter.transformTexCoords(texCoords, 3, 0);
        splitter.transformTexCoords(texCoords, 2, 0);
        // Returns how many islands it found and numbers them from the given start. If part 2 falls
        // into two islands they become 100 and 101, and those of part 3 begin at 102, so the loop
        // below runs over one unbroken range.
        const std::uint16_t front = splitter.separateConnectedParts(2, 100);
        const std::uint16_t back = splitter.separateConnectedParts(3, std::uint16_t(100 + front));
        splitter.sortTriangles();
        std::vector<Piece> pieces;
        for (std::uint16_t island = 100; island < 100 + front + back; ++island) {
            const Vector centre = splitter.computeCentroid(island);
            const auto [first, last] = splitter.getPartRange(island);
            // Changes the sub-mesh but not the part, so the ranges of the islands still to come
            // remain valid.
            for (std::size_t t = first; t < last; ++t)
                if (splitter.getTriangles()[t].subMesh == MeshSplitter::CAP_SUB_MESH)
                    splitter.getTriangles()[t].subMesh = 1;
            Piece piece{new quarn::objects::Mesh, splitter.computeVolume(island), watertight(splitter, island)};
            // Moves the centroid to the origin, so the offset of the next cut is measured from the
            // middle of this piece.
            splitter.buildMesh(island, quarn::math::Matrix::translationMatrix(-centre.x, -centre.y, -centre.z),
                               *piece.mesh);
            pieces.push_back(piece);
        }
        return pieces;
    }

    // Cuts the shape by each plane in turn, the largest piece each time,
    // and checks that every piece is closed and that the pieces share out
    // the volume.
    static void expectClosedSeries(const Geometry& shape, const std::vector<std::pair<Vector, float>>& planes,
                                   const std::string& what)
    {
        quarn::objects::MeshRefPtr piece = build(shape);
        for (std::size_t k = 0; k < planes.size(); ++k) {
            SCOPED_TRACE(what + ", cut " + std::to_string(k + 1));
            float volume = 0.0f;
            const std::vector<Piece> pieces = cut(*piece, planes[k].first, planes[k].second, volume);
            // Guards the call to front() below, which must not be made on an empty vector. It
            // leaves this helper, not the whole test.
            ASSERT_FALSE(pieces.empty());
            float sum = 0.0f;
            // Points into `pieces`, which ends with this round of the loop; the mesh is therefore
            // handed to `piece` before that.
            const Piece* largest = &pieces.front();
            for (const Piece& p : pieces) {
                EXPECT_TRUE(p.closed);
                // The piece as the next cut reads it.
                MeshSplitter reread;
                reread.readTriangles(*p.mesh);
                reread.readVertices(*p.mesh);
                EXPECT_TRUE(watertight(reread, 1));
                sum += p.volume;
                if (p.volume > largest->volume)
                    largest = &p;
            }
            // With no kerf nothing is lost between the two planes, so the pieces together must
            // hold the volume of the source, to one part in ten thousand.
            EXPECT_NEAR(sum, volume, 1e-4f * volume);
            piece = largest->mesh;
        }
    }
};

TEST_F(MeshSplitterRepeatedCutTest, PiecesOfSuccessiveCutsStayClosed)
{
    // The L around its box's centre, as the cube.
    Geometry l = Geometry::lPrism();
    for (auto& p : l.positions)
        p = {p[0] - 1.0f, p[1] - 0.5f, p[2] - 1.0f};
    // Just to either side of the centroid, so the same five directions give two different series.
    // The normals are not of unit length; cut() normalizes them.
    for (float offset : {0.03f, -0.03f}) {
        const std::vector<std::pair<Vector, float>> series = {{Vector(1.0f, 0.2f, 0.1f), offset},
                                                              {Vector(0.1f, 1.0f, 0.3f), offset},
                                                              {Vector(0.3f, -0.2f, 1.0f), offset},
                                                              {Vector(1.0f, 1.0f, 0.0f), offset},
                                                              {Vector(-1.0f, 0.5f, 0.7f), offset}};
        const std::string at = ", offset " + std::to_string(offset);
        expectClosedSeries(Geometry::box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), series, "cube" + at);
        expectClosedSeries(l, series, "L" + at);
    }

    std::mt19937 random(23);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> offset(-0.2f, 0.2f);
    const Geometry shapes[] = {Geometry::box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), l, Geometry::convexRock(5, 40, 1.0f)};
    for (int round = 0; round < 6; ++round) {
        std::vector<std::pair<Vector, float>> planes;
        for (int k = 0; k < 8; ++k)
            planes.emplace_back(Vector(gauss(random), gauss(random), gauss(random)), offset(random));
        // Six rounds over three shapes give each shape two series of eight planes.
        expectClosedSeries(shapes[round % 3], planes, "random series " + std::to_string(round));
    }
}

} // namespace
} // namespace quarn::mesh::test
