/*
 * Carries a crystal through its time in a level: entering and leaving the world, being held still,
 * getting the material for its cut faces, switching as part of a group and being crushed. The
 * contact handlers exist between addToWorld and removeFromWorld, while the impact particles are
 * created by the first knock that needs them. In each step update first enforces the hold, then
 * lets the crush handler remember the crystal's state, then shows or hides the particle nodes, and
 * last runs the update of Statical.
 */
#include "apps/pebblewick/model/crystal.h"

#include <cmath>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "apps/pebblewick/model/cutbox.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/controller.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

// The world model of the entity, else that of the current level.
WorldModel* worldOf(const Entity& entity)
{
    if (entity.getWorldModel())
        return entity.getWorldModel();
    LevelServices* level = LevelServices::current();
    return level ? level->getWorldModel() : nullptr;
}

Vector withW1(const Vector& v) { return Vector(v.x, v.y, v.z, 1.0f); }

} // namespace

Crystal::Crystal() = default;

// Members are listed by hand, so a new one starts at its default in a clone until it is added
// here. Particle systems and the sliding sound are left out as well, so a clone makes its own.
Crystal::Crystal(const Crystal& other)
    : Statical(other),
      m_importance(other.m_importance),
      m_cutCount(other.m_cutCount),
      m_crystalId(other.m_crystalId),
      m_internalCutBoxId(other.m_internalCutBoxId),
      m_cutBoxId(other.m_cutBoxId),
      m_performatable(other.m_performatable),
      m_cuttingEdgeTexture(other.m_cuttingEdgeTexture),
      m_cutMaterial(other.m_cutMaterial)
{
}

Crystal::~Crystal()
{
    stopSlideSound();
    m_dustHandler = nullptr;
    m_crushHandler = nullptr;
    m_dustParticles = nullptr;
    m_impactEmitter = nullptr;
    m_dustParticleNode = nullptr;
    m_stoneParticles = nullptr;
    m_stoneParticleNode = nullptr;
    m_cutMaterial = nullptr;
}

// ---- the world ----

void Crystal::addToWorld(LevelServices* stage)
{
    Statical::addToWorld(stage);
    // The handlers keep a plain pointer to the crystal, which takes no reference, so owner and
    // handler do not keep each other alive. They must not be used after the crystal is gone.
    m_dustHandler = new CrystalDustContactHandler(this);
    m_crushHandler = new CrystalCrushContactHandler(this);
    addContactHandler(m_dustHandler.get());
    // The setting is read once, on entering the world. The crush handler exists either way, and
    // update feeds it even when it is not registered.
    if (kernel::Settings::registryMutable().getBoolValue("game.performator.active"))
        addContactHandler(m_crushHandler.get());
}

void Crystal::removeFromWorld(LevelServices* stage)
{
    stopSlideSound();
    // Must come before the node members are cleared, because it reaches the nodes through them.
    detachParticleNodes();
    m_dustHandler = nullptr;
    m_crushHandler = nullptr;
    m_dustParticleNode = nullptr;
    m_stoneParticleNode = nullptr;
    // With this null, the next impact that raises dust or chips builds the systems anew, sized by
    // the node of that time.
    m_dustParticles = nullptr;
    m_stoneParticles = nullptr;
    m_impactEmitter = nullptr;
    Statical::removeFromWorld(stage);
}

void Crystal::enable()
{
    Statical::enable();
    // Hangs the nodes in even when they have no particles; for a dynamic crystal with a body the
    // next update takes empty ones out again.
    showParticleNodes();
}

void Crystal::disable()
{
    stopSlideSound();
    Statical::disable();
    // Needed here because update returns at once for a disabled crystal and would leave the nodes
    // in the scene.
    detachParticleNodes();
}

void Crystal::stopSlideSound()
{
    if (m_slideSound)
        m_slideSound->stop();
    // Null tells slide that it may start a new sound.
    m_slideSound = nullptr;
}

void Crystal::detachParticleNodes()
{
    // The two members still hold their references after removeChild, so a detached node can be
    // hung in again later.
    for (quarn::objects::Node* node : {m_dustParticleNode.get(), m_stoneParticleNode.get()})
        if (node && node->getParent())
            node->getParent()->removeChild(node);
}

