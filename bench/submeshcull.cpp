// Enqueuing static rocks of several sub-meshes, each sub-mesh culled against
// the view by its sphere: a rock of 4032 triangles split into 2 or 4
// sub-meshes, 64 rocks a frame, half of them in view (time per frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/meshfixtures.h"
#include "bench/rockmesh.h"
#include "quarn/graphics/display.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/node.h"
#include "quarn/render/nonparanoidrenderqueue.h"

namespace {

using quarn::core::RefPtr;
using quarn::graphics::IndexBuffer;
using quarn::math::Matrix;
using quarn::math::Vector;

// The rock's one index list cut into `parts` runs of whole triangles.
quarn::objects::MeshRefPtr splitRock(int parts)
{
    // Builds one rock and swaps its sub-meshes for `parts` index buffers that all refer to the
    // rock's one vertex buffer. Only the index list is cut, so the triangle total stays the same
    // for each benchmark argument.
    const quarnbench::SphereMesh sphere(64, 32, 0.2f, 7);
    quarn::objects::MeshRefPtr rock = quarnbench::rockMesh(sphere, 1.0f);
    // Whatever sub-meshes rockMesh made are dropped first; otherwise their triangles would be
    // enqueued along with the runs added below.
    rock->clearSubMeshes();
    const std::uint32_t triangles = sphere.triangleCount();
    for (int p = 0; p < parts; ++p) {
        // Dividing before the factor of 3 puts each cut on a whole triangle. With 4032 triangles
        // in 4 parts, run 1 starts at 4032 * 1 / 4 * 3 = index 3024. A run's end uses the formula
        // of the next run's start, so the runs neither overlap nor leave gaps.
        const std::uint32_t first = triangles * std::uint32_t(p) / std::uint32_t(parts) * 3;
        const std::uint32_t last = triangles * std::uint32_t(p + 1) / std::uint32_t(parts) * 3;
        RefPtr<IndexBuffer> indices = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        // Four bytes must match the std::uint32_t copied through the lock.
        indices->setElementSize(4);
        indices->setCount(last - first);
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::copy(sphere.indices.begin() + first, sphere.indices.begin() + last, lock.as<std::uint32_t>());
        rock->addSubMesh(new quarn::objects::SubMesh(indices.get(), nullptr));
    }
    return rock;
}

void BM_EnqueueCulledSubMeshes(benchmark::State& state)
{
    // The display is installed before the inner block makes buffers. The block then closes before
    // destroyDisplay, so the rock, nodes and queue are released first.
    quarn::graphics::Display::setInstance(new quarn::bench::BufferDisplay);
    {
        quarn::objects::MeshRefPtr rock = splitRock(int(state.range(0)));
        std::vector<RefPtr<quarn::objects::Node>> nodes;
        // An 8 x 8 field of rocks, the view covering its left half.
        for (int i = 0; i < 64; ++i) {
            RefPtr<quarn::objects::Node> node = new quarn::objects::Node(rock.get());
            // Columns sit at x = -10.5, -7.5 ... 10.5. The view spans x from -12 to 0, so the
            // centres of columns 0 to 3 fall inside and those of columns 4 to 7 outside.
            node->setTranslation(Vector(float(i % 8) * 3.0f - 10.5f, float(i / 8) * 3.0f - 10.5f, -50.0f, 1.0f));
            nodes.push_back(node);
        }
        const Matrix projection = Matrix::orthogonalMatrix(-12, 0, 12, -12, 1, 100);
        quarn::render::NonParanoidRenderQueue queue;
        std::size_t jobs = 0;
        for (auto _ : state) {
            jobs = 0;
            for (const RefPtr<quarn::objects::Node>& node : nodes) {
                quarn::render::RenderRequest request;
                request.node = node.get();
                queue.setModelMatrix(node->matrixAbsolute());
                queue.setViewMatrix(Matrix::IDENTITY);
                queue.setProjectionMatrix(projection);
                queue.enqueue(*rock, request);
                // Counted between enqueue and flush, rock by rock; the total restarts each frame,
                // so the counter shows one frame's jobs.
                jobs += queue.jobCount();
                queue.flush(request);
            }
            benchmark::DoNotOptimize(jobs);
        }
        state.counters["jobs"] = double(jobs);
    }
    quarn::graphics::Display::destroyDisplay();
}
BENCHMARK(BM_EnqueueCulledSubMeshes)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
