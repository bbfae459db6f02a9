/*
 * Scatters copies of stamp models over an emitter surface when the vegetation enters the world.
 * addToWorld calls the stage script, builds one emitter for the surface and has scatter bake the
 * copies of each stamp into a single mesh. VegetationTriangleEmitterImpl steers this by vertex
 * colours: one byte weighs the triangles, another sets the size of the copies. It remembers the
 * size of the last sampled point only, so scatter reads it right after each emit.
 */
#include "apps/pebblewick/model/vegetation.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/helpers/findvisual.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/quaternion.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visual.h"
#include "quarn/physics/particlesystem/triangleemitter.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/meshbaker.h"

namespace quarn::pebblewick {

using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::math::Quaternion;
using quarn::math::Vector;
using quarn::physics::particlesystem::TriangleEmitter;

// Weighs the emitter's triangles by area and by the second byte of their
// corners' colours (where copies may grow), and sizes a sampled point by the
// third byte (how large they grow). A mesh without byte colours is uniform.
class VegetationTriangleEmitterImpl : public quarn::physics::particlesystem::DefaultTriangleEmitterImpl
{
public:
    // The colours are read here, so they are ready before an emitter asks for the first weight.
    explicit VegetationTriangleEmitterImpl(quarn::objects::Visual& visual) { readColours(visual); }

    float triangleWeight(const Points& vertices, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) override
    {
        const float area = DefaultTriangleEmitterImpl::triangleWeight(vertices, i0, i1, i2);
        if (!hasColours(i0, i1, i2))
            return area;
        // An area of 4 with growth bytes 255, 255 and 0 weighs 4 * 2/3, about 2.67. Three zero
        // bytes give no weight, and the triangle adds nothing to the number of copies.
        return area * mean(m_growth, i0, i1, i2);
    }

    Vector samplePoint(const Points& vertices, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) override
    {
        const Vector point = DefaultTriangleEmitterImpl::samplePoint(vertices, i0, i1, i2);
        // The mean of the three corners, not a value interpolated at the point, so all points of
        // one triangle share one size.
        m_sizeFactor = hasColours(i0, i1, i2) ? mean(m_size, i0, i1, i2) : 1.0f;
        return point;
    }

    // The size factor of the point sampled last.
    float sizeFactor() const { return m_sizeFactor; }

private:
    bool hasColours(std::uint32_t i0, std::uint32_t i1, std::uint32_t i2) const
    {
        // Both byte lists have the same length, so one check covers them. They stay empty when no
        // colours were read, which makes every triangle uniform.
        const std::size_t n = m_growth.size();
        return i0 < n && i1 < n && i2 < n;
    }

    static float mean(const std::vector<std::uint8_t>& bytes, std::uint32_t i0, std::uint32_t i1, std::uint32_t i2)
    {
        // Scales the mean to the range 0 to 1: bytes 255, 128 and 0 give about 0.5.
        return (float(bytes[i0]) + float(bytes[i1]) + float(bytes[i2])) / 3.0f / 255.0f;
    }

    void readColours(quarn::objects::Visual& visual)
    {
        quarn::graphics::VertexBuffer* buffer = visual.getVertexBuffer();
        if (!buffer)
            return;
        const VertexFormat& format = buffer->getFormat();
        const VertexAttribute* colour = format.findAttribute(VertexAttribute::COLOR.getIdentifier());
        if (!format.hasFlag(VertexFormat::VF_COLOR) || !colour)
            return;
        // At least three components are needed, because the loop below reads the bytes at 1 and 2.
        if (colour->getType() != VertexAttribute::TYPE_UNSIGNED_BYTE || colour->getSize() < 3) {
            QUARN_LOG(LOG_WARNING) << "Vegetation: the emitter's colours are no bytes; it scatters by area alone"
                                   << std::endl;
            return;
        }
        const std::uint32_t count = buffer->getVertexCount();
        const std::uint32_t stride = format.getStride();
        const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_COLOR);
        m_growth.resize(count);
        m_size.resize(count);
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
        const std::uint8_t* data = lock.as<std::uint8_t>();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Stride and offset count bytes: with stride 32 and offset 24, vertex 2 has its colour
            // at 88. The index is widened first so that the product cannot overflow 32 bits.
            const std::uint8_t* bytes = data + std::size_t(i) * stride + offset;
            m_growth[i] = bytes[1];
            m_size[i] = bytes[2];
        }
    }

    std::vector<std::uint8_t> m_growth;
    std::vector<std::uint8_t> m_size;
    float m_sizeFactor = 1.0f;
};

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float PI = 3.14159265359f;

