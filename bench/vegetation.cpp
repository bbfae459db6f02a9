// The vegetation tree's build and box query over many plants, beside a sort
// and a linear scan of the same items (and nanoflann's k-d tree with the
// heavy anchors); the quad-sprite expansion beside a plain copy of the bytes
// it writes. The game's vegetation scattering and baking 1k, 3k and 10k
// copies over a painted 10k-triangle mesh, beside the mesh baker merging
// the same copies at places given up front; the navigation entity building
// its mesh from a 100k-triangle ground, beside the navigation mesh built
// from that ground directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "apps/pebblewick/model/navigation.h"
#include "apps/pebblewick/model/statical.h"
#include "apps/pebblewick/model/vegetation.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "bench/ratioreporter.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resource.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/math/matrix.h"
#include "quarn/navigation/navmesh.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/nullspace.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/meshbaker.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/random.h"
#include "quarn/modules/fx/vegetationbsptree.h"
#include "quarn/visuals/quadspritecrowd.h"
#include "tests/support/bufferdisplay.h"

#ifdef QUARN_BENCH_NANOFLANN
#include <nanoflann.hpp>
#endif

namespace {

using quarn::fx::VegetationBSPTree;
using quarn::fx::VegetationItem;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

const bool SMOKE = std::getenv("QUARN_BENCH_SMOKE") != nullptr;
// The smoke run keeps the same benchmarks and shrinks only their data.
const unsigned ITEMS = SMOKE ? 1000 : 100000;
const unsigned SPRITES = SMOKE ? 100 : 10000;

using BufferDisplay = quarn::test::BufferDisplay<>;

// Runs before main, so a display exists by the time the first visual or buffer is made.
const bool g_setUp = [] {
    quarn::graphics::Display::setInstance(new BufferDisplay);
    // The vegetation warns of every stamp beyond 3000 copies.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    return true;
}();

// Plants over a 1000 x 1000 field, heights up to 20.
std::vector<Vector> points()
{
    // The points are drawn once from a fixed seed and returned by value. The tree, the sort, the
    // scan and the k-d tree therefore work on the same plants, and a caller may change its copy
    // freely.
    static std::vector<Vector> cached;
    if (cached.empty()) {
        quarn::math::Random random(42);
        for (unsigned i = 0; i < ITEMS; ++i)
            cached.emplace_back(float(random.next() * 1000), float(random.next() * 20), float(random.next() * 1000), 1.0f);
    }
    return cached;
}

// Built on first use and kept for the whole run. BoxQuery fetches it before its loop, so building
// is not part of the query time.
VegetationBSPTree& builtTree()
{
    static VegetationBSPTree* tree = [] {
        auto* made = new VegetationBSPTree;
        for (const Vector& p : points())
            made->addInstance(p, 1.0f, 0.0f);
        made->buildTree();
        return made;
    }();
    return *tree;
}

// A view-sized box: about 1 % of the field.
const Vector BOX_MIN(400, -1, 400, 1), BOX_MAX(500, 30, 500, 1);

void TreeBuild(benchmark::State& state)
{
    // The plants are added once, outside the timing. Each iteration calls buildTree again on the
    // same tree object, so only the building is measured.
    VegetationBSPTree tree;
    for (const Vector& p : points())
        tree.addInstance(p, 1.0f, 0.0f);
    for (auto _ : state) {
        tree.buildTree();
        benchmark::DoNotOptimize(tree.getTree().data());
    }
}

void SortAnchor(benchmark::State& state)
{
    const std::vector<Vector> source = points();
    for (auto _ : state) {
        // Sorting needs a fresh unsorted copy each time; otherwise later iterations would sort a
        // list already in order. The cost of the copy is included.
        std::vector<Vector> copy = source;
        std::sort(copy.begin(), copy.end(), [](const Vector& a, const Vector& b) { return a.x < b.x; });
        benchmark::DoNotOptimize(copy.data());
    }
}

void BoxQuery(benchmark::State& state)
{
    VegetationBSPTree& tree = builtTree();
    for (auto _ : state) {
        unsigned found = 0;
        // The callback only counts. The box covers 100 x 100 of the 1000 x 1000 field, so about
        // 1000 of the 100 000 plants are expected in it.
        tree.query(BOX_MIN, BOX_MAX, [&found](const VegetationItem&) { ++found; });
        benchmark::DoNotOptimize(found);
    }
}

void LinearScanAnchor(benchmark::State& state)
{
    const std::vector<Vector> source = points();
    for (auto _ : state) {
        unsigned found = 0;
        // Tests x and z only. Plant heights run from 0 to 20 and the box from -1 to 30, so a test
        // on y would not change the count.
        for (const Vector& p : source)
            found += p.x >= BOX_MIN.x && p.x <= BOX_MAX.x && p.z >= BOX_MIN.z && p.z <= BOX_MAX.z;
        benchmark::DoNotOptimize(found);
    }
}

#ifdef QUARN_BENCH_NANOFLANN
// Gives nanoflann the access functions it expects from a point set. Returning false from the
// bounding-box function tells it to work out the bounds itself.
struct Cloud
{
    std::vector<Vector> pts = points();
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const { return d == 0 ? pts[i].x : d == 1 ? pts[i].y : pts[i].z; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;

void NanoflannBuild(benchmark::State& state)
{
    Cloud cloud;
    for (auto _ : state) {
        // The index refers to the cloud without copying it, so the cloud must outlive it. The 10
        // is the largest number of points in a leaf.
        KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
        index.buildIndex();
        benchmark::DoNotOptimize(&index);
    }
}

// The sphere around the query box, the nearest a radius search gets to it.
void NanoflannRadiusQuery(benchmark::State& state)
{
    Cloud cloud;
    KdTree index(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    index.buildIndex();
    const float centre[3] = {450, 14.5f, 450};
    // The L2 adaptor compares squared distances, so this is the squared radius: 2500 + 2500 +
    // 240.25 = 5240.25, or about 72.4 units. The sphere passes through the box's corners and so
    // also takes in plants outside the box.
    const float radius = 50 * 50 + 50 * 50 + 15.5f * 15.5f;
    std::vector<std::pair<std::uint32_t, float>> matches;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later searches need not allocate again.
        matches.clear();
        benchmark::DoNotOptimize(index.radiusSearch(centre, radius, matches, nanoflann::SearchParams()));
    }
}
BENCHMARK(NanoflannBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(NanoflannRadiusQuery)->Unit(benchmark::kMicrosecond);
#endif

// Makes one crowd with its source buffer filled by hand. The extra reference keeps it alive for
// the whole run.
quarn::visuals::QuadSpriteCrowd& spriteCrowd()
{
    static auto* crowd = [] {
        auto* made = new quarn::visuals::QuadSpriteCrowd;
        made->addReference();
        // The vertex buffer is fetched only after this update, which is what gets the mesh built.
        made->updateMeshIfDirty();
        VertexBuffer* buffer = made->getVertexBuffer();
        buffer->setCount(SPRITES);
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
        // A sprite takes 24 bytes in this buffer. All are zeroed first, then the loop writes three
        // floats at the start of each, leaving the other 12 bytes at zero.
        std::memset(lock.as<std::uint8_t>(), 0, std::size_t(SPRITES) * 24);
        for (unsigned i = 0; i < SPRITES; ++i) {
            // Sprites stand in rows of 100: number 250 goes to (50, 2, 0).
            const float at[3] = {float(i % 100), float(i / 100), 0};
            std::memcpy(lock.as<std::uint8_t>() + i * 24, at, sizeof at);
        }
        return made;
    }();
    return *crowd;
}

void QuadSpriteExpansion(benchmark::State& state)
{
    quarn::visuals::QuadSpriteCrowd& crowd = spriteCrowd();
    // One untimed expansion first, so that anything the first call has to set up does not count.
    crowd.updateCrowd();
    for (auto _ : state)
        crowd.updateCrowd();
}

// Writing the same 4 x 32 bytes per sprite as one copy.
void CopyAnchor(benchmark::State& state)
{
    // Four corners of 32 bytes make 128 bytes per sprite, or 1 280 000 bytes for 10 000 sprites.
    std::vector<std::uint8_t> source(std::size_t(SPRITES) * 128, 1), target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
}

BENCHMARK(TreeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(SortAnchor)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(LinearScanAnchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuadSpriteExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyAnchor)->Unit(benchmark::kMicrosecond);

// ---- the game's vegetation and navigation ----

using quarn::graphics::VertexFormat;

// A grid of quads in the plane y = height(x, z), coloured per corner by
// paint(i) when given.
class GridVisual : public quarn::objects::Visual
{
public:
    // Stores only the grid's measures; the buffers are filled later by updateMesh.
    GridVisual(unsigned columns, unsigned rows, float cell, bool painted)
        : m_columns(columns), m_rows(rows), m_cell(cell), m_painted(painted)
    {
    }
    void updateMesh() override
    {
        using quarn::graphics::DisplayBuffer;
        // A grid has one more corner than quads in each direction: 100 x 50 quads need 101 x 51 =
        // 5151 vertices.
        const unsigned across = m_columns + 1, count = across * (m_rows + 1);
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        // The format is set before the count and before any offset is read, because stride and
        // offsets depend on whether colour is present.
        vertices->setFormatFlags(std::uint32_t(VertexFormat::VF_POSITION) |
                                 (m_painted ? std::uint32_t(VertexFormat::VF_COLOR) : 0u));
        vertices->setCount(count);
        const VertexFormat& format = vertices->getFormat();
        {
            // The enclosing block ends this lock before the index buffer is made and locked.
            quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::uint8_t* data = lock.as<std::uint8_t>();
            for (unsigned i = 0; i < count; ++i) {
                // Remainder and quotient turn the running number into column and row. With 101
                // corners across, i = 205 is column 3 of row 2.
                const float x = float(i % across) * m_cell, z = float(i / across) * m_cell;
                // A gentle swell, walkable everywhere.
                const float at[3] = {x, 0.3f * float(std::sin(x * 0.2f) * std::cos(z * 0.2f)), z};
                std::uint8_t* vertex = data + std::size_t(i) * format.getStride();
                std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_POSITION), at, sizeof at);
                if (m_painted) {
                    // The second byte is the one paintedWeight reads as growth. It runs through 0
                    // to 255, while the third stays between 64 and 255. For i = 10 they are 370 %
                    // 256 = 114 and 64 + 110 = 174.
                    const std::uint8_t colour[4] = {255, std::uint8_t(i * 37 % 256), std::uint8_t(64 + i * 11 % 192), 255};
                    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_COLOR), colour, 4);
                }
            }
        }
        // Without this, a second update would add another sub-mesh with the same triangles.
        clearSubMeshes();
        auto* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        indices->setElementSize(4);
        // Two triangles of three indices per quad: 224 x 224 quads give 301 056 indices, or 100
        // 352 triangles.
        indices->setCount(m_columns * m_rows * 6);
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint32_t n = 0;
        for (unsigned r = 0; r < m_rows; ++r)
            for (unsigned c = 0; c < m_columns; ++c) {
                // The corners a and b lie on this row, d and e on the next. With 101 corners
                // across, the first quad has a = 0, b = 1, d = 101 and e = 102. The order a d b, b
                // d e makes the right-hand normals of both triangles point up.
                const std::uint32_t a = r * across + c, b = a + 1, d = a + across, e = d + 1;
                for (std::uint32_t index : {a, d, b, b, d, e})
                    IndexBuffer::writeIndex(lock.data(), 4, n++, index);
            }
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new GridVisual(*this); }

private:
    unsigned m_columns, m_rows;
    float m_cell;
    bool m_painted;
};

// A scene node as the preloader holds a stamp's model.
class NodeResource : public quarn::assets::Resource
{
public:
    // The resource holds a reference to the node, so the node stays alive as long as the resource
    // does.
    explicit NodeResource(quarn::objects::Node* node) : m_node(node) {}
    quarn::core::RefCounted* data() override { return m_node.get(); }
    std::uint32_t size() const override { return 0; }

private:
    quarn::objects::NodeRefPtr m_node;
};

// A stage whose "createStamps" hands out one stamp.
class StampStage : public quarn::pebblewick::LevelServices
{
public:
    quarn::objects::Node* getParticleScene() override { return nullptr; }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    quarn::pebblewick::renderer::UniformManager* getUniformManager() override { return nullptr; }
    quarn::pebblewick::PixelSampler* getPixelSampler() override { return nullptr; }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    quarn::objects::Node* getSceneRoot() override { return root.get(); }
    // Both names and the count are ignored, so any stage function called hands out the stamp. The
    // first argument must hold a pointer to the Vegetation that receives it.
    void callStageFunction(const std::string&, const std::string&, const quarn::reflect::Value* arguments,
                           int) override
    {
        arguments[0].getPointer<quarn::pebblewick::Vegetation>()->addStamp(stamp);
    }

