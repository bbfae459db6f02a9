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

// True when every edge of the part, compared by welded position, is met
// exactly twice, once each way.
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
        if (n != 1 || count.count({edge.second, edge.first}) == 0 || count.at({edge.second, edge.first}) != 1)
            return false;
    return true;
}

} // namespace quarn::mesh::test
