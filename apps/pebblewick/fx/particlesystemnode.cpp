/*
 * Turns a particle system into a drawable node configured by a Lua script, and queues timed steps
 * that end such an effect. Creation checks the level and the script first, then builds crowd,
 * shader, node and controller, runs the script, and only then attaches the node to the scene. The
 * two schedule functions wrap a reference-holding task and pass it to the current level's
 * scheduler, so they need a current level at the time of the call.
 */
#include "apps/pebblewick/fx/particlesystemnode.h"

#include <algorithm>
#include <exception>

#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/physics/particlesystem/particlecrowdcontroller.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/quadspritecrowd.h"

namespace quarn::pebblewick {

namespace {

using quarn::physics::particlesystem::ParticleSystem;
using quarn::physics::particlesystem::ParticleSystemRefPtr;

// Holds the system: the node that drew it may be gone by the time the
// task runs, and a plain pointer would then be left dangling.
class StopParticleSystem : public Task<ParticleSystemRefPtr>
{
public:
    using Task::Task;
    void run() override
    {
        if (m_target)
            m_target->setOutput(0.0f);
    }
};

// Holds the node, which the level may have dropped from its scene first.
class RemoveParticleSystem : public Task<quarn::objects::NodeRefPtr>
{
public:
    using Task::Task;
    void run() override
    {
        // The parent is looked up when the task runs, so a node moved in the meantime leaves its
        // present parent, and one already detached is left alone.
        if (m_target && m_target->getParent())
            m_target->getParent()->removeChild(m_target.get());
    }
};

void schedule(BaseTask* task, double delay)
{
    // Takes a reference at once, so that the early return below frees the new task.
    BaseTaskRefPtr held(task);
    LevelServices* level = LevelServices::current();
    Scheduler* scheduler = level ? level->getLevelScheduler() : nullptr;
    if (!scheduler) {
        // The step is lost for good here: an effect whose stop is dropped goes on emitting, and a
        // node whose removal is dropped stays in its scene.
        QUARN_LOG(LOG_WARNING) << "No level scheduler: a particle effect's timed step is dropped" << std::endl;
        return;
    }
    scheduler->addTask(task, delay);
}

} // namespace

quarn::objects::NodeRefPtr createParticleSystemNode(ParticleSystem* system, const std::string& scriptKey,
                                                   quarn::graphics::Texture* texture)
{
    LevelServices* level = LevelServices::current();
    if (!system || !level) {
        QUARN_LOG(LOG_WARNING) << "Particle effect '" << scriptKey << "' skipped: no current level" << std::endl;
        return nullptr;
    }
    // A missing resource, a missing function and a throwing lookup all leave init null and end in
    // the one exit below. A throw logs its own error first.
    auto* resource = quarn::assets::ResourceManager::instance().getResourceAs<LuaFunctionResource>(scriptKey);
    const quarn::lua::LuaFunctionWrapper* init = nullptr;
    try {
        init = resource ? resource->requireFunction("init") : nullptr;
    } catch (const std::exception& exception) {
        QUARN_LOG(LOG_ERROR) << "Particle effect '" << scriptKey << "': " << exception.what() << std::endl;
    }
    if (!init) {
        QUARN_LOG(LOG_WARNING) << "Particle effect '" << scriptKey << "' skipped: "
                               << (resource ? "its script has no \"init\"" : "no Lua function resource")
                               << std::endl;
        return nullptr;
    }

    quarn::visuals::QuadSpriteCrowdRefPtr crowd(new quarn::visuals::QuadSpriteCrowd);
    quarn::graphics::Shader* source =
        crowd->getMaterial() ? crowd->getMaterial()->shader() : crowd->getOrCreateShader();
    // The texture set below belongs to this effect alone. Setting it on a clone keeps it out of
    // any other crowd that uses the source shader.
    quarn::core::RefPtr<quarn::graphics::Shader> shader(source->clone());
    crowd->setMaterial(shader.get());
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    textures->setEnabled(true);

    quarn::objects::NodeRefPtr node(new quarn::objects::Node);
    node->setVisual(crowd.get());
    // The controller is given the node, so the node has to exist before it.
    crowd->setController(new quarn::physics::particlesystem::ParticleCrowdController(system, node.get()));

    // The order is what the script's init receives: system, crowd, level. The third value stays
    // empty until getScriptValue fills it.
    quarn::reflect::Value arguments[] = {quarn::reflect::Value(system), quarn::reflect::Value(crowd.get()),
                                         quarn::reflect::Value()};
    level->getScriptValue(arguments[2]);
    try {
        init->call(arguments, 3);
    } catch (const std::exception& exception) {
        QUARN_LOG(LOG_ERROR) << "Particle effect '" << scriptKey << "': \"init\" failed: " << exception.what()
                             << std::endl;
        // Leaves before the node is attached, so the particle scene never receives a
        // half-configured effect from here.
        return nullptr;
    }
    // Read after init, because the script may change the system's scale. A largest scale of 3
    // gives a margin of 3, a negative one gives 0.
    crowd->setMargin(std::max(system->getScaleMax(), 0.0f));
    // If the level has no particle scene, the node is still returned, without a parent.
    if (quarn::objects::Node* scene = level->getParticleScene())
        scene->addChild(node.get());
    return node;
}

void scheduleParticleSystemStop(ParticleSystem* system, double delay)
{
    schedule(new StopParticleSystem(ParticleSystemRefPtr(system)), delay);
}

void scheduleParticleSystemRemoval(quarn::objects::Node* node, double delay)
{
    schedule(new RemoveParticleSystem(quarn::objects::NodeRefPtr(node)), delay);
}

} // namespace quarn::pebblewick