    // Must be filled in before a vegetation is added to the world, since it is handed over during
    // that call.
    quarn::pebblewick::Stamp stamp;
    // The vegetation's node is taken out of this root again after each scatter.
    quarn::objects::NodeRefPtr root = new quarn::objects::Node;
};

// One quad 0.2 wide (four corners): the stamp's model.
quarn::objects::NodeRefPtr pebbleNode()
{
    // A 1 x 1 grid has exactly four vertices, which is why VegetationScatter divides the baked
    // vertex count by 4. The mesh is not built here; VegetationBakeAnchor updates it before use.
    static quarn::objects::NodeRefPtr node = [] {
        quarn::objects::NodeRefPtr made = new quarn::objects::Node(new GridVisual(1, 1, 0.2f, false));
        return made;
    }();
    return node;
}

// 100 x 50 quads: 10 000 painted triangles.
quarn::objects::NodeRefPtr paintedGround()
{
    // Shared by all scatter runs and by paintedWeight. The mesh is updated at once because
    // paintedWeight reads its buffers directly.
    static quarn::objects::NodeRefPtr node = [] {
        quarn::objects::NodeRefPtr made = new quarn::objects::Node(new GridVisual(100, 50, 1.0f, true));
        made->getVisual()->updateMeshIfDirty();
        return made;
    }();
    return node;
}

// The ground's total weight as the vegetation weighs it: twice the area
// times the mean growth byte / 255.
float paintedWeight()
{
    // Worked out once: the first pass copies positions and growth bytes out of the vertex buffer,
    // the second adds up the triangles through the index buffer.
    static const float weight = [] {
        quarn::objects::Visual* visual = paintedGround()->getVisual();
        quarn::graphics::VertexBuffer& buffer = *visual->getVertexBuffer();
        const VertexFormat& format = buffer.getFormat();
        std::vector<Vector> at;
        std::vector<float> growth;
        {
            quarn::graphics::DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
            const std::uint8_t* data = lock.as<std::uint8_t>();
            for (std::uint32_t i = 0; i < buffer.getVertexCount(); ++i) {
                const std::uint8_t* vertex = data + std::size_t(i) * format.getStride();
                at.emplace_back(reinterpret_cast<const float*>(vertex + format.getOffset(VertexFormat::SLOT_POSITION)));
                // The + 1 picks the second colour byte, the one GridVisual sets from i * 37 % 256.
                growth.push_back(float(vertex[format.getOffset(VertexFormat::SLOT_COLOR) + 1]));
            }
        }
        IndexBuffer& indices = *visual->getSubMeshes().front()->getIndexBuffer();
        quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_READ);
        float sum = 0.0f;
        for (std::uint32_t t = 0; t + 2 < indices.getIndexCount(); t += 3) {
            const std::uint32_t a = IndexBuffer::readIndex(lock.data(), 4, t), b = IndexBuffer::readIndex(lock.data(), 4, t + 1),
                                c = IndexBuffer::readIndex(lock.data(), 4, t + 2);
            // The cross product's length is twice the triangle's area. A flat half of a unit quad
            // gives 1; with growth bytes 255, 0 and 255 it adds 1 * 510 / 3 / 255, about 0.67. A
            // triangle with three zero bytes adds nothing.
            sum += (at[b] - at[a]).cross(at[c] - at[a]).length() * (growth[a] + growth[b] + growth[c]) / 3.0f / 255.0f;
        }
        return sum;
    }();
    return weight;
}

