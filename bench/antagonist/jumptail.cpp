// The jump ribbon's mesh: 100 cross-sections sampled from the 30-point arc
// of a 3 s jump, 200 vertices and 594 indices written. The anchor samples
// the same 100 points of the arc and nothing else, so the ratio shows what
// building the buffers costs on top of the curve.
#include <benchmark/benchmark.h>

#include "apps/pebblewick/ghorm/jumptailvisual.h"
#include "quarn/math/spline.h"

namespace {

using quarn::math::Spline;

// The arc of a jump 100 units across and 5 up, as the jump samples it.
Spline arc()
{
    Spline path(3);
    const float T = 3.0f, h = T / 30.0f, g = -9.81f;
    float x = 0.0f, y = 0.0f, vx = 100.0f / T, vy = (5.0f - 0.5f * g * T * T) / T;
    for (int i = 0; i < 30; ++i) {
        const float p[3] = {x * 0.6f, y, x * 0.8f};
        path.addControlPoint(float(i) * h, p);
        vy += g * h;
        x += vx * h;
        y += vy * h;
    }
    return path;
}

void BM_JumpTailVisualMesh(benchmark::State& state)
{
    const Spline path = arc();
    quarn::core::RefPtr<quarn::pebblewick::ghorm::JumpTailVisual> visual =
        new quarn::pebblewick::ghorm::JumpTailVisual(path, 20.0f);
    for (auto _ : state) {
        visual->updateMesh();
        benchmark::DoNotOptimize(visual->getVertexBuffer());
    }
}
BENCHMARK(BM_JumpTailVisualMesh)->Unit(benchmark::kMicrosecond);

void BM_JumpTailArcSamplesAnchor(benchmark::State& state)
{
    Spline path = arc();
    const float b = path.getControlPoints().back().time;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < 100; ++i) {
            const float* p = path.interpolate(float(i) * b / 101.0f, Spline::INTERPOLATION_CUBIC);
            sum += p[0] + p[1] + p[2];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_JumpTailArcSamplesAnchor)->Unit(benchmark::kMicrosecond);

} // namespace
