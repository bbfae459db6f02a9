#include "quarn/modules/maya/mayamesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/attributes/multiattributeset.h"
#include "quarn/modules/maya/attributes/polyfacesattribute.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayanode.h"
#include "quarn/objects/mesh.h"
#include "quarn/visuals/geometry/meshcleaner.h"
#include "quarn/visuals/meshbuilder.h"
#include "quarn/visuals/meshnormalizer.h"

namespace quarn::maya {

namespace ids = quarn::graphics::vertexattributeids;

namespace {

constexpr const char* FUNCTION = "quarn::maya::convertMayaMesh";
constexpr double EPSILON = std::numeric_limits<double>::epsilon();
constexpr int MAX_UV_SETS = 8;

enum Problem : unsigned
{
    PROBLEM_SHARED_EDGE = 1,
    PROBLEM_VERTEX_NORMAL = 2,
    PROBLEM_TRIANGULATION = 4,
    PROBLEM_REMOVED_FACES = 8,
    PROBLEM_UV_SETS = 16,
    PROBLEM_EDGE_PAIR = 32
};

const char* const PROBLEM_TEXTS[] = {"Edge shared by more than two faces", "Invalid vertex normal",
                                     "Possible error in triangulation", "Removed invalid faces",
                                     "Too many UV sets", "Edge pair not found"};

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

// length(a) < EPSILON, taking the square root only for squares so near
// EPSILON squared that rounding could decide it.
bool shorterThanEpsilon(const Vec& a)
{
    constexpr double LOW = EPSILON * EPSILON * 0.5, HIGH = EPSILON * EPSILON * 2.0;
    const double squared = dot(a, a);
    if (squared < LOW)
        return true;
    if (squared > HIGH)
        return false;
    return std::sqrt(squared) < EPSILON;
}

void logProblems(const std::string& name, unsigned flags)
{
    if (flags == 0)
        return;
    std::string text;
    for (unsigned bit = 0; bit < 6; ++bit)
        if (flags & (1u << bit)) {
            if (!text.empty())
                text += "; ";
            text += PROBLEM_TEXTS[bit];
        }
    QUARN_LOG(LOG_WARNING) << "Mesh '" << name << "': " << text << std::endl;
}

template <class A> A* attribute(const MayaNode& node, const char* name, int kind)
{
    return static_cast<A*>(node.getAttribute(name, kind));
}

// The corner normals of a mesh whose edge and vertex indices were checked.
class NormalWalker
{
public:
    NormalWalker(const std::vector<std::array<float, 3>>& positions, const std::vector<std::array<std::int32_t, 3>>& edges,
                 const std::vector<PolyFacesAttribute::Face>& faces)
        : m_positions(positions), m_edges(edges), m_faces(faces), m_edgeFaces(edges.size(), {-1, -1}),
          m_visited(faces.size(), 0), m_firstCorner(faces.size() + 1, 0)
    {
        for (std::size_t f = 0; f < faces.size(); ++f)
            m_firstCorner[f + 1] = m_firstCorner[f] + faces[f].edges.size();
        m_cornerNormals.resize(m_firstCorner.back());
        m_steps.resize(2 * m_firstCorner.back());
        // What findPair asks of each edge of a face, laid out side by side.
        m_cornerEnds.resize(m_firstCorner.back());
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const std::vector<int>& list = faces[f].edges;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const int v = endOf(list[i]);
                const bool paired = touches(list[i], v) && touches(list[(i + 1) % list.size()], v);
                m_cornerEnds[m_firstCorner[f] + i] = paired ? v : -1;
            }
        }
    }

    unsigned fillEdgeFaces()
    {
        unsigned flags = 0;
        for (std::size_t f = 0; f < m_faces.size(); ++f)
            for (int e : m_faces[f].edges) {
                std::array<int, 2>& slots = m_edgeFaces[edgeIndex(e)];
                if (slots[0] < 0) {
                    slots[0] = int(f);
                } else if (slots[1] < 0) {
                    slots[1] = int(f);
                } else {
                    flags |= PROBLEM_SHARED_EDGE;
                    break;
                }
            }
        return flags;
    }

