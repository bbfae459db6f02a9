/*
 * Makes a physical stone on request. createStone draws a size and a place, scales a copy of the
 * model's mesh, derives the mass from volume and density, and hands the finished crystal to the
 * box's world last. The checks on scale, model and mass come before that, so a refused stone
 * leaves nothing in the world. The random numbers are drawn before the checks, so a refused stone
 * uses up as many as a made one.
 */
#include "apps/pebblewick/model/stonebox.h"

#include <cmath>

#include "apps/pebblewick/helpers/findvisual.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/hatchscale.h"
#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/model/nodevolume.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/mesh.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

StoneBox::StoneBox() : Entity(AB_NEVER, RB_KEEP, BO_NONE)
{
    setUpdateBehaviour(UB_NOUPDATES);
    // Until setAabox is called the box has no extent, so every stone appears exactly at the
    // position.
    m_aabox.minimum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
    m_aabox.maximum = Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

namespace {

// Scales the vertices of a copy, so that the loaded model keeps its size for the next stone. The
// source is brought up to date first, or the copy could take stale geometry.
quarn::core::RefPtr<quarn::objects::Mesh> scaledCopy(quarn::objects::Visual& source, float scale)
{
    source.updateMeshIfDirty();
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    quarn::objects::Mesh::copyGeometryFrom(source, *mesh);
    mesh->setMaterial(source.getMaterial());
    if (quarn::graphics::VertexBuffer* vertices = mesh->getVertexBuffer()) {
        quarn::graphics::filters::XFormVertexFilter filter(quarn::math::Matrix::scaleMatrix(scale, scale, scale));
        filter.filter(*vertices, *vertices);
    }
    return mesh;
}

} // namespace

Crystal* StoneBox::createStone()
{
    quarn::math::Random& random = stoneBoxRandom();
    const float r = float(random.next());
    // With limits 0.5 and 1.5 a draw of 0.25 gives 0.75. When the maximum is below the minimum the
    // limits are ignored and the draw itself is the scale.
    const float scale = m_maxScale >= m_minScale ? m_minScale + (m_maxScale - m_minScale) * r : r;
    // Drawn one after another, because the order of evaluation inside the constructor call below
    // would be unspecified.
    const float r1 = float(random.next()), r2 = float(random.next()), r3 = float(random.next());
    const Vector& lo = m_aabox.minimum;
    const Vector& hi = m_aabox.maximum;
    // For position 10 and a box from -2 to 2, a draw of 0.75 gives 10 - 2 + 3 = 11.
    const Vector at(m_position.x + lo.x + r1 * (hi.x - lo.x), m_position.y + lo.y + r2 * (hi.y - lo.y),
                    m_position.z + lo.z + r3 * (hi.z - lo.z), 1.0f);
    // A stone of no size would give Bullet a shape and mass of nothing.
    if (!(scale > 0.0f)) {
        QUARN_LOG(LOG_WARNING) << "StoneBox '" << getName() << "': scale " << scale << " makes no stone" << std::endl;
        return nullptr;
    }
    auto* model = quarn::assets::ResourceManager::instance().getResourceAs<quarn::objects::Node>(m_resourceId);
    quarn::objects::Visual* source = model ? findVisual(model) : nullptr;
    if (!source) {
        QUARN_LOG(LOG_WARNING) << "StoneBox '" << getName() << "': resource '" << m_resourceId
                               << "' has no visual, no stone made" << std::endl;
        return nullptr;
    }
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = scaledCopy(*source, scale);
    quarn::objects::NodeRefPtr node = new quarn::objects::Node(mesh.get());
    node->setShadowMode(quarn::objects::Node::SHADOW_CASTER);
    applyHatchScale(*node);

    const float density = kernel::Settings::registryMutable().getFloatValue("physics.crystalDensity");
    // Measured on the scaled copy, so twice the scale gives eight times the mass.
    const float mass = maya::nodeVolume(node.get()) * density;
    // The negated comparison also catches NaN, which a plain test for zero or less would let
    // through; infinity needs its own test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        QUARN_LOG(LOG_WARNING) << "StoneBox '" << getName() << "': mass " << mass
                               << " (physics.crystalDensity " << density << "), no stone made" << std::endl;
        return nullptr;
    }
    CrystalRefPtr stone = new Crystal;
    stone->setNode(node.get());
    stone->setBodyBehavior(BO_DYNAMIC);
    stone->setResetBehavior(RB_RESET);
    stone->setActivationBehaviour(AB_NEVER);
    stone->setUpdateBehaviour(UB_UPDATE);
    stone->setPerformatable(m_performatable);
    node->setTranslation(at);

    quarn::physics::PhysicsSurfaceRefPtr surface = new quarn::physics::PhysicsSurface;
    surface->setFriction(1.0f);
    surface->setBounciness(0.0f);
    surface->setThirdValue(1.0f);
    surface->setLinearDamping(0.2f);
    surface->setAngularDamping(0.2f);
    stone->setPhysicsSurface(surface.get());
    stone->setMass(mass);

    WorldModel* world = getWorldModel();
    // If the world refuses the stone, the local references are dropped on return.
    if (!world || !world->addEntity(stone.get()))
        return nullptr;
    // The world holds it now.
    return stone.get();
}

} // namespace quarn::pebblewick