void Crystal::showParticleNodes()
{
    LevelServices* level = LevelServices::current();
    quarn::objects::Node* scene = level ? level->getParticleScene() : nullptr;
    if (!scene)
        return;
    for (quarn::objects::Node* node : {m_dustParticleNode.get(), m_stoneParticleNode.get()})
        if (node && node->getParent() != scene) {
            // Leaves the old parent first, so that the node never hangs under two.
            if (node->getParent())
                node->getParent()->removeChild(node);
            scene->addChild(node);
        }
}

void Crystal::update(double time, double step)
{
    quarn::physics::Body* body = getBody();
    if (!isEnabled() || !body)
        return;
    // Written again in each update, since the physics step may have moved the body in between. The
    // velocities to give back later stay in the stored members and are not touched here.
    if (m_frozen) {
        body->setPosition(m_storedPosition);
        body->setOrientation(m_storedRotation);
        body->setLinearVelocity(Vector(0.0f, 0.0f, 0.0f, 1.0f));
        body->setAngularVelocity(Vector(0.0f, 0.0f, 0.0f, 1.0f));
    }
    if (getBodyBehavior() == BO_DYNAMIC) {
        // Comes after the hold, so a held crystal remembers the pose it was put back to.
        if (m_crushHandler)
            m_crushHandler->remember();
        // The impact particles are drawn only while they have particles.
        LevelServices* level = LevelServices::current();
        quarn::objects::Node* scene = level ? level->getParticleScene() : nullptr;
        const std::pair<quarn::physics::particlesystem::ParticleSystem*, quarn::objects::Node*> effects[] = {
            {m_dustParticles.get(), m_dustParticleNode.get()}, {m_stoneParticles.get(), m_stoneParticleNode.get()}};
        for (const auto& [system, node] : effects) {
            if (!system || !node)
                continue;
            if (!system->getParticles().empty()) {
                if (scene && !node->getParent())
                    scene->addChild(node);
            } else if (node->getParent()) {
                node->getParent()->removeChild(node);
            }
        }
    }
    Statical::update(time, step);
}

void Crystal::buildShape(quarn::physics::Body& body)
{
    // Names Entity rather than Statical, so a buildShape in the direct base would not run for
    // crystals. The hull below is made from the node's visual, so the node must exist by now.
    Entity::buildShape(body);
    if (getBodyBehavior() != BO_DYNAMIC && getCantCutText().empty() && !getColliderProxy() &&
        getCollider() != CO_TRIMESH)
        body.createConvexHullShape(getNode()->getVisual());
}

// ---- the hold ----

void Crystal::freezeMotion()
{
    // Pair each call with restoreMotion: during the hold update sets the body's velocities to
    // zero, and a second freeze would store those zeros as the motion to restore.
    m_frozen = true;
    quarn::objects::Node* node = getNode();
    if (node) {
        // The pose comes from the node, not from the body; the body is then moved to it, so that
        // both agree during the hold.
        m_storedPosition = withW1(node->matrixAbsolute().translationVector());
        m_storedRotation = node->rotationAbsolute();
    }
    if (quarn::physics::Body* body = getBody()) {
        m_storedLinearVelocity = body->linearVelocity();
        m_storedAngularVelocity = body->angularVelocity();
        body->setPosition(m_storedPosition);
        body->setOrientation(m_storedRotation);
    }
    setControllersEnabled(false);
}

void Crystal::restoreMotion()
{
    m_frozen = false;
    quarn::physics::Body* body = getBody();
    // Outside a world, or without a body, the hold just ends and the stored motion is not given
    // back.
    if (body && getWorldModel()) {
        body->setLinearVelocity(m_storedLinearVelocity);
        body->setAngularVelocity(m_storedAngularVelocity);
        body->setPosition(m_storedPosition);
        body->setOrientation(m_storedRotation);
    }
    setControllersEnabled(true);
}

void Crystal::setControllersEnabled(bool enabled)
{
    // Covers the controllers of the entity and those of its own node; child nodes are not visited.
    for (quarn::core::Controller* controller : getControllers())
        controller->setEnabled(enabled);
    if (quarn::objects::Node* node = getNode())
        for (quarn::core::Controller* controller : node->getControllers())
            controller->setEnabled(enabled);
}

