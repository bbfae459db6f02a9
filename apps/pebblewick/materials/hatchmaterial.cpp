/*
 * Builds the shader of hatched surfaces in two stages. initProgramShader loads the programs and
 * pictures into m_programShader; buildShader then lays that shader over the composite's parts and
 * adds what can change between builds, the level's look and its shadow texture. Copies of a
 * material point to the same program shader, so a build adds to clones of its states and not to
 * the states themselves.
 */
#include "apps/pebblewick/materials/hatchmaterial.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/levellook.h"
#include "apps/pebblewick/materials/shadowtexture.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick::materials {

using quarn::graphics::Shader;
using quarn::graphics::ShaderProgram;
using quarn::graphics::ShaderProgramState;
using quarn::graphics::ShaderProgramStateRefPtr;
using quarn::graphics::Texture;
using quarn::graphics::TextureState;
using quarn::graphics::TextureStateRefPtr;

HatchMaterial::HatchMaterial() : HatchMaterial("hatching_vp.cg", "hatching_fp.cg") {}

// Both file names must be in their members before initProgramShader runs, because it loads the
// programs from them.
HatchMaterial::HatchMaterial(const std::string& vertexProgramFile, const std::string& fragmentProgramFile)
    : m_vertexProgramFile(vertexProgramFile), m_fragmentProgramFile(fragmentProgramFile)
{
    setName("HatchMaterial");
    initProgramShader();
}

HatchMaterial::HatchMaterial(const HatchMaterial& other)
    : DefaultMaterial(other), m_programShader(other.m_programShader),
      m_vertexProgramFile(other.m_vertexProgramFile), m_fragmentProgramFile(other.m_fragmentProgramFile)
{
}

// Puts a new shader in place instead of changing the old one, so materials copied earlier keep
// theirs. The anisotropy setting is read here, so a later change of it shows only after another
// call.
void HatchMaterial::initProgramShader()
{
    const float anisotropy = kernel::Settings::registryMutable().getFloatValue("hatch.anisotropy");
    m_programShader = new Shader();

    TextureState* textures = m_programShader->getOrCreateTextureState();
    textures->setTexture(2, Texture::loadFromFileWithFlags("pur1-3RGB.png", 0));
    textures->setAnisotropy(2, anisotropy);
    textures->setTexture(3, Texture::loadFromFileWithFlags("pur4-6RGB.png", 0));

    ShaderProgramState* programs = m_programShader->getOrCreateShaderProgramState();
    programs->setVertexProgram(ShaderProgram::loadFromFile(m_vertexProgramFile, 0));
    programs->addVertexUniform(quarn::graphics::UniformRefPtr(ShaderProgramState::createModelViewProjectionMatrixUniform()));
    programs->addVertexUniform(quarn::graphics::UniformRefPtr(ShaderProgramState::createModelViewMatrixUniform()));
    programs->setFragmentProgram(ShaderProgram::loadFromFile(m_fragmentProgramFile, 1));

    m_programShader->getOrCreateMaterialState()->setVertexColor(quarn::graphics::Color::BLACK);
    setDirty();
}

void HatchMaterial::buildShader(Shader& target)
{
    CompositeMaterial::buildShader(target);
    target.mergeStates(*m_programShader);

    // A copy, so the program shader's own state keeps only its matrices.
    ShaderProgramStateRefPtr programs(
        static_cast<ShaderProgramState*>(m_programShader->getShaderProgramState()->clone()));
    // One read serves all three uniforms, so they agree with each other. Reading at each build
    // lets changed settings arrive with the next one.
    const LevelLook look = LevelLook::read();
    programs->addVertexUniform(look.makeCameraSettings());
    programs->addFragmentUniform(look.makeSfumatoColor());
    programs->addFragmentUniform(look.makeLightPosition());
    // Set after mergeStates, so that the extended copy has the last word over the merged program
    // state.
    target.setShaderProgramState(programs.get());

    TextureStateRefPtr textures(static_cast<TextureState*>(m_programShader->getTextureState()->clone()));
    textures->setTexture(1, levelShadowTexture());
    // Merged unit by unit here: units that were never switched on compare
    // equal whatever texture they hold, so combining whole shaders could
    // take the state with the shadow texture for the one without it.
    if (const TextureState* current = target.getTextureState()) {
        // The merge writes into a clone, so the state the target held until now stays unchanged.
        // The units set here are merged over those of the parts.
        TextureStateRefPtr merged(static_cast<TextureState*>(current->clone()));
        merged->merge(*textures);
        textures = merged;
    }
    target.setTextureState(textures.get());
}

} // namespace quarn::pebblewick::materials
