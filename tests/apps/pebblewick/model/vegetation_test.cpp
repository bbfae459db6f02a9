// Vegetation: where the copies of each stamp land on the emitter mesh, how
// large they are, and what a stamp that cannot be scattered leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/vegetation.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "tests/apps/pebblewick/model/crystaltestsupport.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::test {
namespace {

using quarn::graphics::DisplayBufferLock;
using quarn::graphics::VertexFormat;

// Quads in the plane y = 0, each with one colour on its four corners (none
// at all when the colour list is empty), as bytes or as floats.
class PaintedQuads : public quarn::objects::Visual
{
public:
    // A quad spans x0 to x1 and z0 to z1, and the tests list the smaller value first. Colours are
    // given as bytes even for a mesh that is to hold floats; updateMesh converts them.
    struct Quad
    {
        float x0, z0, x1, z1;
        std::uint8_t colour[4];
    };

    // When floats is set the mesh gets float colours whatever coloured says, because updateMesh
    // looks at m_floats first. With both false the vertices hold a position alone.
    PaintedQuads(std::vector<Quad> quads, bool coloured, bool floats = false)
        : m_quads(std::move(quads)), m_coloured(coloured), m_floats(floats)
    {
    }

    // Rebuilds both buffers from m_quads. The format is set first, then the count, and the offsets
    // are read back from the buffer's own format, so one writing loop serves plain, byte-coloured
    // and float-coloured vertices.
    void updateMesh() override
    {
        using quarn::graphics::DisplayBuffer;
        auto* vertices = getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
        if (m_floats) {
            VertexFormat format(VertexFormat::VF_POSITION);
            format.addAttribute(quarn::graphics::VertexAttribute(
                quarn::graphics::VertexAttribute::COLOR.getIdentifier(), 4, quarn::graphics::VertexAttribute::TYPE_FLOAT));
            vertices->setFormat(format);
        } else {
            vertices->setFormatFlags(std::uint32_t(VertexFormat::VF_POSITION) |
                                     (m_coloured ? std::uint32_t(VertexFormat::VF_COLOR) : 0u));
        }
        // Each quad has four vertices of its own even where quads touch, since a shared corner
        // could carry only one of two colours.
        vertices->setCount(std::uint32_t(m_quads.size() * 4));
        const VertexFormat& format = vertices->getFormat();
        {
            // The block ends this lock before the index buffer is made, so the two buffers are not
            // locked at the same time.
            DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
            std::uint8_t* data = lock.as<std::uint8_t>();
            // v counts vertices across all quads: the second corner of the third quad is vertex 2
            // * 4 + 1 = 9, at byte 9 * stride.
            std::size_t v = 0;
            for (const Quad& q : m_quads) {
                const float corners[4][3] = {{q.x0, 0, q.z0}, {q.x1, 0, q.z0}, {q.x1, 0, q.z1}, {q.x0, 0, q.z1}};
                for (const auto& corner : corners) {
                    std::uint8_t* vertex = data + v++ * format.getStride();
                    // corner is a reference to an array of three floats, so sizeof gives the full
                    // 12 bytes and not the size of a pointer.
                    std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_POSITION), corner, sizeof corner);
                    if (m_floats) {
                        const float colour[4] = {q.colour[0] / 255.0f, q.colour[1] / 255.0f, q.colour[2] / 255.0f,
                                                 q.colour[3] / 255.0f};
                        std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_COLOR), colour, sizeof colour);
                    } else if (m_coloured) {
                        std::memcpy(vertex + format.getOffset(VertexFormat::SLOT_COLOR), q.colour, 4);
                    }
                }
            }
        }
        // Without this a second updateMesh would add another sub-mesh over the same quads.
        clearSubMeshes();
        auto* indices = createSubMesh(nullptr, DisplayBuffer::USAGE_STATIC_DRAW)->getIndexBuffer();
        indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
        indices->setElementSize(4);
        indices->setCount(std::uint32_t(m_quads.size() * 6));
        DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t q = 0; q < m_quads.size(); ++q) {
            // Two triangles share the diagonal from the first to the third corner. Quad 1 has b =
            // 4 and yields 4, 5, 6 and 4, 6, 7, written to index places 6 to 11.
            const std::uint32_t b = q * 4, list[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            for (std::uint32_t i = 0; i < 6; ++i)
                quarn::graphics::IndexBuffer::writeIndex(lock.data(), 4, q * 6 + i, list[i]);
        }
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new PaintedQuads(*this); }