// ---- the cut faces ----

quarn::graphics::MaterialRefPtr Crystal::getCutMaterial()
{
    if (m_cutMaterial)
        return m_cutMaterial;
    auto& resources = quarn::assets::ResourceManager::instance();
    quarn::core::RefPtr<quarn::graphics::CompositeMaterial> material;
    // Works on a clone, because the shader added below would otherwise change the shared hatch
    // resource for all its users.
    if (auto* hatch = resources.getResourceAs<materials::DefaultMaterial>("materials.hatch"))
        material = static_cast<quarn::graphics::CompositeMaterial*>(hatch->clone());
    else
        material = new materials::DefaultMaterial;
    quarn::core::RefPtr<quarn::graphics::Shader> shader = new quarn::graphics::Shader;
    quarn::graphics::TextureRefPtr texture;
    // The same string serves first as a resource key and, when nothing is found under it, as a
    // file name.
    if (resources.getResource(m_cuttingEdgeTexture)) {
        texture = resources.getResourceAs<quarn::graphics::Texture>(m_cuttingEdgeTexture);
    } else {
        QUARN_LOG(LOG_INFO) << "Resource '" << m_cuttingEdgeTexture
                            << "' not found in preloader. Try to load texture direct." << std::endl;
        texture = quarn::graphics::Texture::loadFromFileWithFlags(m_cuttingEdgeTexture, 0);
    }
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    if (textures)
        textures->setTexture(0, texture);
    material->addMaterial(quarn::graphics::MaterialRefPtr(shader.get()));
    // Cached only once complete: if the loader throws, the member stays null and the next call
    // tries again.
    m_cutMaterial = material.get();
    return m_cutMaterial;
}

void Crystal::setCuttingEdgeTexture(const std::string& key)
{
    m_cuttingEdgeTexture = key;
    // Drops only this crystal's reference; clones that share the old material keep it.
    m_cutMaterial = nullptr;
}

// ---- links ----

CutBox* Crystal::getCutBox() const
{
    // Looks only in the crystal's own world, without falling back to the current level, so the
    // result is null while the crystal is in none.
    WorldModel* world = getWorldModel();
    return world ? Entity::entityCast<CutBox>(world->getEntityById(m_internalCutBoxId)) : nullptr;
}

// Keeps the id and not a pointer, so the link does not keep the box alive. The box must have its
// final id by now; null stores 0, the default.
void Crystal::setCutBox(const CutBox* cutBox) { m_internalCutBoxId = cutBox ? cutBox->getId() : 0; }

void Crystal::createDeleteEffect()
{
    WorldModel* world = worldOf(*this);
    if (world)
        world->getPerformator().destroyCrystal(this);
}

// ---- groups ----

std::vector<Crystal*> Crystal::collectGroup(std::int32_t groupId)
{
    // The result is a separate list, so activateGroup can remove and add entities while it walks
    // through it. The pointers in it hold no references.
    std::vector<Crystal*> group;
    LevelServices* level = LevelServices::current();
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    if (!world)
        return group;
    for (Entity* entity : world->getEntitiesOfType(IDENTIFIER))
        if (entity->getGroupId() == groupId)
            group.push_back(static_cast<Crystal*>(entity));
    return group;
}

void Crystal::activateGroup(std::int32_t groupId)
{
    for (Crystal* crystal : collectGroup(groupId)) {
        // Removal may drop the last other reference; this one keeps the crystal alive until it is
        // added again.
        const CrystalRefPtr held(crystal);
        WorldModel* world = crystal->getWorldModel();
        if (!world)
            continue;
        // The behaviours change while the crystal is out of the world, because buildShape, for
        // one, picks the collision shape by the body behaviour.
        world->removeEntity(crystal);
        crystal->setBodyBehavior(BO_DYNAMIC);
        crystal->setUpdateBehaviour(UB_UPDATE);
        crystal->setActivationBehaviour(AB_AUTOMATIC);
        world->addEntity(crystal);
    }
}

