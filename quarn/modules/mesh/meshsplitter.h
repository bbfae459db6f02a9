#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "quarn/graphics/vertexformat.h"
#include "quarn/math/matrix.h"
#include "quarn/math/plane.h"
#include "quarn/math/vector.h"

namespace quarn::objects {
class Visual;
}

namespace quarn::mesh {

// A flat working copy of one visual's geometry that can be cut by planes,
// capped, separated into connected pieces, measured and written back out.
// Triangles carry a part number (the piece) and a sub-mesh number (the
// material slot); every operation keeps the winding of the corners.
// Operations keep working space in the splitter between calls, the const
// ones too: a splitter is used from one thread at a time.
class MeshSplitter
{
public:
    struct Triangle
    {
        std::uint16_t part;
        std::uint16_t subMesh;
        std::uint32_t v[3];
    };
    static_assert(sizeof(Triangle) == 16);

    // Directed: follows the winding of the triangle it came from.
    struct CutEdge
    {
        std::uint32_t from;
        std::uint32_t to;
        std::uint16_t part;
        std::uint16_t visits;
    };
    static_assert(sizeof(CutEdge) == 12);

    // One occurrence of a vertex in welding: its position, distance from the
    // origin, index and the index of the vertex it was welded onto.
    struct WeldRecord
    {
        float x, y, z, w;
        float distance;
        std::uint32_t vertex;
        std::uint32_t representative;
    };

    enum SplitFlag : std::uint32_t { SPLIT_KEEP_FRONT = 1, SPLIT_KEEP_BACK = 2 };

    // The sub-mesh number of every cap triangle.
    static constexpr std::uint16_t CAP_SUB_MESH = 2;
    // Positions closer than this are one position to welding.
    static constexpr float WELD_EPSILON = 1e-4f;

    static bool triangleLess(const Triangle& a, const Triangle& b)
    {
        return a.part != b.part ? a.part < b.part : a.subMesh < b.subMesh;
    }
    static bool cutEdgeLess(const CutEdge& a, const CutEdge& b)
    {
        return a.part != b.part ? a.part < b.part : a.to < b.to;
    }

    MeshSplitter() = default;

    // Forgets the geometry, as a new splitter has none, and keeps the room
    // of its lists and working space for the next mesh.
    void clear();

    // Triangle lists and strips of 2- or 4-byte indices, all as part 1;
    // sub-mesh i is the visual's i-th. The two reads of one visual, in
    // either order, make a pair: once both are in, triangles that index
    // past the vertices are dropped with a warning. A read that does not
    // follow the other starts the next mesh, so a kept splitter never
    // checks one mesh's triangles against another's vertices.
    void readTriangles(quarn::objects::Visual& visual);
    void readVertices(quarn::objects::Visual& visual);

    std::uint32_t duplicateVertex(std::uint32_t vertex);
    void collectEdges(std::vector<CutEdge>& edges) const;
    std::uint32_t interpolateVertex(std::uint32_t a, std::uint32_t b, float t);
    void splitByPlane(std::uint32_t flags, std::uint16_t part, std::uint16_t frontPart, std::uint16_t backPart,
                      const quarn::math::Plane& plane, std::vector<CutEdge>& cutEdges);
    // As above, looking for the part's triangles only among triangles
    // [first, last), which must hold all of them (getPartRange of a sorted
    // list): the results are the same, without a walk over every part.
    void splitByPlane(std::uint32_t flags, std::uint16_t part, std::uint16_t frontPart, std::uint16_t backPart,
                      const quarn::math::Plane& plane, std::vector<CutEdge>& cutEdges, std::size_t first,
                      std::size_t last);

    void weldCutVertices(std::vector<CutEdge>& edges) const;
    void capCut(const quarn::math::Vector& normal, std::uint16_t part, std::vector<CutEdge>& cutEdges);
    // As capCut, for edges that a capCut has already welded and sorted (the
    // other side of the same cut): welding them again changes nothing, as
    // no two representatives lie within the epsilon, so the same triangles
    // come without it.
    void capWeldedCut(const quarn::math::Vector& normal, std::uint16_t part, std::vector<CutEdge>& cutEdges);
    std::uint32_t addCapVertex(const quarn::math::Vector& position, const quarn::math::Vector& normal, float u, float v);

    // The list must be sorted with triangleLess for the operations below,
    // except separateConnectedParts, which leaves it unsorted.
    std::uint16_t separateConnectedParts(std::uint16_t part, std::uint16_t firstId);
    // The range of the part's triangles in the list.
    std::pair<std::size_t, std::size_t> getPartRange(std::uint16_t part) const { return partRange(part); }
    bool computeBounds(std::uint16_t part, quarn::math::Vector& min, quarn::math::Vector& max) const;
    float computeVolume(std::uint16_t part) const;
    quarn::math::Vector computeCentroid(std::uint16_t part) const;
    // computeCentroid and computeVolume together, the same values from one
    // walk for the centroid and the box and one for the volume.
    quarn::math::Vector computeCentroidAndVolume(std::uint16_t part, float& volume) const;
    void transformTexCoords(const quarn::math::Matrix& matrix, std::uint16_t part, int textureSet);
    std::uint32_t buildMesh(std::uint16_t part, const quarn::math::Matrix& matrix, quarn::objects::Visual& visual) const;

    void sortTriangles();

