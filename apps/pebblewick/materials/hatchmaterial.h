#pragma once

#include <string>

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/graphics/shader.h"

namespace quarn::pebblewick::materials {

// Level rock and most entities: a hatching pattern from two pictures, fog,
// the sun's light and the level's shadow texture. The programs and hatch
// pictures live in a shader made once; each build adds the fog and light
// settings in force and the current shadow texture.
class HatchMaterial : public DefaultMaterial
{
public:
    HatchMaterial();
    HatchMaterial(const std::string& vertexProgramFile, const std::string& fragmentProgramFile);
    // Shares the program shader.
    HatchMaterial(const HatchMaterial& other);

    HatchMaterial* clone() override { return new HatchMaterial(*this); }
    // The parts, then the program shader, then units 1 to 3 and the
    // setting uniforms.
    void buildShader(quarn::graphics::Shader& shader) override;

    // Makes the program shader: hatch pictures on units 2 and 3, the
    // programs with their matrix uniforms, black for vertices without a
    // colour. Throws the file-not-found error of a missing picture.
    void initProgramShader();

    quarn::graphics::Shader* getProgramShader() const { return m_programShader.get(); }
    const std::string& getVertexProgramFile() const { return m_vertexProgramFile; }
    const std::string& getFragmentProgramFile() const { return m_fragmentProgramFile; }

private:
    quarn::graphics::ShaderRefPtr m_programShader;
    std::string m_vertexProgramFile;
    std::string m_fragmentProgramFile;
};

using HatchMaterialRefPtr = quarn::core::RefPtr<HatchMaterial>;

} // namespace quarn::pebblewick::materials
