// Frustum culling of a scene graph of about 100k nodes (ten per group, five
// levels), with clean caches, after 1000 leaves moved and after a child
// added or removed, against a flat
// loop testing the same world spheres in plain glm in the same run. All
// report nodes per second and the bytes per node of the tree, and the walks
// their ratio to the flat loop.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <glm/glm.hpp>

#include "bench/ballvisual.h"
#include "bench/ratioreporter.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"

namespace {

using quarn::math::Frustum;
using quarn::math::Vector;
using quarn::objects::Camera;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

int levels() { return std::getenv("QUARN_BENCH_SMOKE") ? 3 : 5; }

using quarnbench::BallVisual;

class CountingVisitor : public quarn::objects::Visitor
{
public:
    void visitNode(Node*, int code) override { ++counts[code]; }
    std::uint64_t counts[3] = {0, 0, 0};
};

struct Scene
{
    NodeRefPtr root = new Node;
    std::vector<Node*> nodes;
    std::vector<Node*> leaves;
    Frustum frustum;
    std::size_t bytesPerNode = 0;

    Scene()
    {
        const std::size_t before = mallinfo2().uordblks;
        quarn::core::RefPtr<BallVisual> ball = new BallVisual;
        nodes.push_back(root.get());
        // Each level cuts the parent's slab into ten along the next axis.
        build(root.get(), 1, Vector(1000, 1000, 1000), ball.get());
        // Everything the tree allocated, the nodes themselves included.
        bytesPerNode = (mallinfo2().uordblks - before) / nodes.size();
        quarn::core::RefPtr<Camera> camera = new Camera;
        camera->setTranslationXYZ(0, 0, 700);
        camera->setFarPlane(1200.0f);
        frustum = camera->getFrustum();
    }

    void build(Node* parent, int level, Vector size, BallVisual* ball)
    {
        const int axis = level % 3;
        Vector childSize = size;
        (&childSize.x)[axis] /= 10.0f;
        for (int i = 0; i < 10; ++i) {
            Node* child = Node::createChild("", parent, level == levels() ? ball : nullptr);
            Vector offset;
            (&offset.x)[axis] = (float(i) - 4.5f) * (&childSize.x)[axis];
            child->setTranslation(offset);
            nodes.push_back(child);
            if (level == levels())
                leaves.push_back(child);
            else
                build(child, level + 1, childSize, ball);
        }
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void report(benchmark::State& state, std::size_t nodes)
{
    // items_per_second / 1000 is nodes/ms.
    state.SetItemsProcessed(std::int64_t(nodes) * state.iterations());
    state.counters["bytes/node"] = double(scene().bytesPerNode);
    state.counters["sizeof(Node)"] = double(sizeof(Node));
}

void BM_TraverseCullClean(benchmark::State& state)
{
    Scene& s = scene();
    CountingVisitor visitor;
    s.root->traverseCull(visitor, s.frustum);
    for (auto _ : state) {
        s.root->traverseCull(visitor, s.frustum);
        benchmark::DoNotOptimize(visitor.counts);
    }
    report(state, s.nodes.size());
}
BENCHMARK(BM_TraverseCullClean);

void BM_TraverseCullAfterMoving1k(benchmark::State& state)
{
    Scene& s = scene();
    CountingVisitor visitor;
    const std::size_t moved = std::min<std::size_t>(1000, s.leaves.size());
    const std::size_t stride = s.leaves.size() / moved;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 0.5f : 0.0f;
        for (std::size_t i = 0; i < moved; ++i) {
            Node* leaf = s.leaves[i * stride];
            const Vector& t = leaf->getTranslation();
            leaf->setTranslationXYZ(t.x, t.y + (shift == 0.0f ? -0.5f : 0.5f), t.z);
        }
        s.root->traverseCull(visitor, s.frustum);
        benchmark::DoNotOptimize(visitor.counts);
    }
    report(state, s.nodes.size());
}
BENCHMARK(BM_TraverseCullAfterMoving1k);

// A child added or removed every frame: each walk rebuilds the walk order of
// the whole tree first.
void BM_TraverseCullAfterHierarchyChange(benchmark::State& state)
{
    Scene& s = scene();
    CountingVisitor visitor;
    NodeRefPtr extra = new Node;
    Node* parent = s.leaves.front();
    for (auto _ : state) {
        if (extra->getParent())
            parent->removeChild(extra.get());
        else
            parent->addChild(extra.get());
        s.root->traverseCull(visitor, s.frustum);
        benchmark::DoNotOptimize(visitor.counts);
    }
    if (extra->getParent())
        parent->removeChild(extra.get());
    report(state, s.nodes.size());
}
BENCHMARK(BM_TraverseCullAfterHierarchyChange);

// The same world spheres, tested one by one against the same six planes.
void BM_FlatGlmSphereLoop(benchmark::State& state)
{
    Scene& s = scene();
    std::vector<glm::vec4> spheres;
    for (Node* node : s.nodes) {
        Vector c;
        const float r = node->getBoundingSphere(c);
        spheres.emplace_back(c.x, c.y, c.z, r);
    }
    glm::vec4 planes[6];
    for (int i = 0; i < 6; ++i) {
        const quarn::math::Plane& p = s.frustum.getPlane(i);
        planes[i] = glm::vec4(p.normal.x, p.normal.y, p.normal.z, p.distance);
    }
    std::uint64_t counts[3] = {0, 0, 0};
    for (auto _ : state) {
        for (const glm::vec4& sphere : spheres) {
            const glm::vec4 centre(sphere.x, sphere.y, sphere.z, 1.0f);
            int code = 1;
            for (const glm::vec4& plane : planes) {
                const float e = glm::dot(plane, centre);
                if (e <= -sphere.w) {
                    code = 0;
                    break;
                }
                if (e <= sphere.w)
                    code = 2;
            }
            ++counts[code];
        }
        benchmark::DoNotOptimize(counts);
    }
    report(state, spheres.size());
}
BENCHMARK(BM_FlatGlmSphereLoop);

// Tearing down a group of nodes that all carry one visual: each node leaving
// stops listening to the visual, which must not cost a search of all the
// others. Ten times the nodes should cost about ten times the time.
void BM_TearDownNodesSharingAVisual(benchmark::State& state)
{
    quarn::core::RefPtr<BallVisual> ball = new BallVisual;
    for (auto _ : state) {
        state.PauseTiming();
        NodeRefPtr group = new Node;
        for (std::int64_t i = 0; i < state.range(0); ++i)
            Node::createChild("", group.get(), ball.get());
        state.ResumeTiming();
        group = nullptr;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TearDownNodesSharingAVisual)
    ->Arg(10000)
    ->Arg(std::getenv("QUARN_BENCH_SMOKE") ? 10000 : 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

// Both walks against the flat loop; the goal is 3 times its time or less.
// The walk after moving leaves is measured alone as well, each in a process
// of its own.
int main(int argc, char** argv)
{
    return quarnbench::runWithRatios(argc, argv,
                                     {{"BM_TraverseCullClean", "BM_FlatGlmSphereLoop"},
                                      {"BM_TraverseCullAfterMoving1k", "BM_FlatGlmSphereLoop"},
                                      {"BM_TraverseCullAfterHierarchyChange", "BM_FlatGlmSphereLoop"}},
                                     false, {{"BM_TraverseCullAfterMoving1k", "BM_FlatGlmSphereLoop"}});
}