private:
    std::vector<Quad> m_quads;
    bool m_coloured;
    bool m_floats;
};

// One copy of a stamp as the baked mesh holds it: its centre and extent.
struct Copy
{
    // Middle of the copy's bounds along the axes; for a cube turned about its centre that is still
    // the centre.
    Vector centre;
    // Edge lengths of those bounds, so a turned cube measures wider than it is.
    Vector size;
};

// The copies in a baked mesh of stamps of the given vertex count.
std::vector<Copy> copiesOf(quarn::objects::Visual* visual, std::uint32_t perCopy)
{
    // Relies on the merged mesh holding its copies one after another, perCopy vertices each.
    // perCopy must be at least 1, as the loop advances by it. No visual or no vertex buffer gives
    // an empty list.
    std::vector<Copy> copies;
    if (!visual || !visual->getVertexBuffer())
        return copies;
    quarn::graphics::VertexBuffer& buffer = *visual->getVertexBuffer();
    const VertexFormat& format = buffer.getFormat();
    DisplayBufferLock lock(buffer, quarn::core::BufferBase::LOCK_READ);
    const std::uint8_t* data = lock.as<std::uint8_t>();
    // A shorter run at the end of the buffer is left out: with 8 per copy, 20 vertices give two
    // copies.
    for (std::uint32_t first = 0; first + perCopy <= buffer.getVertexCount(); first += perCopy) {
        // The bounds start inside out, so the first vertex sets both. This holds for coordinates
        // between -1e9 and 1e9.
        Vector low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        for (std::uint32_t i = first; i < first + perCopy; ++i) {
            const float* p = reinterpret_cast<const float*>(data + std::size_t(i) * format.getStride() +
                                                            format.getOffset(VertexFormat::SLOT_POSITION));
            low = Vector(std::min(low.x, p[0]), std::min(low.y, p[1]), std::min(low.z, p[2]));
            high = Vector(std::max(high.x, p[0]), std::max(high.y, p[1]), std::max(high.z, p[2]));
        }
        copies.push_back({(low + high) * 0.5f, high - low});
    }
    return copies;
}

// A test fills stamps, and onStamps if it needs more, then calls scatter. Adding the vegetation to
// the world leads to the script call that SetUp answers with these stamps, and the baked meshes
// can be read as soon as scatter returns.
class VegetationTest : public WorldFixture
{
protected:
    static constexpr const char* PEBBLE = "models.pebble";

    void SetUp() override
    {
        // The base fixture comes first, as the stage is used below. Seeding anew gives each test
        // the same start of the game's generators, whichever tests ran before it.
        WorldFixture::SetUp();
        seedGameGenerators(1234);
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
        // A cube 0.2 wide.
        quarn::objects::NodeRefPtr pebble = boxNode(Vector(), 0.1f, "pebble");
        m_resources.addResource(PEBBLE, RefPtr<NodeResource>(new NodeResource(pebble.get())).get());
        // The script's "createStamps" hands out the stamps a test lists.
        stage.onCall([this](const TestStage::Call& call) {
            if (call.function != "createStamps" || call.arguments.size() != 1)
                return;
            auto* vegetation = call.arguments[0].getPointer<Vegetation>();
            // The stamps go in before the hook runs, so onStamps can reach and change them through
            // getStamps.
            for (const Stamp& stamp : stamps)
                vegetation->addStamp(stamp);
            if (onStamps)
                onStamps(*vegetation);
        });
    }
    void TearDown() override
    {
        // The manager was given the address of m_resources and outlives the fixture, so the
        // provider is taken out before it is emptied and destroyed.
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        WorldFixture::TearDown();
    }