// The static makes registration happen once, however many scatter runs call this. Registering
// again on each run would add another provider for the same name.
quarn::assets::providers::DefaultResourceProvider& stampResources()
{
    static auto* provider = [] {
        auto* made = new quarn::assets::providers::DefaultResourceProvider;
        made->addResource("models.pebble", new NodeResource(pebbleNode().get()));
        quarn::assets::ResourceManager::instance().registerProvider(made);
        return made;
    }();
    return *provider;
}

// Scatters and bakes state.range(0) copies each iteration.
void VegetationScatter(benchmark::State& state)
{
    // The model has to be registered before a stamp can name it. The string here must equal the
    // one given to the stamp below.
    stampResources();
    const auto copies = static_cast<float>(state.range(0));
    StampStage stage;
    stage.stamp.resource = "models.pebble";
    stage.stamp.material.clear();
    stage.stamp.amount = 1;
    stage.stamp.rotationAxis0 = Vector(0, 1, 0, 1);
    stage.stamp.variance = Vector(0.3f, 0.3f, 0.3f, 1);
    // Half a copy over, so the truncation lands on the count.
    const float factor = (copies + 0.5f) * 100.0f / paintedWeight();
    std::size_t baked = 0;
    for (auto _ : state) {
        // A new vegetation for each iteration, so that every pass scatters from the start rather
        // than onto earlier copies.
        quarn::pebblewick::VegetationRefPtr vegetation = new quarn::pebblewick::Vegetation;
        vegetation->setEmitterNode(paintedGround().get());
        // The factor reverses the weighing: weight * factor / 100 comes to copies + 0.5. For 1000
        // copies that is 1000.5, which truncates to 1000, while a sum that came out just under
        // 1000 would give 999.
        vegetation->setAmountFactor(factor);
        // The emitter and the factor must be set by now. This call reaches back into the stage,
        // which adds the stamp, and the scattering and baking follow from it.
        vegetation->addToWorld(&stage);
        const auto& groups = vegetation->getNode()->getChildren();
        // Reads the size of the first group only, at four vertices a copy, and gives 0 when
        // nothing was baked.
        baked = groups.empty() ? 0 : groups.front()->getVisual()->getVertexBuffer()->getVertexCount() / 4;
        // Detaches this pass's node; otherwise the root would collect one more baked mesh per
        // iteration.
        stage.root->removeChild(vegetation->getNode());
    }
    // Shows the last iteration's count, to be compared with the requested argument.
    state.counters["copies"] = double(baked);
}