    // Appends one normal per corner of every face.
    unsigned computeNormals(std::vector<float>& normals)
    {
        unsigned flags = 0;
        for (std::size_t f = 0; f < m_faces.size(); ++f)
            for (int e : m_faces[f].edges) {
                const int v = startOf(e);
                Vec sum{0.0, 0.0, 0.0};
                ++m_walk;
                const unsigned walkFlags = walk(v, int(f), sum);
                if (walkFlags != 0) {
                    flags |= walkFlags;
                    sum = position(v);
                }
                const double l = length(sum);
                if (l < EPSILON) {
                    sum = {0.0, 0.0, 1.0};
                    flags |= PROBLEM_TRIANGULATION;
                } else {
                    for (double& c : sum)
                        c /= l;
                }
                for (double c : sum)
                    normals.push_back(float(c));
            }
        return flags;
    }

    static std::size_t edgeIndex(int e) { return std::size_t(e >= 0 ? e : -1 - e); }

private:
    int startOf(int e) const { return e >= 0 ? m_edges[edgeIndex(e)][0] : m_edges[edgeIndex(e)][1]; }
    int endOf(int e) const { return e >= 0 ? m_edges[edgeIndex(e)][1] : m_edges[edgeIndex(e)][0]; }
    bool touches(int e, int v) const
    {
        const auto& edge = m_edges[edgeIndex(e)];
        return edge[0] == v || edge[1] == v;
    }
    int otherEnd(int e, int v) const
    {
        const auto& edge = m_edges[edgeIndex(e)];
        return edge[0] == v ? edge[1] : edge[0];
    }
    bool hard(int e) const { return m_edges[edgeIndex(e)][2] == 0; }
    Vec position(int v) const
    {
        const auto& p = m_positions[std::size_t(v)];
        return {p[0], p[1], p[2]};
    }

    // The positions in the face's edge list of the edge coming into v and
    // the one leaving it; false when the face has no such pair. That is the
    // first edge that ends at v and is followed by another touching v, read
    // from the table of the face's edge ends.
    bool findPair(std::size_t f, int v, std::size_t& in, std::size_t& out) const
    {
        const int* ends = m_cornerEnds.data() + m_firstCorner[f];
        const std::size_t n = m_firstCorner[f + 1] - m_firstCorner[f];
        for (std::size_t i = 0; i < n; ++i)
            if (ends[i] == v && v >= 0) {
                in = i;
                out = (i + 1) % n;
                return true;
            }
        return false;
    }

    // The face normal at corner v weighted by area times corner angle.
    bool weightedNormal(int p, int v, int n, Vec& result) const
    {
        const Vec P = position(p), V = position(v), N = position(n);
        Vec normal = cross(sub(V, N), sub(N, P));
        const double l = length(normal);
        if (l < EPSILON)
            return false;
        const Vec a = sub(P, V), b = sub(N, V);
        const double la = length(a), lb = length(b);
        if (la < EPSILON || lb < EPSILON)
            return false;
        const double angle = std::acos(std::clamp(dot(a, b) / (la * lb), -1.0, 1.0));
        const double weight = 0.5 * l * angle;
        if (!(weight > EPSILON))
            return false;
        for (int i = 0; i < 3; ++i)
            result[i] = normal[i] / l * weight;
        return true;
    }

    unsigned addNormal(Vec& sum, const Vec& normal) const
    {
        for (int i = 0; i < 3; ++i)
            sum[i] += normal[i];
        if (shorterThanEpsilon(sum)) {
            for (int i = 0; i < 3; ++i)
                sum[i] -= normal[i];
            return PROBLEM_VERTEX_NORMAL;
        }
        return 0;
    }

    struct CornerNormal
    {
        enum State : std::uint8_t
        {
            UNKNOWN,
            VALID,
            NONE
        };
        Vec normal{0.0, 0.0, 0.0};
        State state = UNKNOWN;
        std::uint8_t flags = 0;
    };
    struct Step
    {
        enum Kind : std::uint8_t
        {
            UNKNOWN,
            // A hard edge or a border: the walk stops.
            STOP,
            // The face across has no edge pair at v: the walk fails there.
            FAIL,
            NEXT
        };
        Kind kind = UNKNOWN;
        std::uint8_t side = 0;
        std::uint32_t in = 0;
        int face = -1;
    };

