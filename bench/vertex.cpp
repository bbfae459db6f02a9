// Vertex format conversion and index validation, each against a plain
// hand-written loop doing the same work on the same data in the same run.
// Both report Mvertices/s: the vertices converted, or the vertices of the
// indexed mesh validated (three indices each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"

namespace {

using namespace quarn::graphics;
using quarn::core::BufferBase;

// Setting the variable to any value, even an empty one, selects the small run. 65536 vertices give
// a top index of 65535, the largest a uint16_t holds; the hand-written validation stores its
// indices in that type, so a larger count would not fit there.
std::uint32_t vertexCount() { return std::getenv("QUARN_BENCH_SMOKE") ? 64 : 65536; }

const char* const NARROW = "position(3f) normal(3f) texcoord0(2f)";
// Color sits between position and normal, so converting is more than appending: normal moves from
// byte 12 to 16 and texcoord0 from 24 to 28. Each string must list its attributes in the member
// order of the matching struct.
const char* const WIDE = "position(3f) color(4ub) normal(3f) texcoord0(2f) texcoord1(2f)";

struct Narrow
{
    float position[3];
    float normal[3];
    float uv[2];
};

struct Wide
{
    float position[3];
    std::uint8_t color[4];
    float normal[3];
    float uv[2];
    float uv1[2];
};
// 12 + 12 + 8 and 12 + 4 + 12 + 8 + 8 bytes, so neither struct has padding. The typed lock and the
// whole-buffer memcpy both need Narrow to match the buffer's stride exactly.
static_assert(sizeof(Narrow) == 32 && sizeof(Wide) == 44);

// Yields data that passes validation: every value is finite and (sin a, cos a, 0) has unit length.
// For i = 1000, a is 1, giving position (1, 2, 3) and uv (1, 0).
void fill(Narrow& v, std::uint32_t i)
{
    const float a = 0.001f * float(i);
    v = {{a, 2 * a, 3 * a}, {std::sin(a), std::cos(a), 0}, {a, 1 - a}};
}

VertexBufferRefPtr makeMesh(std::uint32_t count)
{
    VertexBufferRefPtr buffer = new VertexBuffer(DisplayBuffer::USAGE_STATIC);
    buffer->setFormat(VertexFormat::fromString(NARROW));
    buffer->setCount(count);
    // Format and count come first because together they fix the size of the storage written here:
    // 32 bytes per vertex, 2 MiB for 65536.
    DisplayBufferLock lock(*buffer, BufferBase::LOCK_WRITE);
    for (std::uint32_t i = 0; i < count; ++i)
        fill(lock.as<Narrow>()[i], i);
    return buffer;
}

void setRate(benchmark::State& state, std::uint32_t vertices)
{
    // kIsRate divides the total by the elapsed time, so the value passed in is the work of all
    // iterations, in millions.
    state.counters["Mvertices/s"] =
        benchmark::Counter(double(vertices) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Narrow to wide and back, through setFormat.
void BM_FormatConversion(benchmark::State& state)
{
    const std::uint32_t count = vertexCount();
    VertexBufferRefPtr buffer = makeMesh(count);
    const VertexFormat narrow = VertexFormat::fromString(NARROW);
    const VertexFormat wide = VertexFormat::fromString(WIDE);
    for (auto _ : state) {
        // The second call restores the starting format, so every iteration does the same work.
        // Both formats were parsed before the loop to keep string parsing out of the timing.
        buffer->setFormat(wide);
        buffer->setFormat(narrow);
        benchmark::ClobberMemory();
    }
    setRate(state, 2 * count);
}
BENCHMARK(BM_FormatConversion);

// The anchor: the same two conversions with the layouts known at compile time.
void BM_FormatConversionByHand(benchmark::State& state)
{
    const std::uint32_t count = vertexCount();
    std::vector<Narrow> narrow(count);
    for (std::uint32_t i = 0; i < count; ++i)
        fill(narrow[i], i);
    for (auto _ : state) {
        // Allocated inside the loop, so allocation and zeroing are timed too. The zeroing also
        // gives color and uv1 their values, as the copies below skip them.
        std::vector<Wide> wide(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::memcpy(wide[i].position, narrow[i].position, 12);
            std::memcpy(wide[i].normal, narrow[i].normal, 12);
            std::memcpy(wide[i].uv, narrow[i].uv, 8);
        }
        std::vector<Narrow> back(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::memcpy(back[i].position, wide[i].position, 12);
            std::memcpy(back[i].normal, wide[i].normal, 12);
            std::memcpy(back[i].uv, wide[i].uv, 8);
        }
        // The round trip's result becomes the next iteration's input, and the old storage is freed
        // with back when the iteration ends.
        narrow.swap(back);
        benchmark::DoNotOptimize(narrow.data());
        benchmark::ClobberMemory();
    }
    setRate(state, 2 * count);
}
BENCHMARK(BM_FormatConversionByHand);

// A strip of quads as a triangle list: three indices per vertex.
IndexBufferRefPtr makeIndices(std::uint32_t vertices)
{
    IndexBufferRefPtr buffer = new IndexBuffer(DisplayBuffer::USAGE_STATIC);
    // The largest index is vertices - 1, so vertices must not be 0, or the subtraction wraps. The
    // element size is settled before the count and before any index is written.
    buffer->fitIndexSize(vertices - 1);
    buffer->setCount(3 * vertices);
    DisplayBufferLock lock(*buffer, BufferBase::LOCK_WRITE);
    // Triangle i is (i, i + 1, i + 2) modulo the count; with 64 vertices the last is (63, 0, 1).
    // From three vertices up no triangle is degenerate, and every vertex is used.
    for (std::uint32_t i = 0; i < vertices; ++i)
        for (std::uint32_t k = 0; k < 3; ++k)
            IndexBuffer::writeIndex(lock.data(), buffer->getElementSize(), 3 * i + k, (i + k) % vertices);
    return buffer;
}

void BM_IndexValidation(benchmark::State& state)
{
    const std::uint32_t count = vertexCount();
    VertexBufferRefPtr vertices = makeMesh(count);
    IndexBufferRefPtr indices = makeIndices(count);
    std::string report;
    for (auto _ : state) {
        benchmark::DoNotOptimize(indices->check(*vertices, report));
        benchmark::ClobberMemory();
    }
    // The mesh is valid by construction, so any text in the report means the check rejected good
    // data, and the run is marked as failed.
    if (!report.empty())
        state.SkipWithError(report.c_str());
    setRate(state, count);
}
BENCHMARK(BM_IndexValidation);

// The anchor: the same checks (range, degenerate triangles, finite floats,
// unit normals) written for the one layout.
void BM_IndexValidationByHand(benchmark::State& state)
{
    const std::uint32_t count = vertexCount();
    VertexBufferRefPtr vertexBuffer = makeMesh(count);
    IndexBufferRefPtr indexBuffer = makeIndices(count);
    std::vector<Narrow> vertices(count);
    std::vector<std::uint16_t> indices(indexBuffer->getIndexCount());
    {
        // Both buffers are copied to plain arrays before timing, and the inner scope ends the
        // locks before the loop starts. The index copy relies on two-byte elements.
        DisplayBufferLock v(*vertexBuffer, BufferBase::LOCK_READ);
        std::memcpy(vertices.data(), v.data(), vertexBuffer->getSizeInBytes());
        DisplayBufferLock i(*indexBuffer, BufferBase::LOCK_READ);
        std::memcpy(indices.data(), i.data(), indexBuffer->getSizeInBytes());
    }
    for (auto _ : state) {
        // low starts above high, so without any indices the vertex loop below would not run.
        std::uint32_t low = ~0u, high = 0, bad = 0;
        for (std::size_t p = 0; p < indices.size(); p += 3) {
            const std::uint32_t a = indices[p], b = indices[p + 1], c = indices[p + 2];
            low = std::min({low, a, b, c});
            high = std::max({high, a, b, c});
            // Each out-of-range corner counts once, and a triangle with repeated corners counts
            // once however many match.
            bad += (a >= count) + (b >= count) + (c >= count) + (a == b || b == c || a == c);
        }
        // Visits each vertex between the lowest and highest index once, instead of once per
        // reference. The v < count test keeps a bad index from reading past the array.
        for (std::uint32_t v = low; v <= high && v < count; ++v) {
            const Narrow& n = vertices[v];
            for (float f : {n.position[0], n.position[1], n.position[2], n.normal[0], n.normal[1], n.normal[2],
                            n.uv[0], n.uv[1]})
                bad += !std::isfinite(f);
            const float length = n.normal[0] * n.normal[0] + n.normal[1] * n.normal[1] + n.normal[2] * n.normal[2];
            // Compares the squared length, which avoids a square root: a length of 1.001 squares
            // to about 1.002 and is counted. A NaN compares false here, so only the isfinite test
            // above catches it.
            bad += std::fabs(length - 1.0f) > 0.001f;
        }
        benchmark::DoNotOptimize(bad);
    }
    setRate(state, count);
}
BENCHMARK(BM_IndexValidationByHand);

} // namespace

BENCHMARK_MAIN();
