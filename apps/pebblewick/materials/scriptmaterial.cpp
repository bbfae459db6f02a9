#include "apps/pebblewick/materials/scriptmaterial.h"

namespace quarn::pebblewick::materials {

quarn::graphics::Material* ScriptMaterial::clone()
{
    auto* copy = new ScriptMaterial();
    copy->m_scriptName = m_scriptName;
    copy->m_scriptLoaded = m_scriptLoaded;
    return copy;
}

void ScriptMaterial::buildShader(quarn::graphics::Shader&) {}

void ScriptMaterial::load(const std::string& fileName)
{
    m_scriptName = fileName;
    m_scriptLoaded = true;
    setDirty();
}

void ScriptMaterial::deinit()
{
    setDirty();
}

} // namespace quarn::pebblewick::materials
