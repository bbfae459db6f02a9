#pragma once

#include <string>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luascript.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::materials {

// A material whose look a Lua script writes. The script defines
// initMaterial (shader) to fill the material's own shader once per load,
// and may define customizeMaterial (stage, shader, target, node) to add
// per-object settings at every build and deinitMaterial (stage, target) to
// release them when a level ends. All material scripts share one Lua state,
// so each keeps its functions through references of its own.
class ScriptMaterial : public DefaultMaterial
{
public:
    ScriptMaterial() = default;
    explicit ScriptMaterial(const std::string& fileName);
    ScriptMaterial(const ScriptMaterial& other);
    ~ScriptMaterial() override;

    ScriptMaterial* clone() override { return new ScriptMaterial(*this); }
    void buildShader(quarn::graphics::Shader& shader) override;

    // Loads or reloads the material script; throws when the file is missing,
    // the script fails or it defines no initMaterial.
    void load(const std::string& fileName);
    // Lets the script release what it set up for its last target.
    void deinit();
    // The shader is built again by its next reader.
    void markChanged() { setDirty(); }

    // The node whose per-object settings the builds ask for; may be null.
    void setNode(quarn::objects::Node* node) { m_node = node; }
    quarn::objects::Node* getNode() const { return m_node; }
    const std::string& getScriptName() const { return getName(); }
    bool isScriptLoaded() const { return m_initialised; }
    bool isCustomized() const { return m_customized; }
    quarn::graphics::Shader* getOwnShader() const { return m_ownShader.get(); }
    quarn::graphics::Shader* getLastTarget() const { return m_lastTarget; }
    quarn::lua::LuaScript* getSharedScript() const { return m_sharedScript.get(); }
    bool hasDeinitFunction() const { return m_deinit.holdsFunction(); }
    bool hasCustomizeFunction() const { return m_customize.holdsFunction(); }

    // The Lua state every material script runs in; null until the first load
    // and again once the last script material is gone.
    static quarn::lua::LuaScript* sharedScript();

private:
    quarn::lua::LuaFunctionWrapper m_init;
    quarn::lua::LuaFunctionWrapper m_deinit;
    quarn::lua::LuaFunctionWrapper m_customize;
    quarn::lua::LuaScriptRefPtr m_sharedScript;
    quarn::lua::LuaScriptRefPtr m_materialScript;
    quarn::graphics::ShaderRefPtr m_ownShader;
    quarn::graphics::Shader* m_lastTarget = nullptr;
    bool m_initialised = false;
    bool m_customized = false;
    quarn::objects::Node* m_node = nullptr;
};

using ScriptMaterialRefPtr = quarn::core::RefPtr<ScriptMaterial>;

} // namespace quarn::pebblewick::materials
