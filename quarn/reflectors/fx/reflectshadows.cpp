/*
 * Registers the shadow and reflection types of the effects module. reflectShadows() covers the
 * shadow map pass, the stencil pass, the matrix uniform and the shadow material;
 * reflectReflections() covers the cube-map pass and the reflection camera. Every chain ends in
 * refPtr(), and the textures exposed by the two map passes, shadowMap and cubeMap, have no setter.
 */
#include "quarn/modules/fx/cubemaprenderpass.h"
#include "quarn/modules/fx/reflectioncamera.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmaterial.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"
#include "quarn/modules/fx/shadows/stencilshadowpass.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/fx/fxreflectors.h"

namespace quarn::fxreflectors {

using quarn::fx::CubeMapRenderPass;
using quarn::fx::ReflectionCamera;
using quarn::fx::ShadowMapRenderPass;
using quarn::reflect::Reflector;

void reflectShadows()
{
    using Pass = ShadowMapRenderPass;
    // Texture states are edited through add and remove methods, with no property that lists them,
    // while tuning values such as the two depth biases are plain properties with setters.
    Reflector<Pass>("quarn::fx::ShadowMapRenderPass")
        .base<quarn::render::passes::DefaultRenderPass>()
        .constructor<>()
        .property("light", &Pass::getLight, &Pass::setLight)
        .property("shadowMap", &Pass::getShadowMap)
        .property("alignToCamera", &Pass::getAlignToCamera, &Pass::setAlignToCamera)
        .property("fixedDepthBias", &Pass::getFixedDepthBias, &Pass::setFixedDepthBias)
        .property("slopeDepthBias", &Pass::getSlopeDepthBias, &Pass::setSlopeDepthBias)
        .property("lightHeightOffset", &Pass::getLightHeightOffset, &Pass::setLightHeightOffset)
        .property("shaderProgramsIgnored", &Pass::getShaderProgramsIgnored, &Pass::setShaderProgramsIgnored)
        .method("calculateShadowMatrix", &Pass::calculateShadowMatrix)
        .method("setupTextureState", &Pass::setupTextureState)
        .method("addTextureState", &Pass::addTextureState)
        .method("removeTextureState", &Pass::removeTextureState)
        .method("removeAllTextureStates", &Pass::removeAllTextureStates)
        .refPtr();
    Reflector<quarn::fx::StencilShadowPass>("quarn::fx::StencilShadowPass")
        .base<quarn::render::RenderPass>()
        .constructor<>()
        .refPtr();
    // parameter1 is the light, which is passed at construction since no property is registered for
    // it.
    Reflector<quarn::fx::ShadowMatrixUniform>("quarn::fx::ShadowMatrixUniform")
        .base<quarn::graphics::uniforms::MatrixUniform>()
        .constructor<>()
        .constructor<quarn::objects::Light*>({"parameter1"})
        .refPtr();
    using quarn::fx::shadows::ShadowMaterial;
    // parameter1 is the texture and parameter2 the light. The light is const here, while
    // ShadowMatrixUniform is registered with a non-const one, so a const light pointer fits this
    // constructor but not that one.
    Reflector<ShadowMaterial>("quarn::fx::shadows::ShadowMaterial")
        .base<quarn::graphics::Material>()
        .constructor<>()
        .constructor<quarn::graphics::Texture*, const quarn::objects::Light*>({"parameter1", "parameter2"})
        .refPtr();
}

void reflectReflections()
{
    // The script chooses the node, but can just read the cube map.
    Reflector<CubeMapRenderPass>("quarn::fx::CubeMapRenderPass")
        .base<quarn::render::SeparateRenderPass>()
        .constructor<>()
        .property("node", &CubeMapRenderPass::getNode, &CubeMapRenderPass::setNode)
        .property("cubeMap", &CubeMapRenderPass::getCubeMap)
        .refPtr();
    // The view camera can be given at construction or later through the property of the same name.
    // reflectionNormal and reflectionDistance are separate properties, so changing both takes two
    // assignments, with the new value of one beside the old value of the other in between.
    Reflector<ReflectionCamera>("quarn::fx::ReflectionCamera")
        .base<quarn::objects::Camera>()
        .constructor<>()
        .constructor<quarn::objects::Camera*>({"viewCamera"})
        .property("viewCamera", &ReflectionCamera::getViewCamera, &ReflectionCamera::setViewCamera)
        .property("reflectionNormal", &ReflectionCamera::getReflectionNormal, &ReflectionCamera::setReflectionNormal)
        .property("reflectionDistance", &ReflectionCamera::getReflectionDistance,
                  &ReflectionCamera::setReflectionDistance)
        .refPtr();
}

} // namespace quarn::fxreflectors
