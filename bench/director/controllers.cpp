// A hundred of the cutscene's timed controllers (moves, turns, field-of-view
// changes, zooms and look-ats, twenty of each) evaluated through the nodes
// they are attached to, one frame per iteration. Goal: at most 1% of a
// 16.7 ms frame, that is 167 us per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/pebblewick/scenario/fovcontroller.h"
#include "apps/pebblewick/scenario/lookatcontroller.h"
#include "apps/pebblewick/scenario/movecontroller.h"
#include "apps/pebblewick/scenario/rotatecontroller.h"
#include "apps/pebblewick/scenario/zoomcontroller.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/camera.h"

namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::CameraRefPtr;
using quarn::pebblewick::Scenario;

// Long enough that none of them ends while measured.
constexpr float DURATION = 1e9f;

std::vector<CameraRefPtr> attachControllers()
{
    std::vector<CameraRefPtr> cameras;
    for (int i = 0; i < 20; ++i) {
        const float f = static_cast<float>(i);
        const Scenario::Interpolation easing = i % 2 ? Scenario::SMOOTH : Scenario::LINEAR;
        CameraRefPtr move(new Camera()), turn(new Camera()), fov(new Camera()), zoom(new Camera()),
            aim(new Camera());
        move->addController(new quarn::pebblewick::MoveController(Vector(f, 0, 0), Vector(0, f, 10), DURATION, easing));
        turn->addController(new quarn::pebblewick::RotateController(
            Quaternion(), Quaternion(Vector(0.0f, 1.0f, 0.0f), 0.1f * f), DURATION, easing));
        fov->addController(new quarn::pebblewick::FovController(60.0f, 20.0f + f, DURATION, easing));
        zoom->addController(new quarn::pebblewick::ZoomController(zoom.get(), fov.get(), 2.0f, DURATION));
        aim->addController(new quarn::pebblewick::LookAtController(Vector(f, 1, -5), aim.get(), DURATION));
        for (const CameraRefPtr& camera : {move, turn, fov, zoom, aim})
            cameras.push_back(camera);
    }
    return cameras;
}

void BM_HundredTimedControllers(benchmark::State& state)
{
    const std::vector<CameraRefPtr> cameras = attachControllers();
    const double step = 1.0 / 60.0;
    double time = 0.0;
    for (auto _ : state) {
        time += step;
        for (const CameraRefPtr& camera : cameras)
            camera->quarn::core::Controllable::update(time, step);
        benchmark::ClobberMemory();
    }
    state.counters["controllers"] = static_cast<double>(cameras.size());
    // Zooms and look-ats hold their cameras until they leave them.
    for (const CameraRefPtr& camera : cameras)
        camera->removeAllControllers();
}
BENCHMARK(BM_HundredTimedControllers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
