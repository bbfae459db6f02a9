// One whole frame of a scene of about 10k nodes (ten per group, four levels
// below the root, a ball at each leaf) with 20 characters walking on a
// 10,000-triangle floor: one physics step of the characters, the frustum
// cull of the graph, every visible visual queued as a draw item sorted far
// to near, and the queue flushed on a display without a device. It reports
// the time per frame and the visible nodes per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/meshfixtures.h"
#include "bench/ballvisual.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/frustum.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/charactercontroller.h"
#include "quarn/render/nonparanoidrenderqueue.h"

namespace {

using quarn::core::RefPtr;
using quarn::math::Vector;
using quarn::objects::Node;

// Passed to simulate() as the step and added to the running time in every frame, so simulated time
// is independent of the measured time.
constexpr double STEP = 0.01;
constexpr int CHARACTERS = 20;
constexpr int FLOOR_CELLS = 71; // 10,082 triangles
constexpr float FLOOR_HALF = 40.0f;
constexpr float RADIUS = 0.3f;
constexpr float CYLINDER = 1.2f;

// With 4 levels the graph has 1 + 10 + 100 + 1,000 + 10,000 = 11,111 nodes plus the 20 characters;
// with 2 levels it has 111 plus 20.
int levels() { return std::getenv("QUARN_BENCH_SMOKE") ? 2 : 4; }

using quarnbench::BallVisual;

// Queues a draw item per visible visual, its depth the distance along the
// view from the camera.
class QueueVisitor : public quarn::objects::Visitor
{
public:
    // The queue and the shader list are held by reference and the buffer by plain pointer, so all
    // three must outlive the visitor. The list must not be empty, since its size is used as a
    // divisor.
    QueueVisitor(quarn::render::RenderQueue& queue, quarn::graphics::VertexBuffer* buffer,
                 std::vector<RefPtr<quarn::graphics::Shader>>& shaders, float cameraZ)
        : m_queue(queue), m_buffer(buffer), m_shaders(shaders), m_cameraZ(cameraZ)
    {
    }

    void visitNode(Node* node, int code) override
    {
        // Inner nodes of the graph carry no visual and end here; so does any node reported with
        // code 0.
        if (code == 0 || !node->getVisual())
            return;
        const quarn::math::Matrix& m = node->matrixAbsolute();
        // Shaders are handed out in turn: with 16 of them, the item queued when visible is 17 gets
        // shader 1. Element (2, 3) is the node's absolute z, which gives the distance along the
        // view only while the camera looks straight down the z axis. A ball at z = -450 seen from
        // 700 gets depth 1150.
        m_queue.addDrawItem(m_buffer, nullptr, m_shaders[visible % m_shaders.size()].get())->depth =
            m_cameraZ - m(2, 3);
        ++visible;
    }

    std::size_t visible = 0;

private:
    quarn::render::RenderQueue& m_queue;
    quarn::graphics::VertexBuffer* m_buffer;
    std::vector<RefPtr<quarn::graphics::Shader>>& m_shaders;
    float m_cameraZ;
};

RefPtr<quarn::bench::TriangleMeshVisual> floorVisual()
{
    RefPtr<quarn::bench::TriangleMeshVisual> floor = new quarn::bench::TriangleMeshVisual;
    const float step = 2.0f * FLOOR_HALF / float(FLOOR_CELLS);
    // Both bounds are inclusive because 71 cells need 72 vertices a side. x runs fastest, and the
    // index formula below depends on that order.
    for (int z = 0; z <= FLOOR_CELLS; ++z)
        for (int x = 0; x <= FLOOR_CELLS; ++x)
            floor->positions.insert(floor->positions.end(),
                                    {-FLOOR_HALF + step * float(x), 0.0f, -FLOOR_HALF + step * float(z)});
    const auto at = [](int x, int z) { return std::uint32_t(z * (FLOOR_CELLS + 1) + x); };
    // Cell (0, 0) becomes the triangles 0, 72, 1 and 1, 72, 73. Both are wound so that their
    // normals point up, along +y.
    for (int z = 0; z < FLOOR_CELLS; ++z)
        for (int x = 0; x < FLOOR_CELLS; ++x)
            floor->indices.insert(floor->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z),
                                                         at(x, z + 1), at(x + 1, z + 1)});
    return floor;
}

