/*
 * Runs a material's Lua script and merges what it writes into the shaders the material builds.
 * load runs the file in the shared Lua state, takes references to its functions and lets
 * initMaterial fill the material's own shader; buildShader adds that shader and the result of
 * customizeMaterial to the default build; deinit lets the script undo its work on the last target.
 * A global pointer ties the materials together: a load without a shared state makes one, later
 * loads join it, and the destructor of the last holder clears the pointer.
 */
#include "apps/pebblewick/materials/scriptmaterial.h"

#include <vector>

#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniform.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick::materials {

namespace {

// Not owning: the materials hold it, and the last one to go clears it.
quarn::lua::LuaScript* g_sharedScript = nullptr;

settings::ControlledStage* currentStage()
{
    settings::StageControl* control = settings::StageControl::instance();
    return control ? control->getCurrentStage() : nullptr;
}

// The stage as scripts see it: its dynamic type, or nil.
quarn::reflect::Value stageValue(settings::ControlledStage* stage)
{
    return quarn::reflect::Value(dynamic_cast<quarn::core::RefCounted*>(stage));
}

// Uniforms a script registered with the stage's render updateables for an
// earlier build stop being updated once nothing but the old shader holds them.
void releaseUniforms(quarn::graphics::Shader& target, settings::ControlledStage* stage)
{
    quarn::logic::Pacemaker* updateables = stage ? stage->getRenderPacemaker() : nullptr;
    quarn::graphics::ShaderProgramState* programs = updateables ? target.getShaderProgramState() : nullptr;
    if (!programs)
        return;
    // A count of 1 is the reference in the program's own list. A uniform that a script or another
    // shader still holds has a higher count and goes on being updated.
    for (const auto* list : {&programs->getVertexUniforms(), &programs->getFragmentUniforms()})
        for (const quarn::graphics::UniformRefPtr& uniform : *list)
            if (uniform && uniform->getReferenceCount() <= 1 && updateables->contains(uniform.get()))
                updateables->removeUpdateable(uniform.get());
}

} // namespace

ScriptMaterial::ScriptMaterial(const std::string& fileName)
{
    load(fileName);
}

// The copy shares the script state, the function references and the own shader with its source and
// does not run initMaterial again.
ScriptMaterial::ScriptMaterial(const ScriptMaterial& other)
    : DefaultMaterial(other), m_init(other.m_init), m_deinit(other.m_deinit), m_customize(other.m_customize),
      m_sharedScript(other.m_sharedScript), m_materialScript(other.m_materialScript),
      m_ownShader(other.m_ownShader), m_lastTarget(other.m_lastTarget), m_initialised(other.m_initialised),
      m_customized(other.m_customized), m_node(other.m_node)
{
}

ScriptMaterial::~ScriptMaterial()
{
    m_materialScript = nullptr;
    // A count of 1 means this material is the last holder. The pointer must be cleared before the
    // reference goes, or the next load would join a script that no longer exists.
    if (m_sharedScript && m_sharedScript->getReferenceCount() == 1 && g_sharedScript == m_sharedScript.get())
        g_sharedScript = nullptr;
    m_ownShader = nullptr;
    // The function references go before the state they refer to.
    m_init = quarn::lua::LuaFunctionWrapper();
    m_deinit = quarn::lua::LuaFunctionWrapper();
    m_customize = quarn::lua::LuaFunctionWrapper();
    m_sharedScript = nullptr;
}

quarn::lua::LuaScript* ScriptMaterial::sharedScript()
{
    return g_sharedScript;
}

void ScriptMaterial::load(const std::string& fileName)
{
    // On a reload the old deinitMaterial has to run now, while its reference and the last target
    // are still there.
    if (m_initialised)
        deinit();
    if (getName().empty())
        setName(fileName);
    if (!g_sharedScript) {
        quarn::lua::LuaScriptRefPtr shared(new quarn::lua::LuaScript());
        shared->loadString("", "");
        m_sharedScript = shared;
        g_sharedScript = shared.get();
    } else {
        m_sharedScript = g_sharedScript;
    }
    m_materialScript = new quarn::lua::LuaScript(m_sharedScript->getState());
    // The globals are shared: what the last material script defined must
    // not pass for this one's.
    m_materialScript->loadString("initMaterial = nil\ndeinitMaterial = nil\ncustomizeMaterial = nil\n", "");
    m_materialScript->run();
    m_materialScript->loadFile(fileName);
    // Running the file is what defines its functions as globals, so the checks with isDefined make
    // sense only after this.
    m_materialScript->run();
    if (!m_materialScript->isDefined("initMaterial"))
        throw quarn::core::Exception("Material script '" + fileName + "' defines no initMaterial",
                                     QUARN_SOURCE_POSITION);
    m_ownShader = new quarn::graphics::Shader();
    lua_State* state = m_sharedScript->getState();
    // The reference keeps this function reachable after another material script has overwritten
    // the global of the same name.
    m_init = quarn::lua::LuaFunctionWrapper(state, "initMaterial");
    QUARN_LOG(LOG_INFO) << "Initializing material '" << getName() << "'" << std::endl;
    const quarn::reflect::Value shader(m_ownShader.get());
    m_init.call(&shader, 1);
    // Set after the call, so a script that fails in initMaterial does not count as loaded.
    m_initialised = true;
    if (m_materialScript->isDefined("deinitMaterial"))
        m_deinit = quarn::lua::LuaFunctionWrapper(state, "deinitMaterial");
    if (m_materialScript->isDefined("customizeMaterial"))
        m_customize = quarn::lua::LuaFunctionWrapper(state, "customizeMaterial");
    setDirty();
}

void ScriptMaterial::buildShader(quarn::graphics::Shader& target)
{
    settings::ControlledStage* stage = currentStage();
    // Must come first, while the target still has the program state of the previous build; the
    // merges below may replace it.
    releaseUniforms(target, stage);
    DefaultMaterial::buildShader(target);
    if (m_ownShader)
        target.mergeStates(*m_ownShader);
    if (m_customize.holdsFunction()) {
        // The script writes to a fresh shader, not to the own shader, because clones share that
        // one and per-object settings would show on all of them. The target is passed as const,
        // for reading.
        quarn::graphics::ShaderRefPtr custom(new quarn::graphics::Shader());
        const quarn::reflect::Value arguments[] = {stageValue(stage), quarn::reflect::Value(custom.get()),
                                                   quarn::reflect::Value(static_cast<const quarn::graphics::Shader*>(&target)),
                                                   quarn::reflect::Value(m_node)};
        m_customize.call(arguments, 4);
        m_customized = true;
        target.mergeStates(*custom);
    }
    // Not a counted reference: deinit hands this pointer to the script, so the target must still
    // exist by then.
    m_lastTarget = &target;
}

void ScriptMaterial::deinit()
{
    // Before the first build there is no last target, so the script is not called and the material
    // stays initialised.
    if (m_initialised && m_lastTarget) {
        // deinitMaterial answers customizeMaterial: it runs if a build has customized since the
        // last time, and clearing the flag keeps a second deinit from calling it again.
        if (m_customized && m_deinit.holdsFunction()) {
            QUARN_LOG(LOG_INFO) << "Destroying material '" << getName() << "'" << std::endl;
            const quarn::reflect::Value arguments[] = {stageValue(currentStage()), quarn::reflect::Value(m_lastTarget)};
            m_deinit.call(arguments, 2);
            m_customized = false;
        }
        m_initialised = false;
        m_lastTarget = nullptr;
    }
    setDirty();
}

} // namespace quarn::pebblewick::materials