    // The amount counts copies per 100 units of weight, and the weight is twice the area: an
    // amount of 10 on an 8 x 8 quad, weight 128, gives 12 copies.
    static Stamp pebbles(std::int32_t amount)
    {
        Stamp stamp;
        stamp.resource = PEBBLE;
        stamp.material.clear();
        stamp.amount = amount;
        return stamp;
    }

    // A vegetation over the quads, its emitter node at the point.
    RefPtr<Vegetation> scatter(std::vector<PaintedQuads::Quad> quads, bool coloured, const Vector& at = Vector(),
                               bool floatColours = false)
    {
        // Script, emitter and the emitter's place are all set before addEntity, because the
        // scattering happens during that call. A refused add fails the test but still returns the
        // vegetation.
        RefPtr<Vegetation> vegetation = new Vegetation;
        vegetation->setScript("stampstones.lua");
        quarn::objects::NodeRefPtr emitter = new quarn::objects::Node(new PaintedQuads(std::move(quads), coloured, floatColours));
        emitter->setTranslation(at);
        vegetation->setEmitterNode(emitter.get());
        EXPECT_TRUE(world->addEntity(vegetation.get()));
        return vegetation;
    }

    // The baked copies of the vegetation's n-th stamp group.
    static std::vector<Copy> groupCopies(Vegetation& vegetation, std::size_t n = 0)
    {
        // A stamp that gave no copies has no child here, so n counts only those that did. An n
        // beyond the last gives an empty list, over which a loop checks nothing; a test should
        // check a count as well.
        const auto& groups = vegetation.getNode()->getChildren();
        return n < groups.size() ? copiesOf(groups[n]->getVisual(), 8) : std::vector<Copy>();
    }

    std::vector<Stamp> stamps;
    std::function<void(Vegetation&)> onStamps;
    quarn::assets::providers::DefaultResourceProvider m_resources;
};

TEST_F(VegetationTest, WithoutColoursCopiesSpreadByAreaAtFullSizeAndUnturned)
{
    // Two quads of 8 x 8 and one of 8 x 4: weights 128, 128 and 64, total 320.
    stamps = {pebbles(100)};
    RefPtr<Vegetation> vegetation = scatter({{-8, -8, 0, 0, {}}, {0, -8, 8, 0, {}}, {-8, 0, 0, 4, {}}}, false,
                                            Vector(0, 5, 0));
    ASSERT_EQ(vegetation->getNode()->getParent(), &stage.root());
    EXPECT_EQ(vegetation->getNode()->getShadowMode(), quarn::objects::Node::SHADOW_CASTER);
    ASSERT_EQ(vegetation->getNode()->getChildren().size(), 1u) << "one merged mesh per stamp";
    const std::vector<Copy> copies = groupCopies(*vegetation);
    ASSERT_EQ(copies.size(), 320u) << "100 per 100 units of weight";
    // For independent draws the standard deviation would be about 8.8 copies on each large quad
    // and 7.2 on the small one, so the tolerances below leave a little over three of them.
    int left = 0, right = 0, front = 0;
    for (const Copy& copy : copies) {
        EXPECT_NEAR(copy.centre.y, 5.0f, 1e-4f) << "at the emitter node's place";
        EXPECT_NEAR(copy.size.x, 0.2f, 1e-4f);
        EXPECT_NEAR(copy.size.y, 0.2f, 1e-4f);
        EXPECT_NEAR(copy.size.z, 0.2f, 1e-4f);
        // The quads meet at z = 0 and x = 0, so these signs tell them apart. A copy right on a
        // border is counted on one side, which the tolerances absorb.
        if (copy.centre.z > 0.0f)
            ++front;
        else if (copy.centre.x < 0.0f)
            ++left;
        else
            ++right;
    }
    // Expected 128, 128 and 64.
    EXPECT_NEAR(left, 128, 30);
    EXPECT_NEAR(right, 128, 30);
    EXPECT_NEAR(front, 64, 22);
}

