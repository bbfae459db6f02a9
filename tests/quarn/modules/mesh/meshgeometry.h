#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/mesh/meshsplitter.h"

namespace quarn::mesh::test {

using quarn::graphics::VertexFormat;

// Small closed and open shapes as working meshes (position, normal, one
// texture set), wound counter-clockwise seen from outside.
struct Geometry
{
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;

    static VertexFormat format()
    {
        return VertexFormat(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::textureCountFlags(1));
    }

    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { triangles.push_back({a, b, c}); }

    // An axis-aligned box with its own four vertices per face, as exporters
    // write seams.
    static Geometry box(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        Geometry g;
        const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                               {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        for (const auto& face : faces) {
            const std::uint32_t base = std::uint32_t(g.positions.size());
            for (int k : face)
                g.positions.push_back({c[k][0], c[k][1], c[k][2]});
            g.addTriangle(base, base + 1, base + 2);
            g.addTriangle(base, base + 2, base + 3);
        }
        return g;
    }

    // A unit sphere with radial noise, from a subdivided octahedron.
    static Geometry noisySphere(int subdivisions, float noise, unsigned seed)
    {
        Geometry g;
        g.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        g.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
        for (int s = 0; s < subdivisions; ++s) {
            std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
            auto mid = [&](std::uint32_t a, std::uint32_t b) {
                const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                auto found = middle.find(key);
                if (found != middle.end())
                    return found->second;
                std::array<float, 3> p;
                for (int i = 0; i < 3; ++i)
                    p[i] = (g.positions[a][i] + g.positions[b][i]) * 0.5f;
                const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                for (float& v : p)
                    v /= l;
                g.positions.push_back(p);
                return middle[key] = std::uint32_t(g.positions.size() - 1);
            };
            std::vector<std::array<std::uint32_t, 3>> next;
            for (const auto& t : g.triangles) {
                const std::uint32_t ab = mid(t[0], t[1]), bc = mid(t[1], t[2]), ca = mid(t[2], t[0]);
                next.push_back({t[0], ab, ca});
                next.push_back({ab, t[1], bc});
                next.push_back({ca, bc, t[2]});
                next.push_back({ab, bc, ca});
            }
            g.triangles = next;
        }
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> scale(1.0f - noise, 1.0f + noise);
        for (auto& p : g.positions) {
            const float f = scale(random);
            for (float& v : p)
                v *= f;
        }
        return g;
    }

    // The convex hull of random points near a sphere of the radius, wound
    // outwards: every face is the plane of three points with all others
    // behind it (points in general position, so faces are triangles).
    static Geometry convexRock(unsigned seed, int count, float radius)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> gauss;
        std::uniform_real_distribution<double> noise(0.8, 1.0);
        Geometry g;
        std::vector<std::array<double, 3>> p(count);
        for (auto& q : p) {
            double l = 0.0;
            for (double& c : q) {
                c = gauss(random);
                l += c * c;
            }
            const double f = radius * noise(random) / std::sqrt(l);
            for (double& c : q)
                c = float(c * f);
        }
        for (const auto& q : p)
            g.positions.push_back({float(q[0]), float(q[1]), float(q[2])});
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b)
                for (int c = b + 1; c < count; ++c) {
                    double u[3], v[3], n[3];
                    for (int k = 0; k < 3; ++k)
                        u[k] = p[b][k] - p[a][k], v[k] = p[c][k] - p[a][k];
                    n[0] = u[1] * v[2] - u[2] * v[1];
                    n[1] = u[2] * v[0] - u[0] * v[2];
                    n[2] = u[0] * v[1] - u[1] * v[0];
                    int above = 0, below = 0;
                    for (int o = 0; o < count; ++o) {
                        if (o == a || o == b || o == c)
                            continue;
                        const double d = n[0] * (p[o][0] - p[a][0]) + n[1] * (p[o][1] - p[a][1]) + n[2] * (p[o][2] - p[a][2]);
                        above += d > 0.0, below += d < 0.0;
                    }
                    if (above == 0)
                        g.addTriangle(a, b, c);
                    else if (below == 0)
                        g.addTriangle(a, c, b);
                }
        return g;
    }

