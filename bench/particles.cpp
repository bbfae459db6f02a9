// One particle-system step plus the crowd write for 1,000 and 10,000 live
// particles, beside flat arrays stepped by the same sums and written into a
// byte buffer of the same vertex layout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/ratioreporter.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/visuals/crowd.h"
#include "tests/support/bufferdisplay.h"

namespace {

using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::graphics::VertexFormat;
using namespace quarn::physics::particlesystem;

// Measures a particle step together with the write of its vertices, for Quarn's particle system
// and for a hand-written equivalent on flat arrays. The Quarn side drives everything through one
// controller update per iteration, while the anchor runs a loop for the sums and then a loop for
// the bytes. Both use the same time step and vertex format string, so a change to one side's
// parameters must be repeated on the other. A display that needs no window is installed before
// main runs, and main reports the ratio at each particle count.
constexpr float DT = 1.0f / 60.0f;

using BufferDisplay = quarn::test::BufferDisplay<>;

// Initialised before main, so the display is in place before a benchmark creates its first buffer.
const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_WARNING);
    return true;
}();

// A crowd whose mesh update builds nothing and just clears the dirty flag, because the benchmark
// supplies the vertex buffer itself.
class PlainCrowd : public quarn::visuals::Crowd
{
public:
    void updateMesh() override { clearFlag(FLAG_MESH_DIRTY); }
    Visual* clone() const override { return new PlainCrowd(*this); }
};

// The anchor copies to fixed offsets that follow from this string: three floats put the colour at
// 12, and its four bytes put the texture pair at 16. Changing the format means changing those
// offsets too.
const char* const FORMAT = "position(3f) color(4ub) texcoord0(2f)";

// Particles live far longer than the run, so every step moves all of them.
void ParticleUpdateAndCrowdWrite(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    quarn::core::RefPtr<PlainCrowd> crowd(new PlainCrowd);
    auto* vertices = new VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC);
    vertices->setFormat(VertexFormat::fromString(FORMAT));
    vertices->setCount(count);
    crowd->setVertexBuffer(vertices);
    crowd->addSubMesh(new quarn::objects::SubMesh(new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_DYNAMIC), nullptr));
    crowd->clearFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node(crowd.get()));

    ParticleSystemRefPtr system(new ParticleSystem);
    system->setMaxParticleCount(count);
    system->setLifetime(1e9f);
    system->setAlphaOutFading(true);
    system->setRotationSpeed(0.5f);
    system->setScaleDelta(0.01f);
    // The whole population comes from this one burst; the output is then set to zero so that the
    // measured steps keep working on the requested count.
    system->spawnParticles(count, DT);
    system->setOutput(0.0f);
    ParticleCrowdControllerRefPtr controller(new ParticleCrowdController(system.get(), node.get()));

    double time = 0.0;
    for (auto _ : state) {
        controller->update(time, DT);
        time += DT;
    }
    benchmark::DoNotOptimize(system->getParticles().back().position.y);
    state.SetItemsProcessed(state.iterations() * count);
}

// The same fields as flat arrays and the same vertex bytes.
void FlatArrayAnchor(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    // The starting values stand for a fresh particle: upward speed 15, opaque white, size 0.5,
    // with the remaining vectors zero-filled.
    std::vector<float> px(count), py(count), pz(count), vx(count), vy(count, 15.0f), vz(count);
    std::vector<float> r(count, 1.0f), g(count, 1.0f), b(count, 1.0f), a(count, 1.0f);
    std::vector<float> dr(count), dg(count), db(count), da(count, 1.0f);
    std::vector<float> life(count, 1e9f), rotation(count), scale(count, 0.5f), scaleDelta(count, 0.01f);
    const VertexFormat format = VertexFormat::fromString(FORMAT);
    const std::uint32_t stride = format.getStride();
    std::vector<std::uint8_t> bytes(count * stride);
    const float gravity = -9.81f, rotationSpeed = 0.5f, half = 1e9f * 0.5f;

    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            // Floats near 1e9 are 64 apart, so taking off a sixtieth rounds back to the same
            // value. Life therefore stays above half and the fade below is tested but not entered.
            life[i] -= DT;
            r[i] += dr[i] * DT;
            g[i] += dg[i] * DT;
            b[i] += db[i] * DT;
            a[i] += da[i] * DT;
            // Velocity changes before position, so the move uses the new speed. In the first step
            // vy goes from 15 to about 14.84 and py from 0 to about 0.247.
            vy[i] += gravity * DT;
            px[i] += vx[i] * DT;
            py[i] += vy[i] * DT;
            pz[i] += vz[i] * DT;
            rotation[i] += rotationSpeed * DT;
            scale[i] += scaleDelta[i] * DT;
            if (life[i] < half)
                a[i] = life[i] / half;
            // Alpha grows by a sixtieth per step from 1, so this brings it back to 1 each time.
            a[i] = std::clamp(a[i], 0.0f, 1.0f);
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* vertex = bytes.data() + i * stride;
            const float position[3] = {px[i], py[i], pz[i]};
            // The texture coordinates carry the particle's size and rotation here, not a place in
            // an image.
            const float texture[2] = {scale[i], rotation[i]};
            const std::uint8_t color[4] = {quarn::graphics::VertexIterator::colorByte(r[i]),
                quarn::graphics::VertexIterator::colorByte(g[i]), quarn::graphics::VertexIterator::colorByte(b[i]),
                quarn::graphics::VertexIterator::colorByte(a[i])};
            std::memcpy(vertex, position, sizeof position);
            std::memcpy(vertex + 12, color, sizeof color);
            std::memcpy(vertex + 16, texture, sizeof texture);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(bytes.data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

// Each Arg becomes a suffix of the benchmark's name, such as /1000, and the pairs in main must
// spell it the same way.
BENCHMARK(ParticleUpdateAndCrowdWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlatArrayAnchor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
        {{"ParticleUpdateAndCrowdWrite/1000", "FlatArrayAnchor/1000"},
         {"ParticleUpdateAndCrowdWrite/10000", "FlatArrayAnchor/10000"}});
}