// Members are destroyed in reverse order, so the queue goes before the shaders and the buffer
// whose plain pointers it was given.
struct Frame
{
    RefPtr<Node> root = new Node;
    RefPtr<BallVisual> ball = new BallVisual;
    RefPtr<quarn::bullet::BulletSpace> space = new quarn::bullet::BulletSpace;
    RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
    RefPtr<quarn::graphics::VertexBuffer> buffer =
        new quarn::graphics::VertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    std::vector<RefPtr<quarn::graphics::Shader>> shaders;
    quarn::render::NonParanoidRenderQueue queue;
    // Starts at 1 for the root, which build() does not count.
    std::size_t nodes = 1;
    double time = 0.0;

    Frame()
    {
        build(root.get(), 1, Vector(1000, 1000, 1000));
        RefPtr<quarn::bench::TriangleMeshVisual> floor = floorVisual();
        floor->updateMeshIfDirty();
        RefPtr<quarn::physics::Body> ground = space->createBody();
        ground->createMeshShape(floor.get());
        ground->build();
        space->addBody(ground.get());
        // For 20 characters the side is 5, giving four rows of five, 2 units apart. Character 7
        // stands at x = (2 - 2) * 2 = 0 and z = (1 - 2) * 2 = -2.
        const int side = int(std::ceil(std::sqrt(double(CHARACTERS))));
        for (int i = 0; i < CHARACTERS; ++i) {
            RefPtr<quarn::physics::CharacterController> character = new quarn::physics::CharacterController;
            character->setSpace(space.get());
            character->setRun(1.5f);
            Node* node = Node::createChild("", root.get(), ball.get());
            // The height is 0.3 + 0.6 - 0.005 = 0.895, slightly less than half the height of a
            // capsule of these measures. The two constants only place the node; they are not
            // handed to the controller.
            node->setTranslationXYZ(float(i % side - side / 2) * 2.0f, RADIUS + CYLINDER * 0.5f - 0.005f,
                                    float(i / side - side / 2) * 2.0f);
            node->addController(character.get());
            ++nodes;
        }
        // The z of 700 is repeated in run() as the visitor's cameraZ, and both must change
        // together or the depths are off.
        camera->setTranslationXYZ(0, 0, 700);
        // The farthest balls have their centres at z = -450, 1150 from the camera, so this plane
        // lies just behind them.
        camera->setFarPlane(1200.0f);
        for (int i = 0; i < 16; ++i)
            shaders.push_back(new quarn::graphics::Shader);
        queue.sortMode = quarn::render::RenderQueue::SORT_FAR_TO_NEAR;
    }

    // Each level cuts the parent's slab into ten along the next axis.
    void build(Node* parent, int level, Vector size)
    {
        // Levels 1 to 4 cut along y, z, x and y again, so a leaf slab measures 100 by 10 by 100.
        const int axis = level % 3;
        Vector childSize = size;
        (&childSize.x)[axis] /= 10.0f;
        for (int i = 0; i < 10; ++i) {
            Node* child = Node::createChild("", parent, level == levels() ? ball.get() : nullptr);
            // Centres the ten children on the parent: for slabs of 100 the offsets run from -450
            // to 450.
            Vector offset;
            (&offset.x)[axis] = (float(i) - 4.5f) * (&childSize.x)[axis];
            child->setTranslation(offset);
            ++nodes;
            if (level < levels())
                build(child, level + 1, childSize);
        }
    }

    std::size_t run()
    {
        // The assignment yields the new time, so the first frame simulates at 0.01. Physics comes
        // before the cull so that the cull follows this frame's step.
        space->simulate(time += STEP, STEP);
        QueueVisitor visitor(queue, buffer.get(), shaders, 700.0f);
        root->traverseCull(visitor, camera->getFrustum());
        queue.flush(quarn::render::RenderRequest{});
        return visitor.visible;
    }
};

void BM_WholeFrame(benchmark::State& state)
{
    // The display has to be in place before Frame creates its shaders and buffer. The inner braces
    // end Frame's life before the display is destroyed.
    quarn::graphics::Display::setInstance(new quarn::bench::BufferDisplay);
    {
        Frame frame;
        frame.run(); // grows the queue's pools once
        std::size_t visible = 0;
        for (auto _ : state)
            visible = frame.run();
        state.counters["nodes"] = double(frame.nodes);
        state.counters["visible"] = double(visible);
        state.counters["characters"] = CHARACTERS;
    }
    quarn::graphics::Display::destroyDisplay();
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