    // A prism over an outline in the xz plane, from y = 0 to y = height:
    // rings counter-clockwise seen from +y for outlines and clockwise for
    // holes, and the top's triangles (counter-clockwise from +y) over the
    // rings' points numbered one after the other.
    static Geometry prism(const std::vector<std::vector<std::array<float, 2>>>& rings,
                          const std::vector<std::array<std::uint32_t, 3>>& top, float height)
    {
        Geometry g;
        std::vector<std::array<float, 2>> flat;
        for (const auto& ring : rings)
            flat.insert(flat.end(), ring.begin(), ring.end());
        const std::uint32_t n = std::uint32_t(flat.size());
        for (const auto& q : flat)
            g.positions.push_back({q[0], 0.0f, q[1]});
        for (const auto& q : flat)
            g.positions.push_back({q[0], height, q[1]});
        for (const auto& t : top) {
            g.addTriangle(n + t[0], n + t[1], n + t[2]);
            g.addTriangle(t[0], t[2], t[1]);
        }
        std::uint32_t base = 0;
        for (const auto& ring : rings) {
            const std::uint32_t size = std::uint32_t(ring.size());
            for (std::uint32_t i = 0; i < size; ++i) {
                const std::uint32_t a = base + i, b = base + (i + 1) % size;
                g.addTriangle(a, b, n + b);
                g.addTriangle(a, n + b, n + a);
            }
            base += size;
        }
        return g;
    }

    // An L: the square [0, 2] x [0, 2] without its corner [1, 2] x [1, 2].
    static Geometry lPrism()
    {
        return prism({{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}},
                     {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, 1.0f);
    }

    // A square frame: [-2, 2]^2 around the hole [-1, 1]^2.
    static Geometry ring()
    {
        return prism({{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
                     {{0, 1, 7}, {0, 7, 4}, {1, 2, 6}, {1, 6, 7}, {2, 3, 5}, {2, 5, 6}, {3, 0, 4}, {3, 4, 5}}, 1.0f);
    }

    void append(const Geometry& other)
    {
        const std::uint32_t base = std::uint32_t(positions.size());
        positions.insert(positions.end(), other.positions.begin(), other.positions.end());
        for (const auto& t : other.triangles)
            addTriangle(t[0] + base, t[1] + base, t[2] + base);
    }

    // Part 1, sub-mesh 0, as after reading.
    void fill(MeshSplitter& splitter, const VertexFormat& vertexFormat = format()) const
    {
        splitter.setFormat(vertexFormat);
        const std::uint32_t stride = vertexFormat.getStride();
        std::vector<std::uint8_t>& data = splitter.getVertexData();
        data.assign(positions.size() * stride, 0);
        for (std::size_t v = 0; v < positions.size(); ++v) {
            std::memcpy(&data[v * stride + vertexFormat.getOffset(VertexFormat::SLOT_POSITION)], positions[v].data(), 12);
            if (vertexFormat.getFlags() & VertexFormat::VF_NORMAL)
                std::memcpy(&data[v * stride + vertexFormat.getOffset(VertexFormat::SLOT_NORMAL)], positions[v].data(), 12);
        }
        splitter.getTriangles().clear();
        for (const auto& t : triangles)
            splitter.getTriangles().push_back({1, 0, {t[0], t[1], t[2]}});
    }
};

// True when every edge of the part, compared by welded position, is met as
// often one way as the other. (Slivers of a cut through a corner put an edge
// and its copy at one position, so an edge may be met twice each way.)
inline bool watertight(const MeshSplitter& splitter, std::uint16_t part)
{
    std::vector<MeshSplitter::CutEdge> edges;
    splitter.collectEdges(edges);
    std::erase_if(edges, [part](const MeshSplitter::CutEdge& e) { return e.part != part; });
    if (edges.empty())
        return false;
    splitter.weldCutVertices(edges);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> count;
    for (const auto& e : edges)
        if (e.from != e.to)
            ++count[{e.from, e.to}];
    for (const auto& [edge, n] : count)
        if (count.count({edge.second, edge.first}) == 0 || count.at({edge.second, edge.first}) != n)
            return false;
    return true;
}

} // namespace quarn::mesh::test