TEST_F(VegetationTest, PaintedColoursSteerWhereAndHowLargeCopiesGrow)
{
    // Second byte: whether copies grow there; third byte: their size. Points
    // may lie on a triangle's edges (the default sampler's first points in a
    // process land all but on a corner), so the quads keep apart: on an edge
    // two quads shared, a copy's place would not tell which quad it grew on.
    stamps = {pebbles(100)};
    // Each quad is 4 x 16, an area of 64. The first and last bytes are 255 throughout, so they
    // cannot account for any difference between the quads.
    RefPtr<Vegetation> vegetation = scatter({{-11, -8, -7, 8, {255, 0, 255, 255}},   // weight 0: none
                                             {-6, -8, -2, 8, {255, 255, 0, 255}},    // size 0: none
                                             {0, -8, 4, 8, {255, 255, 255, 255}},    // full size
                                             {6, -8, 10, 8, {255, 255, 51, 255}}},   // a fifth of it
                                            true);
    const std::vector<Copy> copies = groupCopies(*vegetation);
    // Weight 128 each on the last three quads: 384 drawn, those of size 0 dropped.
    EXPECT_GT(copies.size(), 200u);
    // About a third of the 384 draws should fall on the quad of size 0, which leaves near 256.
    EXPECT_LT(copies.size(), 300u);
    for (const Copy& copy : copies) {
        // Both quads that must stay bare lie below x = 0, so one comparison covers them.
        ASSERT_GE(copy.centre.x, 0.0f) << "no copy where growth or size is 0";
        // x = 5 lies in the gap between the last two quads. On the fourth a copy is 0.2 * 51 / 255
        // = 0.04 wide.
        const float size = copy.centre.x < 5.0f ? 0.2f : 0.2f * 51.0f / 255.0f;
        EXPECT_NEAR(copy.size.x, size, 1e-4f) << copy.centre.x;
    }
}

TEST_F(VegetationTest, ColoursThatAreNoBytesLeaveTheAreaAloneWithAWarning)
{
    // White in floats: read as bytes, its second and third would be 0 and
    // 128, and nothing would grow.
    stamps = {pebbles(100)};
    // The capture has to exist before scatter, since the warning is written while the vegetation
    // enters the world.
    quarn::test::LogCapture log;
    RefPtr<Vegetation> vegetation = scatter({{0, -8, 8, 8, {255, 255, 255, 255}}}, true, Vector(), true);
    EXPECT_TRUE(log.contains("the emitter's colours are no bytes")) << log.text();
    const std::vector<Copy> copies = groupCopies(*vegetation);
    // 8 x 16 is an area of 128 and a weight of 256, so the count is the one a mesh without colours
    // would give.
    ASSERT_EQ(copies.size(), 256u);
    for (const Copy& copy : copies)
        EXPECT_NEAR(copy.size.x, 0.2f, 1e-4f);
}

TEST_F(VegetationTest, SizesVaryWithOneDrawForAllAxesAndTurnAboutTheGivenAxes)
{
    // A copy is scaled by scale + k * variance. With k = -0.6 that is 0.7, 1.7, 0.7: y stays x + 1
    // for any shared k, while a k drawn for each axis would break the relation.
    Stamp varied = pebbles(50);
    varied.scale = Vector(1, 2, 1, 1);
    varied.variance = Vector(0.5f, 0.5f, 0.5f, 1);
    Stamp turned = pebbles(50);
    turned.rotationAxis1 = Vector(0, 1, 0, 1);
    stamps = {varied, turned};
    RefPtr<Vegetation> vegetation = scatter({{-4, -4, 4, 4, {}}}, false);
    vegetation->setScaleFactor(1.0f);
    ASSERT_EQ(vegetation->getNode()->getChildren().size(), 2u);
    bool someSmall = false, someLarge = false;
    for (const Copy& copy : groupCopies(*vegetation, 0)) {
        // x and z scale alike, y = x + 1 with one k for all axes.
        EXPECT_NEAR(copy.size.x, copy.size.z, 1e-4f);
        EXPECT_NEAR(copy.size.y / 0.2f, copy.size.x / 0.2f + 1.0f, 1e-3f);
        // 0.15 and 0.25 stand for scales of 0.75 and 1.25, so the draws have to reach well to both
        // sides of 1.
        someSmall |= copy.size.x < 0.15f;
        someLarge |= copy.size.x > 0.25f;
    }
    EXPECT_TRUE(someSmall && someLarge);
    bool someTurned = false;
    for (const Copy& copy : groupCopies(*vegetation, 1)) {
        EXPECT_NEAR(copy.size.y, 0.2f, 1e-4f) << "turned about y only";
        // A cube turned by an angle a is 0.2 * (|cos a| + |sin a|) wide, up to 0.283 at 45
        // degrees; about 3 degrees are enough to pass 0.21.
        someTurned |= copy.size.x > 0.21f;
    }
    EXPECT_TRUE(someTurned);
}

