/*
 * Makes the shader for distant level objects in two stages. createShader attaches the vertex and
 * fragment programs with fog, light and blend uniforms made from the settings of that moment;
 * buildShader then fills in what belongs to this material, the atlas texture, and resets the blend
 * colour. The two meet in the uniform name "blendColor", which must be spelt the same in both.
 */
#include "apps/pebblewick/materials/lodmaterial.h"

#include "apps/pebblewick/materials/levellook.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick::materials {

using quarn::graphics::UniformRefPtr;

LODMaterial::LODMaterial()
{
    setName("LODMaterial");
}

LODMaterial::LODMaterial(const LODMaterial& other) : Material(other), m_atlasFilename(other.m_atlasFilename) {}

void LODMaterial::setAtlasFilename(const std::string& fileName)
{
    m_atlasFilename = fileName;
    // Without the dirty mark a shader that is already built would go on showing the old atlas.
    setDirty();
}

quarn::graphics::Shader* LODMaterial::createShader(quarn::graphics::Display& display)
{
    // The programs first: a missing file throws before anything is made.
    quarn::graphics::ShaderProgramRefPtr vertex = quarn::graphics::ShaderProgram::loadFromFile("lod_vp.cg", 0);
    quarn::graphics::ShaderProgramRefPtr fragment = quarn::graphics::ShaderProgram::loadFromFile("lod_fp.cg", 1);
    const LevelLook look = LevelLook::read();
    UniformRefPtr blendColor(new quarn::graphics::uniforms::ColorUniform(quarn::graphics::Color::WHITE, "blendColor"));

    auto* shader = new quarn::graphics::Shader();
    quarn::graphics::ShaderProgramState* programs = display.createShaderProgramState();
    // The state is attached first and filled through the raw pointer afterwards, so the shader
    // already has it while the uniforms are added.
    shader->setShaderProgramState(programs);
    programs->setVertexProgram(vertex);
    programs->addVertexUniform(UniformRefPtr(display.createMatrixUniform(3)));
    programs->addVertexUniform(UniformRefPtr(display.createMatrixUniform(2)));
    programs->addVertexUniform(look.makeCameraSettings());
    programs->setFragmentProgram(fragment);
    programs->addFragmentUniform(look.makeSfumatoColor());
    programs->addFragmentUniform(look.makeLightPosition());
    programs->addFragmentUniform(blendColor);
    return shader;
}

void LODMaterial::buildShader(quarn::graphics::Shader& shader)
{
    quarn::graphics::TextureRefPtr atlas;
    if (!m_atlasFilename.empty())
        atlas = quarn::graphics::Texture::loadFromFileWithFlags(m_atlasFilename, 0);
    quarn::graphics::TextureState* textures = shader.getOrCreateTextureState();
    // The atlas is set even when it is null, so a rebuild after the file name was emptied takes
    // the earlier texture off unit 0.
    textures->setTexture(0, atlas);
    textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);

    quarn::graphics::ShaderProgramState* programs = shader.getShaderProgramState();
    // The uniform lives in the shader and outlasts a build, so a colour set on it since then goes
    // back to white here. A shader without programs, or without a ColorUniform of that name, gives
    // null and is left as it is.
    auto* blendColor = programs ? dynamic_cast<quarn::graphics::uniforms::ColorUniform*>(
                                      programs->getFragmentUniformByName("blendColor"))
                                : nullptr;
    if (blendColor)
        blendColor->set(quarn::graphics::Color::WHITE);
}

} // namespace quarn::pebblewick::materials
