/*
 * Builds the shader of one laser ring: the glow's render states, the ring's programs and its
 * texture, laid over the composite's parts. The animation comes from m_timeUniform, which the
 * material makes once and hands to each shader it builds, so restarting that uniform restarts the
 * ring without a rebuild.
 */
#include "apps/pebblewick/materials/laserdonutmaterial.h"

#include "apps/pebblewick/materials/laserrenderstates.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick::materials {

LaserDonutMaterial::LaserDonutMaterial(int donutIndex)
    : m_donutIndex(donutIndex), m_timeUniform(new LaserDonutTimeUniform(donutIndex))
{
}

// The new uniform begins at zero, not at the original's running time, so updating or restarting
// one ring leaves the other alone.
LaserDonutMaterial::LaserDonutMaterial(const LaserDonutMaterial& other)
    : DefaultMaterial(other), m_donutIndex(other.m_donutIndex),
      m_timeUniform(new LaserDonutTimeUniform(other.m_donutIndex))
{
}

void LaserDonutMaterial::buildShader(quarn::graphics::Shader& target)
{
    CompositeMaterial::buildShader(target);
    setLaserRenderStates(target);

    // A fresh program state per build keeps the uniforms from piling up when the shader is built
    // again.
    quarn::graphics::ShaderProgramStateRefPtr programs(quarn::graphics::Display::instance().createShaderProgramState());
    programs->setVertexProgram(quarn::graphics::ShaderProgram::loadFromFile("laserdonut_vp.cg", 0));
    programs->setFragmentProgram(quarn::graphics::ShaderProgram::loadFromFile("laserdonut_fp.cg", 1));
    programs->addVertexUniform(
        quarn::graphics::UniformRefPtr(quarn::graphics::ShaderProgramState::createModelViewProjectionMatrixUniform()));
    programs->addVertexUniform(quarn::graphics::UniformRefPtr(m_timeUniform.get()));
    target.setShaderProgramState(programs.get());

    quarn::graphics::TextureState* textures = target.getOrCreateTextureState();
    textures->setTexture(0, quarn::graphics::TextureRefPtr(
                                quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(
                                    "textures.laserdonut")));
    textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_REPEAT);
}

} // namespace quarn::pebblewick::materials