TEST_F(VegetationTest, AStampThatCannotBeScatteredIsLoggedAndSkippedAlone)
{
    quarn::test::LogCapture log;
    // The stamp that fails stands first, so the copies of the second show that the rest are still
    // scattered.
    Stamp missing = pebbles(100);
    missing.resource = "models.nowhere";
    stamps = {missing, pebbles(10)};
    RefPtr<Vegetation> vegetation = scatter({{0, 0, 8, 8, {}}}, false);
    EXPECT_TRUE(log.contains("Resource 'models.nowhere' not found.")) << log.text();
    ASSERT_EQ(vegetation->getNode()->getChildren().size(), 1u);
    EXPECT_EQ(groupCopies(*vegetation).size(), 12u) << "10 x 128 / 100, truncated";

    // 10 per 100 units over a weight of 5: no copy at all.
    RefPtr<Vegetation> sparse = scatter({{0, 0, 1, 2.5f, {}}}, false);
    // 10 * 5 / 100 is 0.5, truncated to 0, and no empty mesh is hung under the node for it.
    EXPECT_TRUE(sparse->getNode()->getChildren().empty());
    EXPECT_TRUE(log.contains("Given Stamp contains no geometry"));

    // Without an emitter visual nothing is scattered.
    RefPtr<Vegetation> bare = new Vegetation;
    bare->setEmitterNode(quarn::objects::NodeRefPtr(new quarn::objects::Node).get());
    // The add still succeeds: an emitter without a visual costs the copies, not the entity.
    EXPECT_TRUE(world->addEntity(bare.get()));
    EXPECT_TRUE(log.contains("Given Emitter has no Visual"));
    EXPECT_TRUE(bare->getNode()->getChildren().empty());
}

TEST_F(VegetationTest, AStampKeepsTheParentNodeAScriptGaveAndDropped)
{
    stamps = {pebbles(10)};
    // parent goes out of scope when the hook returns, so from then on the stamp's own reference
    // has to keep the node alive.
    onStamps = [](Vegetation& vegetation) {
        quarn::objects::NodeRefPtr parent = new quarn::objects::Node;
        parent->setName("given");
        vegetation.getStamps().front().setNode(parent.get());
    };
    RefPtr<Vegetation> vegetation = scatter({{0, 0, 8, 8, {}}}, false);
    quarn::objects::Node* parent = vegetation->getStamps().front().getNode();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->getName(), "given");
    ASSERT_EQ(parent->getChildren().size(), 1u) << "the merged copies hang there";
    EXPECT_TRUE(vegetation->getNode()->getChildren().empty());
    // A copy of the vegetation shares the stamps' parents.
    RefPtr<Vegetation> copy = static_cast<Vegetation*>(vegetation->clone());
    EXPECT_EQ(copy->getStamps().front().getNode(), parent);
}

