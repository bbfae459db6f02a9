#pragma once

#include <string>

#include "quarn/graphics/material.h"

namespace quarn::pebblewick::materials {

// A material whose look a Lua script writes.
class ScriptMaterial : public quarn::graphics::Material
{
public:
    ScriptMaterial() = default;
    explicit ScriptMaterial(const std::string& fileName) { load(fileName); }

    quarn::graphics::Material* clone() override;
    void buildShader(quarn::graphics::Shader& shader) override;

    // Loads or reloads the material script.
    void load(const std::string& fileName);
    // Lets the script release what it set up for its last target.
    void deinit();
    // The shader is built again by its next reader.
    void markChanged() { setDirty(); }

    const std::string& getScriptName() const { return m_scriptName; }
    bool isScriptLoaded() const { return m_scriptLoaded; }

private:
    std::string m_scriptName;
    bool m_scriptLoaded = false;
};

} // namespace quarn::pebblewick::materials