// The same number of copies of the same model merged at places worked out
// beforehand: what is left when scattering costs nothing.
void VegetationBakeAnchor(benchmark::State& state)
{
    quarn::objects::Visual* model = pebbleNode()->getVisual();
    // The baker reads the model's buffers, so they must be filled before the loop.
    model->updateMeshIfDirty();
    std::vector<quarn::math::Matrix> places;
    quarn::math::Random random(7);
    // One parentless node serves as a matrix builder: each position is set on it and its matrix
    // stored in the list. The copies spread over the same 100 x 50 area as the painted ground.
    quarn::objects::NodeRefPtr place = new quarn::objects::Node;
    for (long i = 0; i < state.range(0); ++i) {
        place->setTranslation(Vector(float(random.next() * 100), 0, float(random.next() * 50)));
        place->setScale(Vector(1, 1, 1));
        places.push_back(place->matrixAbsolute());
    }
    for (auto _ : state) {
        // A new baker each time keeps copies from piling up. Adding the visuals is timed along
        // with the merging.
        quarn::visuals::MeshBaker baker;
        for (const quarn::math::Matrix& matrix : places)
            baker.addVisual(matrix, *model);
        quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
        baker.bake(*mesh, false, false);
        benchmark::DoNotOptimize(mesh.get());
    }
}