    // Sums the weighted normals of the faces around v that soft edges join
    // to face f: onwards across f's incoming edge, then back across its
    // outgoing one, each way until a hard edge, a border or a face already
    // seen. Going both ways lets a fan that ends at a border share one
    // normal whichever of its faces the walk starts from. Each corner's
    // normal and each step from a corner across one of its edges are worked
    // out once; every walk still adds its own normals in its own order.
    unsigned walk(int v, int f, Vec& sum)
    {
        unsigned flags = 0;
        m_visited[std::size_t(f)] = m_walk;
        std::size_t in = 0, out = 0;
        if (!findPair(std::size_t(f), v, in, out))
            return flags | PROBLEM_EDGE_PAIR;
        visit(f, in, v, sum, flags);
        for (std::uint8_t side : {std::uint8_t(0), std::uint8_t(1)}) {
            int face = f;
            std::size_t at = in;
            std::uint8_t leave = side;
            for (;;) {
                const Step& step = stepFrom(face, at, leave, v);
                if (step.kind == Step::STOP || m_visited[std::size_t(step.face)] == m_walk)
                    break;
                m_visited[std::size_t(step.face)] = m_walk;
                if (step.kind == Step::FAIL)
                    return flags | PROBLEM_EDGE_PAIR;
                face = step.face;
                at = step.in;
                leave = step.side;
                visit(face, at, v, sum, flags);
            }
        }
        return flags;
    }

    // Adds the weighted normal of face f at corner v, whose incoming edge is
    // the face's edge number `in`.
    void visit(int f, std::size_t in, int v, Vec& sum, unsigned& flags)
    {
        const CornerNormal& corner = cornerContribution(f, in, v);
        flags |= corner.flags;
        if (corner.state == CornerNormal::VALID)
            flags |= addNormal(sum, corner.normal);
    }

    // What a visit of the corner adds: its weighted normal, or for a
    // degenerate corner between hard edges the face's direction taken from
    // another corner, with the flags that search raised.
    // Every visit after the first finds it worked out: that look-up stays
    // small enough to inline, the work itself is done apart.
    const CornerNormal& cornerContribution(int f, std::size_t in, int v)
    {
        CornerNormal& corner = m_cornerNormals[m_firstCorner[std::size_t(f)] + in];
        if (corner.state != CornerNormal::UNKNOWN)
            return corner;
        return workOutCorner(corner, f, in, v);
    }

    [[gnu::noinline]] const CornerNormal& workOutCorner(CornerNormal& corner, int f, std::size_t in, int v)
    {
        const std::vector<int>& edges = m_faces[std::size_t(f)].edges;
        const std::size_t out = (in + 1) % edges.size();
        corner.state = CornerNormal::NONE;
        if (weightedNormal(otherEnd(edges[in], v), v, otherEnd(edges[out], v), corner.normal)) {
            corner.state = CornerNormal::VALID;
        } else if (hard(edges[in]) && hard(edges[out])) {
            for (std::size_t m = 0; m < edges.size(); ++m) {
                const int u = startOf(edges[(out + 1 + m) % edges.size()]);
                std::size_t uin = 0, uout = 0;
                if (!findPair(std::size_t(f), u, uin, uout)) {
                    corner.flags |= PROBLEM_EDGE_PAIR;
                    continue;
                }
                if (weightedNormal(otherEnd(edges[uin], u), u, otherEnd(edges[uout], u), corner.normal)) {
                    corner.state = CornerNormal::VALID;
                    break;
                }
            }
        }
        return corner;
    }

    // Where a walk round v goes from face f's corner (incoming edge number
    // `in`) across its incoming (side 0) or outgoing (side 1) edge.
    const Step& stepFrom(int f, std::size_t in, std::uint8_t side, int v)
    {
        Step& step = m_steps[2 * (m_firstCorner[std::size_t(f)] + in) + side];
        if (step.kind != Step::UNKNOWN)
            return step;
        return workOutStep(step, f, in, side, v);
    }

    [[gnu::noinline]] const Step& workOutStep(Step& step, int f, std::size_t in, std::uint8_t side, int v)
    {
        const std::vector<int>& edges = m_faces[std::size_t(f)].edges;
        const int crossing = edges[side == 0 ? in : (in + 1) % edges.size()];
        step.kind = Step::STOP;
        if (hard(crossing))
            return step;
        const std::array<int, 2>& slots = m_edgeFaces[edgeIndex(crossing)];
        const int next = slots[0] == f ? slots[1] : slots[0];
        if (next < 0)
            return step;
        step.face = next;
        std::size_t nextIn = 0, nextOut = 0;
        if (!findPair(std::size_t(next), v, nextIn, nextOut)) {
            step.kind = Step::FAIL;
            return step;
        }
        // Leave by the face's other edge at v.
        const std::vector<int>& nextEdges = m_faces[std::size_t(next)].edges;
        step.kind = Step::NEXT;
        step.in = std::uint32_t(nextIn);
        step.side = edgeIndex(nextEdges[nextIn]) == edgeIndex(crossing) ? 1 : 0;
        return step;
    }