bool isAxis(const Vector& axis) { return axis.x != 0.0f || axis.y != 0.0f || axis.z != 0.0f; }

// A turn about the axis by a random angle in [-pi, pi]; identity without one.
Quaternion randomTurn(const Vector& axis)
{
    // Without an axis no random number is drawn either, so giving a stamp an axis shifts the draws
    // of everything scattered after it.
    if (!isAxis(axis))
        return Quaternion();
    const float r = float(vegetationRandom().next());
    // A draw of 0.75 gives 1.5 pi - pi, a quarter turn.
    return Quaternion(axis, r * TWO_PI - PI);
}

} // namespace

Vegetation::Vegetation() : Entity(AB_AUTOMATIC, RB_KEEP, BO_NONE) {}

Vegetation::Vegetation(const Vegetation& other)
    : Entity(other),
      m_stamps(other.m_stamps),
      m_emitterNode(other.m_emitterNode),
      m_script(other.m_script),
      m_scaleFactor(other.m_scaleFactor),
      m_amountFactor(other.m_amountFactor)
{
}

std::int64_t Vegetation::wantedCount(std::int32_t amount, float amountFactor, float totalWeight)
{
    // The amount is the number of copies per hundred units of weight: 50 at factor 1 on a weight
    // of 200 gives 100.
    const double n = double(amount) * (double(amountFactor) * double(totalWeight) * 0.01);
    // Negative results, NaN and anything below one copy become zero; larger results lose their
    // fraction.
    if (!(n >= 1.0))
        return 0;
    // Just below the largest 64-bit integer. Converting a larger double would be undefined
    // behaviour.
    constexpr double LARGEST = 9.2e18;
    return n >= LARGEST ? std::int64_t(LARGEST) : std::int64_t(n);
}

std::int64_t Vegetation::copyCount(std::int32_t amount, float amountFactor, float totalWeight)
{
    return std::min(wantedCount(amount, amountFactor, totalWeight), MAX_COPIES);
}