// 224 x 224 quads, half a unit wide: 100 352 triangles.
quarn::objects::NodeRefPtr navigationGround()
{
    // The full ground is 224 * 0.5 = 112 units wide. The smoke version has 40 x 40 quads and is 20
    // units wide.
    static quarn::objects::NodeRefPtr node = [] {
        quarn::objects::NodeRefPtr made = new quarn::objects::Node(new GridVisual(SMOKE ? 40 : 224, SMOKE ? 40 : 224, 0.5f, false));
        made->getVisual()->updateMeshIfDirty();
        return made;
    }();
    return node;
}

void NavigationBuild(benchmark::State& state)
{
    quarn::core::RefPtr<quarn::physics::NullSpace> space = new quarn::physics::NullSpace;
    quarn::pebblewick::WorldModel world(space.get());
    quarn::core::RefPtr<quarn::pebblewick::Statical> ground = new quarn::pebblewick::Statical;
    ground->setNode(navigationGround().get());
    // The ground joins the world before the mesh is built, since the navigation entity is not
    // handed the ground directly and shares only the world with it.
    world.addEntity(ground.get());
    quarn::pebblewick::NavigationRefPtr navigation = new quarn::pebblewick::Navigation;
    // Leaves a margin of 1 unit around the 112-unit ground, and the swell of at most 0.3 fits well
    // between -2 and 2.
    navigation->setAabox(quarn::math::AxisAlignedBox(-1, -2, -1, 113, 2, 113));
    world.addEntity(navigation.get());
    for (auto _ : state) {
        navigation->buildNavMesh();
        benchmark::DoNotOptimize(navigation->peekNavMesh());
    }
    // Read after the loop, so it describes the mesh of the last build.
    state.counters["polygons"] = double(navigation->peekNavMesh()->nodes.size());
    // Takes the entities out while the world, the space and both entities still exist.
    world.removeAllEntities();
}

