/*
 * Builds the shader of the glow at the laser's emitter: render states shared with the rings, its
 * own programs and one texture, laid over the composite's parts. Two uniforms drive it from
 * outside the build, a clock that belongs to this material and an intensity that belongs to
 * another.
 */
#include "apps/pebblewick/materials/laseremissionmaterial.h"

#include "apps/pebblewick/materials/laserrenderstates.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick::materials {

namespace {

// Repeat along s, clamp to edge along t: the glow wraps around the sphere
// but not over its poles.
constexpr auto WRAP_REPEAT_S_CLAMP_T = static_cast<quarn::graphics::TextureUnit::Wrap>(13);

} // namespace

// The intensity is kept as a plain pointer, so its uniform must still exist whenever buildShader
// runs.
LaserEmissionMaterial::LaserEmissionMaterial(quarn::graphics::Uniform* intensity)
    : m_timeUniform(new quarn::graphics::uniforms::TimeUniform()), m_intensity(intensity)
{
}

LaserEmissionMaterial::LaserEmissionMaterial(const LaserEmissionMaterial& other)
    : DefaultMaterial(other), m_timeUniform(new quarn::graphics::uniforms::TimeUniform()),
      m_intensity(other.m_intensity)
{
}

void LaserEmissionMaterial::buildShader(quarn::graphics::Shader& target)
{
    // The parts go first, so that the glow's own states and programs are set over whatever they
    // leave in the target.
    CompositeMaterial::buildShader(target);
    setLaserRenderStates(target);

    quarn::graphics::ShaderProgramStateRefPtr programs(quarn::graphics::Display::instance().createShaderProgramState());
    programs->setVertexProgram(quarn::graphics::ShaderProgram::loadFromFile("laseremission_vp.cg", 0));
    programs->setFragmentProgram(quarn::graphics::ShaderProgram::loadFromFile("laseremission_fp.cg", 1));
    programs->addVertexUniform(
        quarn::graphics::UniformRefPtr(quarn::graphics::ShaderProgramState::createModelViewProjectionMatrixUniform()));
    programs->addVertexUniform(quarn::graphics::UniformRefPtr(m_timeUniform.get()));
    // The uniform itself is bound, not its present value, so a change of intensity needs no
    // rebuild. A copied material binds the same one and so glows with the original.
    programs->addFragmentUniform(quarn::graphics::UniformRefPtr(m_intensity));
    target.setShaderProgramState(programs.get());

    quarn::graphics::TextureState* textures = target.getOrCreateTextureState();
    textures->setTexture(0, quarn::graphics::TextureRefPtr(
                                quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(
                                    "textures.laseremission")));
    textures->setWrap(0, WRAP_REPEAT_S_CLAMP_T);
}

} // namespace quarn::pebblewick::materials