void Crystal::setHiddenToGroup(std::int32_t groupId, bool hidden)
{
    for (Crystal* crystal : collectGroup(groupId))
        crystal->setHidden(hidden);
}

// ---- the crush rule ----

namespace {

// The velocity of a body at a world point from its orientation's inverse,
// its position and its velocities.
Vector velocityAt(const Vector& point, const Quaternion& inverse, const Vector& position, const Vector& linear,
                  const Vector& angular)
{
    // Example with no rotation: an offset of (1, 0, 0) and an angular velocity of (0, 0, 2) give a
    // spin of (0, 2, 0), which is added to the linear velocity.
    const Vector r = inverse.rotate(Vector(point.x - position.x, point.y - position.y, point.z - position.z, 1.0f));
    const Vector spin = Vector(angular.x, angular.y, angular.z).cross(Vector(r.x, r.y, r.z));
    return Vector(linear.x + spin.x, linear.y + spin.y, linear.z + spin.z);
}

constexpr float HALF_PI = 1.5707964f;

} // namespace

void Crystal::CrystalCrushContactHandler::handleContact(Entity* other, const ContactList& contacts)
{
    WorldModel* world = m_crystal->getWorldModel();
    if (!world)
        return;
    Performator& performator = world->getPerformator();
    if (!performator.isActive())
        return;
    if (!other || other->identifier() != Crystal::IDENTIFIER || !other->getBody() ||
        other->getBodyBehavior() != BO_DYNAMIC)
        return;
    // A crystal of mass 100 under one of 1000 has the ratio 0.1; the smaller the ratio, the
    // heavier the other one is in comparison. Another body of zero mass gives infinity for a
    // crystal that has mass, and so crushes nothing.
    const float ratio = m_crystal->getMass() / other->getMass();
    // Written so that a ratio of two zero masses (not a number) crushes nothing.
    if (!(ratio <= performator.getCrushMassRatio()))
        return;
    // Uses the state before this step, as the current velocities may already be changed by the
    // knock.
    const kernel::BodyState& previous = other->getPreviousBodyState();
    const Vector up(0.0f, 1.0f, 0.0f);
    for (const auto& contact : contacts) {
        const Vector normal(contact.normal[0], contact.normal[1], contact.normal[2]);
        // Counts only normals that lean upwards: (0, 1, 0) has the angle 0 and passes, while a
        // sideways (1, 0, 0) is skipped.
        if (!(normal.angle(up) < HALF_PI))
            continue;
        const Vector point(contact.point[0], contact.point[1], contact.point[2]);
        const Vector theirs = velocityAt(point, previous.inverseOrientation, previous.position,
                                         previous.linearVelocity, previous.angularVelocity);
        const Vector mine = velocityAt(point, m_inverseRotation, m_position, m_linearVelocity, m_angularVelocity);
        // The relative speed decides, not the speed of the falling one: mine at rest and theirs at
        // (0, -8, 0) give 8, but two crystals falling together give 0.
        const float speed = Vector(mine.x - theirs.x, mine.y - theirs.y, mine.z - theirs.z).length();
        if (speed > performator.getCrushVelocity()) {
            QUARN_LOG(LOG_DEBUG) << " Remove entity! mass1: " << m_crystal->getMass()
                                 << " / mass2: " << other->getMass() << " / ratio: " << ratio
                                 << " / velocity: " << speed << std::endl;
            // The crystal may leave its world here and release this handler, so nothing of it is
            // touched afterwards.
            performator.destroyCrystal(m_crystal);
            return;
        }
    }
}

// Called for dynamic crystals only. One that is not dynamic since it entered the world keeps the
// initial zero velocities, for which velocityAt gives 0 at whatever position, as fits a crystal at
// rest.
void Crystal::CrystalCrushContactHandler::remember()
{
    quarn::physics::Body* body = m_crystal->getBody();
    if (!m_crystal->getWorldModel() || !body)
        return;
    m_inverseRotation = body->orientation().inverse();
    m_position = body->position();
    const kernel::BodyState& previous = m_crystal->getPreviousBodyState();
    m_linearVelocity = previous.linearVelocity;
    m_angularVelocity = previous.angularVelocity;
}

} // namespace quarn::pebblewick