void NavMeshBuildAnchor(benchmark::State& state)
{
    // The same ground node goes in directly, without a world or entities.
    quarn::navigation::NavMesh::NodeList geometry{navigationGround()};
    for (auto _ : state) {
        quarn::navigation::NavMeshRefPtr mesh = new quarn::navigation::NavMesh;
        // The same bounds as the box in NavigationBuild; the two must be changed together or the
        // builds cover different areas.
        mesh->minimum = Vector(-1, -2, -1);
        mesh->maximum = Vector(113, 2, 113);
        mesh->build(geometry, quarn::navigation::RecastConfiguration());
        benchmark::DoNotOptimize(mesh.get());
    }
}

BENCHMARK(VegetationScatter)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(VegetationBakeAnchor)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(NavigationBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(NavMeshBuildAnchor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Names must match the registered ones, including the argument that the library appends, as in
    // VegetationScatter/1000. A changed Arg therefore needs the same change here. The two
    // nanoflann names exist only when QUARN_BENCH_NANOFLANN is defined.
    return quarnbench::runWithRatios(argc, argv,
        {{"TreeBuild", "SortAnchor"}, {"BoxQuery", "LinearScanAnchor"}, {"QuadSpriteExpansion", "CopyAnchor"},
         {"TreeBuild", "NanoflannBuild"}, {"BoxQuery", "NanoflannRadiusQuery"},
         {"VegetationScatter/1000", "VegetationBakeAnchor/1000"}, {"VegetationScatter/3000", "VegetationBakeAnchor/3000"},
         {"VegetationScatter/10000", "VegetationBakeAnchor/10000"}, {"NavigationBuild", "NavMeshBuildAnchor"}});
}