    const std::vector<std::array<float, 3>>& m_positions;
    const std::vector<std::array<std::int32_t, 3>>& m_edges;
    const std::vector<PolyFacesAttribute::Face>& m_faces;
    std::vector<std::array<int, 2>> m_edgeFaces;
    // The number of the walk that last visited each face.
    std::vector<unsigned> m_visited;
    unsigned m_walk = 0;
    // Two per corner: across its incoming and its outgoing edge.
    std::vector<Step> m_steps;
    // Per face, where its corners start in m_cornerNormals.
    std::vector<std::size_t> m_firstCorner;
    std::vector<CornerNormal> m_cornerNormals;
    // Per face edge, the vertex it ends at when the next edge touches it
    // too, else -1.
    std::vector<int> m_cornerEnds;
};

// Every edge reference and edge end must name an existing edge or vertex
// before any table is indexed by them.
void checkIndices(const std::vector<std::array<float, 3>>& positions,
                  const std::vector<std::array<std::int32_t, 3>>& edges,
                  const std::vector<PolyFacesAttribute::Face>& faces)
{
    for (const auto& edge : edges)
        for (int k = 0; k < 2; ++k)
            if (edge[k] < 0 || std::size_t(edge[k]) >= positions.size())
                throw quarn::core::OutOfBoundsException(edge[k], static_cast<long long>(positions.size()), QUARN_FILE,
                                                        __LINE__, FUNCTION);
    for (const auto& face : faces)
        for (int e : face.edges)
            if (NormalWalker::edgeIndex(e) >= edges.size())
                throw quarn::core::OutOfBoundsException(static_cast<long long>(NormalWalker::edgeIndex(e)),
                                                        static_cast<long long>(edges.size()), QUARN_FILE, __LINE__,
                                                        FUNCTION);
}

std::uint32_t cornerIndex(const std::vector<int>& list, std::size_t corner)
{
    if (list.empty())
        return 0;
    if (corner >= list.size())
        throw quarn::core::OutOfBoundsException(static_cast<long long>(corner), static_cast<long long>(list.size()),
                                                QUARN_FILE, __LINE__, FUNCTION);
    return std::uint32_t(list[corner]);
}

} // namespace