void Vegetation::addToWorld(LevelServices* stage)
{
    quarn::objects::NodeRefPtr own(new quarn::objects::Node);
    own->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    setNode(own.get());
    // Without a stage the node is still made and set, but hangs under no parent.
    if (quarn::objects::Node* root = stage ? stage->getSceneRoot() : nullptr)
        root->addChild(own.get());

    // Called before the emitter node and the stamps are read below, so that what the script sets
    // on this vegetation takes effect.
    if (stage) {
        const quarn::reflect::Value self(this);
        stage->callStageFunction(m_script, "createStamps", &self, 1);
    }

    // Without a surface nothing is scattered, but the vegetation keeps its empty node.
    quarn::objects::Visual* surface = findVisual(m_emitterNode.get());
    if (!surface) {
        QUARN_LOG(LOG_ERROR) << "Given Emitter has no Visual" << std::endl;
        return;
    }
    surface->updateMeshIfDirty();
    quarn::core::RefPtr<VegetationTriangleEmitterImpl> impl(new VegetationTriangleEmitterImpl(*surface));
    quarn::core::RefPtr<TriangleEmitter> emitter(new TriangleEmitter(surface, impl.get()));
    emitter->setPosition(m_emitterNode->translationAbsolute());
    emitter->setRotation(m_emitterNode->rotationAbsolute());
    // The area sums run on from triangle to triangle, so the last one is the total: weights 2, 3
    // and 5 give sums 2, 5 and 10. An empty list has no last element to ask.
    const float weight = emitter->getTriangles().empty() ? 0.0f : emitter->getTriangles().back().areaSum;

    auto& resources = quarn::assets::ResourceManager::instance();
    // A stamp that fails is logged and passed over; the others are still scattered.
    for (const Stamp& stamp : m_stamps) {
        quarn::objects::NodeRefPtr group(new quarn::objects::Node);
        auto* model = resources.getResourceAs<quarn::objects::Node>(stamp.resource);
        if (!model) {
            QUARN_LOG(LOG_INFO) << "Resource '" << stamp.resource << "' not found." << std::endl;
            continue;
        }
        materials::DefaultMaterial* material =
            stamp.material.empty() ? nullptr : resources.getResourceAs<materials::DefaultMaterial>(stamp.material);
        quarn::objects::Visual* visual = findVisual(model);
        if (!visual) {
            QUARN_LOG(LOG_ERROR) << "Given Stamp contains no Visual" << std::endl;
        } else {
            // The uncapped number is kept for the warnings; only the capped one reaches scatter.
            const std::int64_t wanted = wantedCount(stamp.amount, m_amountFactor, weight);
            if (wanted > WARN_COPIES)
                QUARN_LOG(LOG_WARNING) << "Creating more than " << wanted << " Elements" << std::endl;
            const std::int64_t count = std::min(wanted, MAX_COPIES);
            if (wanted > MAX_COPIES)
                QUARN_LOG(LOG_WARNING) << "Stamp '" << stamp.resource << "': copies capped at " << count
                                       << std::endl;
            scatter(stamp, *visual, *group, *emitter, *impl, count);
            // scatter sets a visual only if it placed at least one copy, so a count of zero ends
            // in the error below as well.
            if (group->getVisual()) {
                // A stamp may name its own parent; otherwise its copies hang under the
                // vegetation's node.
                quarn::objects::Node* parent = stamp.node ? stamp.node.get() : getNode();
                parent->addChild(group.get());
            } else {
                QUARN_LOG(LOG_ERROR) << "Given Stamp contains no geometry" << std::endl;
            }
        }
        // Applied after scatter, since the group has no mesh before that. Without a material the
        // group is left as it was baked.
        if (material)
            materials::applyMaterial(*material, *group, true);
    }
}

void Vegetation::scatter(const Stamp& stamp, quarn::objects::Visual& visual, quarn::objects::Node& group,
                         TriangleEmitter& emitter, VegetationTriangleEmitterImpl& impl, std::int64_t count)
{
    quarn::visuals::MeshBaker baker;
    bool collected = false;
    // One placement node for all copies: the baker takes its matrix.
    quarn::objects::NodeRefPtr place(new quarn::objects::Node);
    for (std::int64_t i = 0; i < count; ++i) {
        Vector point;
        emitter.emit(point);
        const float u = impl.sizeFactor();
        // Copies of almost no size are left out but still use up their turn, so fewer than count
        // may appear.
        if (u < 0.00001f)
            continue;
        place->setTranslation(point);
        // One draw from -1 to 1 serves all three axes. With scale 1, variance 0.2, a draw of 0.5,
        // scale factor 2 and size 0.5, an axis gets (1 + 0.1) * 1 = 1.1.
        const float k = float(2.0 * vegetationRandom().next() - 1.0);
        const float f = m_scaleFactor * u;
        place->setScaleXYZ((stamp.scale.x + stamp.variance.x * k) * f, (stamp.scale.y + stamp.variance.y * k) * f,
                           (stamp.scale.z + stamp.variance.z * k) * f);
        // Two statements rather than one expression, which fixes the order of the random draws.
        const Quaternion first = randomTurn(stamp.rotationAxis0);
        const Quaternion second = randomTurn(stamp.rotationAxis1);
        place->setRotation(second * first);
        // The placement node has no parent, so its absolute matrix is just the placement set
        // above.
        baker.addVisual(place->matrixAbsolute(), visual);
        collected = true;
    }
    // Leaving the group without a visual tells addToWorld that there is nothing to attach.
    if (!collected)
        return;
    quarn::core::RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
    baker.bake(*mesh, false, false);
    group.setVisual(mesh.get());
}

} // namespace quarn::pebblewick
