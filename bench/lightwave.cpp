// Reading a LightWave object of 500 000 quadrilaterals (one surface, every
// polygon tagged, 4-byte point indices) into a mesh, beside assimp's
// LightWave reader on the same bytes when built with the heavy anchors.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "bench/ratioreporter.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/modules/import/lwoimporter.h"
#include "quarn/objects/mesh.h"

#ifdef QUARN_BENCH_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

namespace {

// The smoke run of the test suite (QUARN_BENCH_SMOKE set) reads a small grid.
const std::uint32_t COLUMNS = std::getenv("QUARN_BENCH_SMOKE") ? 20 : 1000;
const std::uint32_t ROWS = std::getenv("QUARN_BENCH_SMOKE") ? 10 : 500;

// Values go out high byte first, whatever the byte order of the host, as IFF files store them.
// Each chunk body is built in a Bytes of its own and then copied into its parent, so its length is
// known when its header is written.
class Bytes
{
public:
    void u16(std::uint32_t v)
    {
        m_text += char(v >> 8);
        m_text += char(v & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void f32(float f)
    {
        // Copying the bits avoids a pointer cast that would break the aliasing rules. 1.0f is
        // 0x3F800000 and goes out as 3F 80 00 00.
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void tag(const char* t) { m_text.append(t, 4); }
    void vx(std::uint32_t index)
    {
        // Small indices take two bytes and the others four, with a first byte of 0xFF as the mark
        // of the long form: 65279 becomes FE FF, 65280 becomes FF 00 FF 00. An index must fit in
        // 24 bits or it would run into that mark.
        if (index < 0xFF00)
            u16(index);
        else
            u32(0xFF000000u | index);
    }
    void chunk(const char* id, const Bytes& body)
    {
        tag(id);
        u32(std::uint32_t(body.m_text.size()));
        m_text += body.m_text;
        // The pad byte keeps the next chunk on an even offset but is not part of the size written
        // above: a body of 5 bytes records 5 and takes 6.
        if (body.m_text.size() & 1)
            m_text += '\0';
    }
    std::string m_text;
};

const std::string& object()
{
    // Built on the first call and then kept, so the benchmarks share one copy and, by fetching it
    // before their loops, leave the building untimed.
    static const std::string bytes = [] {
        Bytes points;
        // Both loops include their upper bound because a row of 1000 faces has 1001 points along
        // its edge.
        for (std::uint32_t row = 0; row <= ROWS; ++row)
            for (std::uint32_t column = 0; column <= COLUMNS; ++column) {
                points.f32(float(column));
                points.f32(float(row));
                points.f32(float((row * 7 + column * 3) % 5) * 0.1f);
            }
        Bytes polygons;
        polygons.tag("FACE");
        const std::uint32_t stride = COLUMNS + 1;
        for (std::uint32_t row = 0; row < ROWS; ++row)
            for (std::uint32_t column = 0; column < COLUMNS; ++column) {
                // Points lie row by row, so the neighbour in the next row is stride further on.
                // With a stride of 1001, row 1 and column 2 give corner 1003 and the outline 1003,
                // 1004, 2005, 2004.
                const std::uint32_t corner = row * stride + column;
                polygons.u16(4);
                polygons.vx(corner);
                polygons.vx(corner + 1);
                polygons.vx(corner + stride + 1);
                polygons.vx(corner + stride);
            }
        Bytes tags;
        // The explicit length keeps the closing zero and the pad zero that makes the name even;
        // without it the append would stop at the first zero.
        tags.m_text.append("Rock\0\0", 6);
        Bytes polygonTags;
        polygonTags.tag("SURF");
        for (std::uint32_t i = 0; i < ROWS * COLUMNS; ++i) {
            polygonTags.vx(i);
            polygonTags.u16(0);
        }
        Bytes surface;
        surface.m_text.append("Rock\0\0\0\0", 8);
        surface.tag("COLR");
        // Lengths inside a surface take 16 bits, so chunk cannot write this one. Three floats and
        // the 2-byte index after them make 14.
        surface.u16(14);
        surface.f32(0.6f);
        surface.f32(0.5f);
        surface.f32(0.4f);
        surface.u16(0);
        // Readers that build a node per layer want one.
        Bytes layer;
        layer.u16(0);
        layer.u16(0);
        for (int axis = 0; axis < 3; ++axis)
            layer.f32(0.0f);
        layer.m_text.append("\0\0", 2);
        Bytes form;
        // The form type comes before the chunks. Their order matters too: points belong to the
        // layer before them, and polygon tags to the polygons before them.
        form.tag("LWO2");
        form.chunk("TAGS", tags);
        form.chunk("LAYR", layer);
        form.chunk("PNTS", points);
        form.chunk("POLS", polygons);
        form.chunk("PTAG", polygonTags);
        form.chunk("SURF", surface);
        Bytes file;
        file.chunk("FORM", form);
        return file.m_text;
    }();
    return bytes;
}

void LWOImport(benchmark::State& state)
{
    quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
    const std::string& bytes = object();
    for (auto _ : state) {
        std::istringstream in(bytes);
        quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
        quarn::import::LWOImporter importer;
        if (!importer.importStream(in, *mesh))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(mesh->getVertexBuffer());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    quarn::graphics::Display::destroyDisplay();
}
BENCHMARK(LWOImport)->Unit(benchmark::kMillisecond);

#ifdef QUARN_BENCH_ASSIMP
void AssimpLWOAnchor(benchmark::State& state)
{
    const std::string& bytes = object();
    for (auto _ : state) {
        Assimp::Importer importer;
        // The "lwo" hint replaces the file extension that a block of memory lacks.
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), aiProcess_Triangulate, "lwo");
        if (!scene || scene->mNumMeshes == 0)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(AssimpLWOAnchor)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv, {{"LWOImport", "AssimpLWOAnchor"}});
}