void convertMayaMesh(MayaNode& mayaNode, quarn::objects::Mesh& mesh, MayaConversion& conversion)
{
    QUARN_ASSERT(mayaNode.type == MayaNode::TYPE_MESH);
    const std::string& name = mayaNode.name;
    mesh.setName(name);
    QUARN_LOG(LOG_TRACE) << "Importing mesh '" << name << "'" << std::endl;

    quarn::core::RefPtr<quarn::visuals::MeshBuilder> builder = new quarn::visuals::MeshBuilder;
    auto* vt = attribute<Float3MultiAttribute>(mayaNode, "vt", ATTRIBUTE_FLOAT3MULTI);
    auto* pt = attribute<Float3MultiAttribute>(mayaNode, "pt", ATTRIBUTE_FLOAT3MULTI);
    static const std::vector<std::array<float, 3>> none3;
    std::vector<std::array<float, 3>>& positions = vt ? vt->elements : const_cast<std::vector<std::array<float, 3>>&>(none3);
    const std::size_t tweakCount = pt ? pt->elements.size() : 0;
    QUARN_LOG(LOG_TRACE) << positions.size() << " vertices" << std::endl;
    if (!positions.empty() || tweakCount != 0) {
        if (!positions.empty() && tweakCount != 0) {
            const std::size_t count = std::min(positions.size(), tweakCount);
            for (std::size_t v = 0; v < count; ++v)
                for (int i = 0; i < 3; ++i)
                    positions[v][i] += pt->elements[v][i];
            QUARN_LOG(LOG_TRACE) << count << " vertex tweaks" << std::endl;
        }
        builder->addVertexAttribute(positions.empty() ? nullptr : positions.front().data(),
                                    std::uint32_t(positions.size()), ids::POSITION, 3, 12);
    }

    auto* fc = attribute<PolyFacesAttribute>(mayaNode, "fc", ATTRIBUTE_POLYFACES);
    static const std::vector<PolyFacesAttribute::Face> noFaces;
    const std::vector<PolyFacesAttribute::Face>& faces = fc ? fc->faces : noFaces;
    QUARN_LOG(LOG_TRACE) << faces.size() << " faces" << std::endl;
    auto* ed = attribute<Long3MultiAttribute>(mayaNode, "ed", ATTRIBUTE_LONG3MULTI);
    static const std::vector<std::array<std::int32_t, 3>> noEdges;
    const std::vector<std::array<std::int32_t, 3>>& edges = ed ? ed->elements : noEdges;

    checkIndices(positions, edges, faces);
    NormalWalker walker(positions, edges, faces);
    unsigned flags = walker.fillEdgeFaces();
    std::vector<float> normals;
    std::size_t corners = 0;
    for (const PolyFacesAttribute::Face& face : faces)
        corners += face.edges.size();
    normals.reserve(corners * 3);
    flags |= walker.computeNormals(normals);
    builder->addVertexAttribute(normals.empty() ? nullptr : normals.data(), std::uint32_t(normals.size() / 3),
                                ids::NORMAL, 3, 12);

    // The UV and colour lists each corner names, by set number.
    std::vector<std::size_t> uvSets;
    if (auto* uvst = attribute<UVSetAttribute>(mayaNode, "uvst", ATTRIBUTE_UVSET)) {
        int k = 0;
        for (std::size_t s = 0; s < uvst->sets.size(); ++s) {
            if (k >= MAX_UV_SETS) {
                flags |= PROBLEM_UV_SETS;
                break;
            }
            const Float2MultiAttribute* set = uvst->sets[s].get();
            // An empty set holds no values to name: it takes no set number.
            if (!set || set->elements.empty())
                continue;
            builder->addVertexAttribute(set->elements.front().data(), std::uint32_t(set->elements.size()),
                                        quarn::graphics::VertexFormat::textureCoordinateAttribute(k), 2, 8);
            uvSets.push_back(s);
            ++k;
        }
    }
    std::size_t colorSet = 0;
    bool hasColors = false;
    if (auto* clst = attribute<ColorSetAttribute>(mayaNode, "clst", ATTRIBUTE_COLORSET))
        for (std::size_t s = 0; s < clst->sets.size() && !hasColors; ++s)
            if (clst->sets[s] && !clst->sets[s]->elements.empty()) {
                builder->addVertexAttribute(clst->sets[s]->elements.front().data(),
                                            std::uint32_t(clst->sets[s]->elements.size()), ids::COLOR, 3, 16);
                colorSet = s;
                hasColors = true;
            }

    static const std::vector<int> noList;
    std::uint32_t corner = 0;
    std::size_t polygons = 0;
    std::vector<std::uint32_t> indices;
    for (const PolyFacesAttribute::Face& face : faces) {
        // A polygon needs three corners; a shorter face from a file is
        // skipped rather than trusted to the builder.
        if (face.edges.size() < 3) {
            corner += std::uint32_t(face.edges.size());
            continue;
        }
        builder->addPolygon(std::uint32_t(face.edges.size()), nullptr);
        ++polygons;
        for (std::size_t i = 0; i < face.edges.size(); ++i) {
            const int e = face.edges[i];
            const auto& edge = edges[NormalWalker::edgeIndex(e)];
            indices.clear();
            indices.push_back(std::uint32_t(e >= 0 ? edge[0] : edge[1]));
            indices.push_back(corner);
            for (std::size_t s : uvSets)
                indices.push_back(cornerIndex(s < face.uvs.size() ? face.uvs[s] : noList, i));
            if (hasColors)
                indices.push_back(cornerIndex(colorSet < face.colors.size() ? face.colors[colorSet] : noList, i));
            builder->addVertex(edge[2] == 0, indices.data(), std::uint32_t(indices.size()));
            ++corner;
        }
    }
    // Without a polygon the mesh stays empty and its caller reports that.
    if (polygons == 0)
        return;

    try {
        builder->validateMesh();
    } catch (const std::exception& error) {
        logProblems(name, flags);
        throw quarn::core::Exception("Invalid Mesh: " + name + "\n" + error.what(), QUARN_FILE, __LINE__, FUNCTION);
    }
    builder->apply(mesh);
    quarn::core::RefPtr<quarn::visuals::geometry::MeshCleaner> cleaner =
        new quarn::visuals::geometry::MeshCleaner(conversion.minimumTriangleArea, conversion.maximumCornerAngle);
    cleaner->apply(mesh);
    if (cleaner->getRemovedFaces() > 0)
        flags |= PROBLEM_REMOVED_FACES;
    quarn::core::RefPtr<quarn::visuals::MeshNormalizer> normalizer = new quarn::visuals::MeshNormalizer;
    normalizer->apply(mesh);
    logProblems(name, flags);
    mesh.validateMesh(true);
}

} // namespace quarn::maya
