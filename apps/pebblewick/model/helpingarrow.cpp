/*
 * Keeps a bouncing model above another entity, which it knows only by id and looks up in the world
 * model at each use. addToWorld makes the node and registers the arrow as a listener, so the
 * target and the world must be set before it; update then moves the node each frame. The arrow
 * takes itself out in two ways, when its condition's check returns true or when its target is
 * removed, and both go through the world's removeEntity.
 */
#include "apps/pebblewick/model/helpingarrow.h"

#include <cmath>
#include <numbers>

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/graphics/material.h"

namespace quarn::pebblewick {

using quarn::math::Vector;

namespace {

quarn::objects::Camera* currentCamera()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    return stage ? stage->getCamera() : nullptr;
}

} // namespace

HelpingArrow::HelpingArrow() : Entity(AB_AUTOMATIC, RB_RESET, BO_NONE)
{
    setUpdateBehaviour(UB_UPDATE);
    setName("helpingarrow");
}

// m_listened stays null in the copy: it is registered with no world yet, so stopListening has
// nothing to undo.
HelpingArrow::HelpingArrow(const HelpingArrow& other)
    : Entity(other), WorldModelListener(other), m_targetId(other.m_targetId), m_condition(other.m_condition),
      m_arrow(other.m_arrow)
{
}

// ---- properties ----

Entity* HelpingArrow::getTarget() const
{
    WorldModel* world = getWorldModel();
    if (!world || m_targetId < 0)
        return nullptr;
    return world->getEntityById(std::uint32_t(m_targetId));
}

void HelpingArrow::setEntity(Entity* entity)
{
    // The id is stored instead of a pointer, so a target that is gone makes getTarget's lookup
    // fail rather than leaving a dangling reference. Any negative id counts as no target.
    m_targetId = entity ? std::int32_t(entity->getId()) : -1;
}

void HelpingArrow::setCondition(helpingarrow::Condition* condition)
{
    // Held while it starts: a script may hand over a condition nobody holds.
    const helpingarrow::ConditionRefPtr held(condition);
    if (condition) {
        // The id must be set before init, because a condition may look its arrow up there, as
        // MovementCondition does to find the target's starting place.
        condition->setArrow(std::int32_t(getId()));
        condition->init();
    }
    m_condition = held;
}

// ---- the world ----

void HelpingArrow::addToWorld(LevelServices* stage)
{
    const std::int64_t start = quarn::core::readCpuTicks();
    // Without a target no model is made here, and naming one later does not add it; the arrow
    // still listens and its condition is still checked.
    if (getTarget()) {
        auto& resources = quarn::assets::ResourceManager::instance();
        if (auto* model = resources.getResourceAs<quarn::objects::Node>(MODEL_PREFIX + m_arrow)) {
            const quarn::objects::NodeRefPtr copy(model->clone());
            copy->addController(new BillboardController(currentCamera(), BillboardController::MODE_AXIS_Y));
            if (quarn::objects::Node* fluff = stage ? stage->getFluffScene() : nullptr)
                fluff->addChild(copy.get());
            setNode(copy.get());
        }
        if (quarn::objects::Node* node = getNode())
            if (auto* material = resources.getResourceAs<quarn::graphics::Material>(MATERIAL_KEY))
                materials::applyMaterial(*material, *node, true);
    }
    if (WorldModel* world = getWorldModel()) {
        world->addListener(this);
        m_listened = world;
    }
    const double milliseconds = quarn::core::cpuTicksToSeconds(quarn::core::readCpuTicks() - start) * 1000.0;
    QUARN_LOG(LOG_DEBUG) << "Create HelpingArrow in " << milliseconds << "ms" << std::endl;
}

void HelpingArrow::removeFromWorld(LevelServices* stage)
{
    if (quarn::objects::Node* node = getNode()) {
        // Keeps the node alive until both its parent and the entity have let go of it.
        const quarn::objects::NodeRefPtr held(node);
        if (quarn::objects::Node* parent = node->getParent())
            parent->removeChild(node);
        setNode(nullptr);
    }
    stopListening();
    Entity::removeFromWorld(stage);
}

void HelpingArrow::stopListening()
{
    // Clearing the pointer makes a second call do nothing, so removeFromWorld and the notice of
    // the arrow's own removal may both come here.
    if (m_listened)
        m_listened->removeListener(this);
    m_listened = nullptr;
}

void HelpingArrow::entityRemoved(Entity* entity)
{
    // Told of its own removal when the world went without asking it to
    // leave (a world torn down without a stage): it must not stay a
    // listener of that world.
    if (entity == this) {
        stopListening();
        return;
    }
    WorldModel* world = getWorldModel();
    if (!world || m_targetId < 0 || entity != getTarget())
        return;
    // The world's reference goes with the removal; this call still runs.
    const EntityRefPtr self(this);
    world->removeEntity(this);
}

// ---- per frame ----

void HelpingArrow::update(double time, double)
{
    // removeEntity below may drop the last reference to the arrow while this method is still
    // running.
    const EntityRefPtr self(this);
    Entity* target = getTarget();
    quarn::objects::Node* node = getNode();
    if (target && node) {
        Vector minimum;
        Vector maximum;
        target->getBoundingBox(minimum, maximum);
        // The absolute sine gives one hop per unit of time: 0 at time 0, a full unit above the
        // box's top at 0.5, and back to 0 at 1.
        const float bounce = float(std::fabs(std::sin(std::numbers::pi * time)));
        node->setTranslationXYZ((minimum.x + maximum.x) / 2.0f, maximum.y + bounce,
                                (minimum.z + maximum.z) / 2.0f);
    }
    if (m_condition && m_condition->check())
        if (WorldModel* world = getWorldModel())
            world->removeEntity(this);
}

} // namespace quarn::pebblewick