TEST(VegetationCountTest, CopiesAreTruncatedAndCapped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        // The expected count is amount * factor * weight / 100 without its fraction: 10 * 2.5 *
        // 1000 / 100 = 250, and 199.9 becomes 199. A negative amount and a factor that is no
        // number give 0.
        std::int32_t amount;
        float factor, weight;
        std::int64_t copies;
    } cases[] = {
        {10, 1.0f, 5.0f, 0},         {10, 1.0f, 1000.0f, 100},  {10, 2.5f, 1000.0f, 250},
        {10, 1.0f, 1999.0f, 199},    {-5, 1.0f, 1000.0f, 0},    {10, nan, 1000.0f, 0},
        {10, 1e30f, 1e30f, Vegetation::MAX_COPIES},            {100000, 1.0f, 1e6f, Vegetation::MAX_COPIES},
    };
    // 1e30 * 1e30 is beyond both a float and a 64-bit integer, so the cap has to act before the
    // conversion to an integer, whose result would be undefined.
    for (const auto& c : cases)
        EXPECT_EQ(Vegetation::copyCount(c.amount, c.factor, c.weight), c.copies)
            << c.amount << " " << c.factor << " " << c.weight;
}

TEST_F(VegetationTest, TheManyCopiesWarningCountsTheTruncatedCopies)
{
    quarn::objects::NodeRefPtr chip =
        new quarn::objects::Node(RefPtr<quarn::bullet::test::MeshVisual>(new quarn::bullet::test::MeshVisual(
                                     {0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f}, {0, 1, 2})).get());
    m_resources.addResource("models.chip", RefPtr<NodeResource>(new NodeResource(chip.get())).get());
    Stamp few = pebbles(1);
    few.resource = "models.chip";
    stamps = {few};
    // A weight of 51200: 3000.5 copies are 3000, 3001.5 are more.
    for (const auto& [factor, warned] : {std::pair{6001.0f / 1024.0f, false}, std::pair{6003.0f / 1024.0f, true}}) {
        // 51200 / 100 * 6001 / 1024 is 3000.5, which a float holds exactly because the divisor is
        // a power of two. The fraction must go before the count is compared, or this round would
        // warn too.
        SCOPED_TRACE(factor);
        // The capture names a new variable because a structured binding cannot be captured
        // directly before C++20.
        onStamps = [factor = factor](Vegetation& vegetation) { vegetation.setAmountFactor(factor); };
        // A new capture for each round keeps the text of one round out of the checks of the other.
        quarn::test::LogCapture log;
        scatter({{-80, -80, 80, 80, {}}}, false);
        EXPECT_EQ(log.contains("Creating more than"), warned) << log.text();
        if (warned) {
            EXPECT_TRUE(log.contains("Creating more than 3001 Elements")) << log.text();
        }
        // The pointer scatter returned is dropped at once, but the world still holds the
        // vegetation, so it is taken out here and the next round starts from an empty world.
        world->removeAllEntities();
    }
}

TEST_F(VegetationTest, ARunawayStampIsCappedWithAWarning)
{
    // A single triangle as the model keeps the capped mesh small.
    quarn::objects::NodeRefPtr chip =
        new quarn::objects::Node(RefPtr<quarn::bullet::test::MeshVisual>(new quarn::bullet::test::MeshVisual(
                                     {0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f}, {0, 1, 2})).get());
    m_resources.addResource("models.chip", RefPtr<NodeResource>(new NodeResource(chip.get())).get());
    Stamp runaway = pebbles(1000);
    runaway.resource = "models.chip";
    stamps = {runaway};
    quarn::test::LogCapture log;
    // 1000 per 100 units over a weight of 51200.
    RefPtr<Vegetation> vegetation = scatter({{-80, -80, 80, 80, {}}}, false);
    // The warning names the count that was asked for, 1000 * 51200 / 100, and not the capped one.
    EXPECT_TRUE(log.contains("Creating more than 512000 Elements")) << log.text();
    EXPECT_TRUE(log.contains("capped at 50000")) << log.text();
    ASSERT_EQ(vegetation->getNode()->getChildren().size(), 1u);
    // Three vertices for each of 50000 copies make 150000, which shows that the mesh itself was
    // capped and not just the message.
    EXPECT_EQ(vegetation->getNode()->getChildren().front()->getVisual()->getVertexBuffer()->getVertexCount(),
              3u * std::uint32_t(Vegetation::MAX_COPIES));
}

} // namespace
} // namespace quarn::pebblewick::test