    std::uint32_t getVertexCount() const;
    quarn::math::Vector getPosition(std::uint32_t vertex) const;
    const std::vector<std::uint8_t>& getVertexData() const { return m_vertexData; }
    // The caller may move vertices through it.
    std::vector<std::uint8_t>& getVertexData()
    {
        m_partsWeldValid = false;
        return m_vertexData;
    }
    std::vector<Triangle>& getTriangles() { return m_triangles; }
    const std::vector<Triangle>& getTriangles() const { return m_triangles; }
    const quarn::graphics::VertexFormat& getFormat() const { return m_format; }
    void setFormat(const quarn::graphics::VertexFormat& format)
    {
        m_format = format;
        m_partsWeldValid = false;
    }

private:
    // Where a cap vertex's attributes go in the format, looked up once.
    struct CapLayout;
    std::uint32_t addCapVertex(const CapLayout& layout, const quarn::math::Vector& position,
                               const quarn::math::Vector& normal, float u, float v);
    // The range of the part's triangles in the sorted list.
    std::pair<std::size_t, std::size_t> partRange(std::uint16_t part) const;
    std::uint8_t* vertexAt(std::uint32_t vertex) { return m_vertexData.data() + std::size_t(vertex) * m_format.getStride(); }
    const std::uint8_t* vertexAt(std::uint32_t vertex) const
    {
        return m_vertexData.data() + std::size_t(vertex) * m_format.getStride();
    }
    void setPosition(std::uint32_t vertex, const quarn::math::Vector& position);
    // Which half of a visual was read last, waiting for the other.
    enum HalfRead : std::uint8_t { HALF_READ_NONE, HALF_READ_TRIANGLES, HALF_READ_VERTICES };
    void completeRead(HalfRead read);
    std::uint32_t appendZeroVertex();
    void dropTrianglesPastVertices();
    // Fills the cut's loops (vertex rings in the cap's winding), holes
    // inside their outlines, with cap triangles of the part.
    void fillCap(const quarn::math::Vector& normal, std::uint16_t part,
                 const std::vector<std::vector<std::uint32_t>>& loops);
    // Whether the vertex lies on the segment from a to b, within rounding,
    // with the attributes that the segment interpolates there.
    bool liesOnEdge(std::uint32_t vertex, std::uint32_t a, std::uint32_t b) const;
    // The volume of triangles [first, last) whose box is min to max.
    float volumeInBox(std::size_t first, std::size_t last, const quarn::math::Vector& min,
                      const quarn::math::Vector& max) const;
    // Every welded edge of the triangles met as often one way as the other.
    bool isClosedByPosition(std::size_t first, std::size_t last) const;
    // Whether the triangles are closed when their vertices (`vertices`,
    // each once) are compared by their exact places; false also when that
    // alone cannot tell.
    bool closedByPlace(std::size_t first, std::size_t last, const std::vector<std::uint32_t>& vertices) const;
    // Whether every edge of the triangles, between the representatives of
    // its ends, runs as often one way as the other; `any` tells whether an
    // edge joins two representatives at all.
    bool edgesBalance(std::size_t first, std::size_t last, const std::uint32_t* representative, bool& any) const;

    // Starts a pass that marks vertices: answers the stamp that marks a
    // vertex in it (m_marks[v] == stamp) and makes room for every vertex in
    // m_marks and m_vertexValues.
    std::uint32_t beginMarking() const;

    std::vector<std::uint8_t> m_vertexData;
    std::vector<Triangle> m_triangles;
    quarn::graphics::VertexFormat m_format;
    HalfRead m_halfRead = HALF_READ_NONE;

    // Working space kept between calls, so that the cuts of one crystal do
    // not clear or allocate lists the size of the whole vertex list each
    // time: the marks of beginMarking, a value and a distance for each
    // marked vertex, and edgesBalance's edges grouped by their lower end.
    mutable std::vector<std::uint32_t> m_marks;
    mutable std::uint32_t m_markStamp = 0;
    mutable std::vector<std::uint32_t> m_vertexValues;
    mutable std::vector<float> m_vertexDistances;
    // An edge seen from its lower end: the other end, +1 when the edge runs
    // from the lower end to it, -1 when back.
    struct EdgeEnd
    {
        std::uint32_t other;
        std::int32_t step;
    };
    mutable std::vector<std::uint32_t> m_edgeBuckets;
    mutable std::vector<EdgeEnd> m_edgeEnds;
    // sortTriangles' other list, as much room as the triangle list.
    std::vector<Triangle> m_sortBuffer;
    // separateConnectedParts' representative of every vertex, while valid:
    // whatever may move or add a vertex clears the flag. Also whether its
    // groups were free of the order of equal distances, so that a part's
    // vertices would weld alike on their own (isClosedByPosition).
    std::vector<std::uint32_t> m_partsWeld;
    bool m_partsWeldOrderFree = false;
    bool m_partsWeldValid = false;
    // separateConnectedParts' union-find over the representatives and the
    // piece number of each root.
    std::vector<std::uint32_t> m_partsParent;
    std::vector<std::uint32_t> m_partsPieceOfRoot;
    // Key ranges up to this many (part, sub-mesh) pairs sort in one pass.
    static constexpr std::size_t MAX_COUNTING_BUCKETS = 1 << 16;
};

} // namespace quarn::mesh
