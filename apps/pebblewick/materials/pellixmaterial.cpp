#include "apps/pebblewick/materials/pellixmaterial.h"

#include "apps/pebblewick/materials/laserrenderstates.h"
#include "apps/pebblewick/materials/shadowtexture.h"
#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "quarn/objects/light.h"

namespace quarn::pebblewick::materials {

using quarn::graphics::UniformRefPtr;
using quarn::graphics::uniforms::VectorUniform;
using quarn::math::Vector;

namespace {

// The current stage's shadow-map pass while it is enabled, else null.
quarn::fx::ShadowMapRenderPass* enabledShadowPass()
{
    // Each link may be missing: no stage control, no current stage, no pass manager, or a pass of
    // another type. Null is handed down the chain, so the caller has one case to check.
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    renderer::RenderPassManager* passes = stage ? stage->getRenderPasses() : nullptr;
    auto* pass = passes ? dynamic_cast<quarn::fx::ShadowMapRenderPass*>(
                              passes->getRenderPass(renderer::RenderPassManager::RP_SHADOW_MAP))
                        : nullptr;
    return pass && pass->isEnabled() ? pass : nullptr;
}

VectorUniform* everyBind(VectorUniform* uniform)
{
    // These vectors change while the shader is in use, so they must not count as fixed. The
    // pointer is returned so that the call fits into the constructor's initializer list.
    uniform->setFixed(false);
    return uniform;
}

} // namespace

PellixMaterial::PellixMaterial()
    : m_cameraPosition(everyBind(new VectorUniform(0.96f, 0.86f, 0.54f, "cameraPosition", false))),
      m_groundLight(everyBind(new VectorUniform(Vector(0.96f, 0.86f, 0.54f, 1.0f), "groundLight"))),
      m_laserIntensity(everyBind(new VectorUniform(0.0f, 0.0f, 0.0f, "laserIntensity", false)))
{
    setName("PellixMaterial");
}

void PellixMaterial::buildShader(quarn::graphics::Shader& target)
{
    // This names CompositeMaterial and passes over DefaultMaterial, the direct base, so a build
    // step added to DefaultMaterial does not reach this material.
    CompositeMaterial::buildShader(target);

    quarn::graphics::TextureRefPtr shadowMap;
    quarn::objects::LightRefPtr light;
    if (quarn::fx::ShadowMapRenderPass* pass = enabledShadowPass()) {
        shadowMap = pass->getShadowMap();
        light = pass->getLight();
    }
    // Without a shadow map the lookup reads white: nothing is in shadow.
    if (!shadowMap)
        shadowMap = noShadowTexture();
    // The shadow matrix uniform is built from a light in either case, so a default one takes the
    // place of a missing one.
    if (!light)
        light = new quarn::objects::Light();

    // The new state stays in a counted pointer until it is complete. If a program file is missing,
    // the throw releases it and the target does not get a half-filled state.
    quarn::graphics::ShaderProgramStateRefPtr programs(quarn::graphics::Display::instance().createShaderProgramState());
    programs->setVertexProgram(quarn::graphics::ShaderProgram::loadFromFile("pellix_vp.cg", 0));
    programs->setFragmentProgram(quarn::graphics::ShaderProgram::loadFromFile("pellix_fp.cg", 1));
    programs->addVertexUniform(UniformRefPtr(quarn::graphics::ShaderProgramState::createModelViewMatrixUniform()));
    programs->addVertexUniform(
        UniformRefPtr(quarn::graphics::ShaderProgramState::createModelViewProjectionMatrixUniform()));
    programs->addVertexUniform(UniformRefPtr(
        new quarn::graphics::uniforms::MatrixUniform(quarn::math::Matrix::IDENTITY, "textureMatrix")));
    programs->addVertexUniform(UniformRefPtr(new quarn::fx::ShadowMatrixUniform(light.get())));
    programs->addFragmentUniform(UniformRefPtr(m_cameraPosition.get()));
    programs->addFragmentUniform(UniformRefPtr(m_groundLight.get()));
    programs->addFragmentUniform(UniformRefPtr(m_laserIntensity.get()));
    target.setShaderProgramState(programs.get());

    quarn::fx::ShadowMapRenderPass::setupTextureState(target.getOrCreateTextureState(), 1, shadowMap.get());
    // With premultiplied colours the source is added as it stands and the background is scaled by
    // 1 - alpha: 0.5 at alpha 0.5 over 0.2 gives 0.5 + 0.2 x 0.5 = 0.6.
    setPremultipliedBlending(target);
}

} // namespace quarn::pebblewick::materials
