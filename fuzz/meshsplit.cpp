// Random small meshes and planes through every splitter operation: reading
// leaves triangles in range, and nothing reads past the working arrays.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quarn/modules/mesh/meshsplitter.h"

namespace {

// A forward cursor over the input. Running out is no error: missing bytes read as 0, so an input
// of any length describes a whole run.
struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    template <class T> T take()
    {
        // Zeroed first, since the copy stops at the bytes left: one byte remaining for a four-byte
        // type fills one byte and leaves three 0.
        T value{};
        const std::size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
    // From -8 to 7.9375 in steps of 1/16, all exact in a float.
    float coordinate() { return float(take<std::int8_t>()) / 16.0f; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using quarn::graphics::VertexFormat;
    using quarn::mesh::MeshSplitter;
    Input in{data, size};
    const VertexFormat format(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL | VertexFormat::textureCountFlags(2));
    // At least one vertex, or the index modulo below would divide by zero.
    const std::uint32_t vertices = 1 + in.take<std::uint8_t>() % 32;
    const std::uint32_t triangles = in.take<std::uint8_t>() % 48;
    MeshSplitter splitter;
    splitter.setFormat(format);
    std::vector<std::uint8_t>& bytes = splitter.getVertexData();
    bytes.assign(std::size_t(vertices) * format.getStride(), 0);
    for (std::uint32_t v = 0; v < vertices; ++v) {
        const float p[3] = {in.coordinate(), in.coordinate(), in.coordinate()};
        std::memcpy(&bytes[v * format.getStride() + format.getOffset(VertexFormat::SLOT_POSITION)], p, 12);
        std::memcpy(&bytes[v * format.getStride() + format.getOffset(VertexFormat::SLOT_NORMAL)], p, 12);
    }
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const std::uint16_t subMesh = in.take<std::uint8_t>() % 4;
        // Corners may repeat, so triangles without area occur. The leading 1 is the id that
        // splitByPlane is later told to cut.
        splitter.getTriangles().push_back({1, subMesh,
            {in.take<std::uint8_t>() % vertices, in.take<std::uint8_t>() % vertices, in.take<std::uint8_t>() % vertices}});
    }
    splitter.sortTriangles();
    const quarn::math::Vector normal(in.coordinate(), in.coordinate(), in.coordinate());
    const quarn::math::Plane plane(normal, in.coordinate());
    // 1 to 3, never 0.
    const std::uint32_t flags = 1 + in.take<std::uint8_t>() % 3;

    std::vector<MeshSplitter::CutEdge> edges;
    splitter.collectEdges(edges);
    splitter.weldCutVertices(edges);
    // Edges gathered from the uncut mesh must not reach the caps.
    edges.clear();
    splitter.splitByPlane(flags, 1, 2, 3, plane, edges);
    splitter.capCut(normal, 2, edges);
    splitter.capCut(-normal, 3, edges);
    splitter.sortTriangles();
    splitter.transformTexCoords(quarn::math::Matrix(), 2, 1);
    const std::uint16_t pieces = splitter.separateConnectedParts(2, 100);
    // Numbering continues where the first call stopped: with 3 returned, this one starts at 103.
    splitter.separateConnectedParts(3, std::uint16_t(100 + pieces));
    splitter.sortTriangles();
    // Ten ids are asked for however many pieces there are, so empty ones are queried too.
    for (std::uint16_t part = 100; part < 110; ++part) {
        quarn::math::Vector min, max;
        splitter.computeBounds(part, min, max);
        splitter.computeVolume(part);
        splitter.computeCentroid(part);
    }
    if (!splitter.getTriangles().empty())
        splitter.duplicateVertex(splitter.getTriangles().front().v[0]);
    return 0;
}
