#include "quarn/modules/mesh/polygontriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::mesh {

namespace {

using Point = PolygonTriangulator::Point;
using Ring = PolygonTriangulator::Ring;

// A corner of the polygon being clipped, in a ring linked both ways.
struct Node
{
    std::uint32_t point;
    double x, y;
    std::size_t prev, next;
};

// Positive when a, b, c turn counter-clockwise.
double cross(const Node& a, const Node& b, const Node& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool samePlace(const Node& a, const Node& b)
{
    return a.x == b.x && a.y == b.y;
}

bool insideRing(const std::vector<Point>& points, const Ring& ring, const Point& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point& a = points[ring[i]];
        const Point& b = points[ring[j]];
        if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

// Whether most corners of the inner ring lie in the outer one: a hole may
// touch its outline at a corner or two.
bool mostlyInside(const std::vector<Point>& points, const Ring& outer, const Ring& inner)
{
    std::size_t inside = 0;
    for (std::uint32_t p : inner)
        inside += insideRing(points, outer, points[p]) ? 1 : 0;
    return 2 * inside > inner.size();
}

class EarClipper
{
public:
    EarClipper(const std::vector<Point>& points, bool mirrored) : m_points(points), m_mirror(mirrored ? -1.0 : 1.0) {}

    // Links the ring and answers one of its nodes.
    std::size_t link(const Ring& ring)
    {
        const std::size_t first = m_nodes.size();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point& p = m_points[ring[i]];
            m_nodes.push_back({ring[i], m_mirror * p[0], p[1], i == 0 ? first + ring.size() - 1 : first + i - 1,
                               i + 1 == ring.size() ? first : first + i + 1});
            m_extent = std::max({m_extent, std::fabs(p[0]), std::fabs(p[1])});
        }
        return first;
    }

    // Joins a hole to the outline through a corner that sees the hole's
    // leftmost corner.
    void bridge(std::size_t outline, std::size_t hole)
    {
        const std::size_t leftmost = leftmostOf(hole);
        const std::size_t corner = findBridge(leftmost, outline);
        if (corner != NONE)
            split(corner, leftmost);
    }

    double xOf(std::size_t n) const { return m_nodes[n].x; }

    std::size_t leftmostOf(std::size_t start) const
    {
        std::size_t best = start;
        for (std::size_t p = m_nodes[start].next; p != start; p = m_nodes[p].next)
            if (m_nodes[p].x < m_nodes[best].x || (m_nodes[p].x == m_nodes[best].x && m_nodes[p].y < m_nodes[best].y))
                best = p;
        return best;
    }

    void clip(std::size_t start, std::vector<PolygonTriangulator::Triangle>& triangles)
    {
        std::size_t remaining = 1;
        for (std::size_t p = m_nodes[start].next; p != start; p = m_nodes[p].next)
            ++remaining;
        const double tiny = 1e-12 * m_extent * m_extent;
        buildGrid(start, remaining);
        std::size_t ear = start, sinceLast = 0;
        while (remaining > 3) {
            if (isEar(ear, tiny)) {
                emit(ear, triangles);
                ear = remove(ear);
                --remaining;
                sinceLast = 0;
                continue;
            }
            ear = m_nodes[ear].next;
            if (++sinceLast < remaining)
                continue;
            // No clean ear left (rounding, or corners that touch): clip the
            // most convex corner, or drop a corner with no area under it.
            // A sliver is clipped too: dropping its corner would leave a
            // crack beside the edge that then passes it by.
            ear = mostConvex(ear);
            if (turn(ear) > 0.0)
                emit(ear, triangles);
            ear = remove(ear);
            --remaining;
            sinceLast = 0;
        }
        if (remaining == 3 && turn(ear) > 0.0)
            emit(ear, triangles);
    }

private:
    static constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

    double turn(std::size_t n) const { return cross(m_nodes[m_nodes[n].prev], m_nodes[n], m_nodes[m_nodes[n].next]); }

    // A corner in the triangle spoils the ear unless it sits on one of the
    // ear's own corners. So does a corner on the ear's new edge from c to a
    // within `slack` (twice the area it spans with that edge): clipping the
    // ear would leave it between two corners it is in line with, where no
    // triangle of area can reach it, and the fill would pass it by. Most
    // corners fail the first side test, so that comes first.
    static bool spoils(const Node& n, const Node& a, const Node& b, const Node& c, double slack)
    {
        return cross(a, b, n) >= 0.0 && cross(b, c, n) >= 0.0 && cross(c, a, n) >= -slack && !samePlace(n, a) &&
               !samePlace(n, b) && !samePlace(n, c);
    }

    bool isEar(std::size_t ear, double tiny) const
    {
        const std::size_t ia = m_nodes[ear].prev, ic = m_nodes[ear].next;
        const Node& a = m_nodes[ia];
        const Node& b = m_nodes[ear];
        const Node& c = m_nodes[ic];
        const double area = cross(a, b, c);
        if (area <= tiny)
            return false;
        if (!m_cellStart.empty()) {
            // Every corner of the ring but the ear's own, as the walk below
            // meets them, but only from the cells that can hold a spoiler.
            double lo[2], hi[2];
            if (spoilerBox(a, b, c, area, tiny, lo, hi)) {
                const std::size_t x0 = cellOf(lo[0], m_gridMin[0], m_gridScale[0]);
                const std::size_t x1 = cellOf(hi[0], m_gridMin[0], m_gridScale[0]);
                const std::size_t y0 = cellOf(lo[1], m_gridMin[1], m_gridScale[1]);
                const std::size_t y1 = cellOf(hi[1], m_gridMin[1], m_gridScale[1]);
                for (std::size_t y = y0; y <= y1; ++y)
                    for (std::size_t x = x0; x <= x1; ++x) {
                        const std::size_t cell = y * m_gridSize + x;
                        for (std::uint32_t k = m_cellStart[cell]; k < m_cellEnd[cell]; ++k) {
                            const std::uint32_t p = m_cellNodes[k];
                            if (p == ia || p == ear || p == ic)
                                continue;
                            if (spoils(m_nodes[p], a, b, c, tiny))
                                return false;
                        }
                    }
                return true;
            }
        }
        for (std::size_t p = c.next; p != b.prev; p = m_nodes[p].next)
            if (spoils(m_nodes[p], a, b, c, tiny))
                return false;
        return true;
    }

    // The box outside which no corner can pass the side tests of spoils()
    // with the slack for the ear a, b, c whose computed turn is `area`,
    // rounding included; false when no such box is known.
    //
    // Each computed cross product of corners within m_gridExtent of the
    // origin is off by at most m_roundoff. A corner n passing all three side
    // tests then has exact products with a, b and c of at least -m_roundoff
    // - slack, and they sum to the exact turn, at least area - m_roundoff >
    // 0: as barycentric weights of n they are each at least -eta, eta =
    // (m_roundoff + slack) / (area - m_roundoff), so n lies within 2 eta
    // times the ear's width (height) of its box. The box is widened by twice
    // that, which also covers the rounding of its own bounds.
    bool spoilerBox(const Node& a, const Node& b, const Node& c, double area, double slack, double lo[2],
                    double hi[2]) const
    {
        const double denominator = area - m_roundoff;
        if (!(denominator > 0.0))
            return false;
        const double eta = (m_roundoff + slack) / denominator;
        const double xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
        const double* axes[2] = {xs, ys};
        for (int k = 0; k < 2; ++k) {
            const double* v = axes[k];
            const double low = std::min({v[0], v[1], v[2]}), high = std::max({v[0], v[1], v[2]});
            const double margin = 4.0 * eta * (high - low) + 4.0 * ROUNDING * m_gridExtent;
            lo[k] = low - margin;
            hi[k] = high + margin;
        }
        return true;
    }

    // The cell of a coordinate along one axis, never decreasing as the
    // coordinate grows, so that the cells of lo and hi enclose every
    // coordinate between them.
    std::size_t cellOf(double value, double min, double scale) const
    {
        const double t = (value - min) * scale;
        if (!(t > 0.0))
            return 0;
        if (t >= double(m_gridSize - 1))
            return m_gridSize - 1;
        return std::size_t(t);
    }

    // Buckets the ring's corners into a square grid over their box, about
    // four corners a cell, for isEar to look only near each ear. Small rings,
    // and rings with coordinates too large or too small for the rounding
    // bound to hold, keep the plain walk.
    void buildGrid(std::size_t start, std::size_t count)
    {
        m_cellStart.clear();
        if (count < GRID_MIN_CORNERS)
            return;
        double min[2] = {m_nodes[start].x, m_nodes[start].y}, max[2] = {min[0], min[1]};
        double extent = 0.0;
        std::size_t p = start;
        do {
            const Node& n = m_nodes[p];
            min[0] = std::min(min[0], n.x), max[0] = std::max(max[0], n.x);
            min[1] = std::min(min[1], n.y), max[1] = std::max(max[1], n.y);
            extent = std::max({extent, std::fabs(n.x), std::fabs(n.y)});
            p = n.next;
        } while (p != start);
        // Far from underflow and overflow: the products' rounding is then
        // relative, at most 4 units in the last place of each of two
        // products of coordinate differences (each at most 2 extent).
        if (!(extent >= 1e-100 && extent <= 1e100))
            return;
        m_gridExtent = extent;
        m_roundoff = 64.0 * ROUNDING * extent * extent;
        m_gridSize = std::size_t(std::ceil(std::sqrt(double(count) / 4.0)));
        for (int k = 0; k < 2; ++k) {
            m_gridMin[k] = min[k];
            m_gridScale[k] = max[k] > min[k] ? double(m_gridSize) / (max[k] - min[k]) : 0.0;
        }
        m_cellStart.assign(m_gridSize * m_gridSize + 1, 0);
        m_cellOfNode.resize(m_nodes.size());
        m_placeInCell.resize(m_nodes.size());
        p = start;
        do {
            const Node& n = m_nodes[p];
            m_cellOfNode[p] = std::uint32_t(cellOf(n.y, m_gridMin[1], m_gridScale[1]) * m_gridSize +
                                            cellOf(n.x, m_gridMin[0], m_gridScale[0]));
            ++m_cellStart[m_cellOfNode[p] + 1];
            p = n.next;
        } while (p != start);
        for (std::size_t cell = 0; cell + 1 < m_cellStart.size(); ++cell)
            m_cellStart[cell + 1] += m_cellStart[cell];
        m_cellNodes.resize(count);
        m_cellEnd.assign(m_cellStart.begin(), m_cellStart.end() - 1);
        p = start;
        do {
            m_placeInCell[p] = m_cellEnd[m_cellOfNode[p]]++;
            m_cellNodes[m_placeInCell[p]] = std::uint32_t(p);
            p = m_nodes[p].next;
        } while (p != start);
    }

    std::size_t mostConvex(std::size_t start) const
    {
        std::size_t best = start;
        for (std::size_t p = m_nodes[start].next; p != start; p = m_nodes[p].next)
            if (turn(p) > turn(best))
                best = p;
        return best;
    }

    void emit(std::size_t ear, std::vector<PolygonTriangulator::Triangle>& triangles) const
    {
        triangles.push_back({m_nodes[m_nodes[ear].prev].point, m_nodes[ear].point, m_nodes[m_nodes[ear].next].point});
    }

    std::size_t remove(std::size_t n)
    {
        if (!m_cellStart.empty()) {
            // The cell's last live corner takes the removed one's place.
            const std::uint32_t cell = m_cellOfNode[n], last = --m_cellEnd[cell], at = m_placeInCell[n];
            const std::uint32_t moved = m_cellNodes[last];
            m_cellNodes[at] = moved;
            m_placeInCell[moved] = at;
        }
        const std::size_t prev = m_nodes[n].prev, next = m_nodes[n].next;
        m_nodes[prev].next = next;
        m_nodes[next].prev = prev;
        return next;
    }

    // Whether m lies in the polygon's inside at corner r.
    bool locallyInside(std::size_t r, const Node& m) const
    {
        const Node& prev = m_nodes[m_nodes[r].prev];
        const Node& next = m_nodes[m_nodes[r].next];
        const Node& at = m_nodes[r];
        if (cross(prev, at, next) >= 0.0)
            return cross(prev, at, m) >= 0.0 && cross(at, next, m) >= 0.0;
        return cross(prev, at, m) >= 0.0 || cross(at, next, m) >= 0.0;
    }

    // A ray from the hole's corner to the left meets the outline's nearest
    // edge; of that edge's left end and the corners in the triangle the ray
    // and that end span, the one closest in angle to the ray is seen.
    std::size_t findBridge(std::size_t hole, std::size_t outline) const
    {
        const Node& m = m_nodes[hole];
        double nearestX = -std::numeric_limits<double>::infinity();
        std::size_t candidate = NONE;
        std::size_t p = outline;
        do {
            const Node& a = m_nodes[p];
            const Node& b = m_nodes[a.next];
            if (a.y != b.y && std::min(a.y, b.y) <= m.y && m.y <= std::max(a.y, b.y)) {
                const double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x <= m.x && x > nearestX) {
                    nearestX = x;
                    candidate = a.x < b.x ? p : a.next;
                    if (x == m.x)
                        return candidate;
                }
            }
            p = a.next;
        } while (p != outline);
        if (candidate == NONE)
            return NONE;
        const Node& end = m_nodes[candidate];
        if (nearestX == end.x && m.y == end.y)
            return candidate;
        // Corners inside the triangle (m, hit point, end) may hide the end.
        const Node hit{0, nearestX, m.y, 0, 0};
        const double sense = cross(m, hit, end) < 0.0 ? -1.0 : 1.0;
        std::size_t best = candidate;
        double bestTan = std::numeric_limits<double>::infinity();
        p = candidate;
        do {
            const Node& r = m_nodes[p];
            if (r.x <= m.x && r.x >= end.x && r.x != m.x) {
                const bool inTriangle = sense * cross(m, hit, r) >= 0.0 && sense * cross(hit, end, r) >= 0.0 &&
                                        sense * cross(end, m, r) >= 0.0;
                if (inTriangle && locallyInside(p, m)) {
                    const double tangent = std::fabs(m.y - r.y) / (m.x - r.x);
                    if (tangent < bestTan || (tangent == bestTan && r.x > m_nodes[best].x)) {
                        best = p;
                        bestTan = tangent;
                    }
                }
            }
            p = r.next;
        } while (p != candidate);
        return best;
    }

    // Links a to b by two edges, one each way, through copies of both.
    void split(std::size_t a, std::size_t b)
    {
        const std::size_t a2 = m_nodes.size(), b2 = a2 + 1;
        m_nodes.push_back(m_nodes[a]);
        m_nodes.push_back(m_nodes[b]);
        const std::size_t an = m_nodes[a].next, bp = m_nodes[b].prev;
        m_nodes[a].next = b;
        m_nodes[b].prev = a;
        m_nodes[a2].next = an;
        m_nodes[an].prev = a2;
        m_nodes[b2].next = a2;
        m_nodes[a2].prev = b2;
        m_nodes[bp].next = b2;
        m_nodes[b2].prev = bp;
    }

    // The unit roundoff of doubles.
    static constexpr double ROUNDING = 0x1p-53;
    // Rings smaller than this are walked whole for each ear.
    static constexpr std::size_t GRID_MIN_CORNERS = 32;

    const std::vector<Point>& m_points;
    double m_mirror;
    double m_extent = 0.0;
    std::vector<Node> m_nodes;
    // The grid of the ring being clipped (none while m_cellStart is empty):
    // the corners still in the ring of cell (x, y) are m_cellNodes[m_cellStart[c]]
    // up to m_cellNodes[m_cellEnd[c]], c = y * m_gridSize + x, in no order.
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellEnd;
    std::vector<std::uint32_t> m_cellNodes;
    std::vector<std::uint32_t> m_cellOfNode;
    std::vector<std::uint32_t> m_placeInCell;
    std::size_t m_gridSize = 0;
    double m_gridMin[2] = {0.0, 0.0};
    double m_gridScale[2] = {0.0, 0.0};
    double m_gridExtent = 0.0;
    double m_roundoff = 0.0;
};

} // namespace

double PolygonTriangulator::signedArea(const std::vector<Point>& points, const Ring& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += points[ring[j]][0] * points[ring[i]][1] - points[ring[i]][0] * points[ring[j]][1];
    return ring.empty() ? 0.0 : sum;
}

std::vector<std::vector<std::size_t>> PolygonTriangulator::nest(const std::vector<Point>& points,
                                                                const std::vector<Ring>& rings)
{
    std::vector<double> areas(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        areas[r] = rings[r].size() < 3 ? 0.0 : signedArea(points, rings[r]);
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> groupOf(rings.size(), groups.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        if (areas[r] > 0.0) {
            groupOf[r] = groups.size();
            groups.push_back({r});
        }
    for (std::size_t h = 0; h < rings.size(); ++h) {
        if (!(areas[h] < 0.0))
            continue;
        std::size_t holder = rings.size();
        for (std::size_t o = 0; o < rings.size(); ++o)
            if (areas[o] > -areas[h] && (holder == rings.size() || areas[o] < areas[holder]) &&
                mostlyInside(points, rings[o], rings[h]))
                holder = o;
        if (holder == rings.size())
            groups.push_back({h});
        else
            groups[groupOf[holder]].push_back(h);
    }
    return groups;
}

void PolygonTriangulator::triangulate(const std::vector<Point>& points, const Ring& outline,
                                      const std::vector<const Ring*>& holes, std::vector<Triangle>& triangles)
{
    if (outline.size() < 3)
        return;
    // Clipping works on a counter-clockwise outline; a clockwise one is
    // mirrored, which keeps every triangle wound as its outline.
    EarClipper clipper(points, signedArea(points, outline) < 0.0);
    const std::size_t start = clipper.link(outline);
    // Holes join from left to right, so that each bridge sees the outline
    // as grown by the holes before it.
    std::vector<std::pair<double, std::size_t>> byX;
    for (const Ring* hole : holes)
        if (hole->size() >= 3) {
            const std::size_t leftmost = clipper.leftmostOf(clipper.link(*hole));
            byX.push_back({clipper.xOf(leftmost), leftmost});
        }
    std::sort(byX.begin(), byX.end());
    for (const auto& entry : byX)
        clipper.bridge(start, entry.second);
    clipper.clip(start, triangles);
}

} // namespace quarn::mesh
