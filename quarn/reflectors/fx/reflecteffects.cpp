/*
 * Registers the debug passes and the screen effects of the effects module. The debug passes have a
 * function of their own; reflectEffects() handles blur, motion blur, outlines, alpha transitions
 * and the script pass, and ends each chain with refPtr(). None of these types names another one
 * here as its base, so no chain has to come before another for that reason.
 */
#include "quarn/graphics/color.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/script.h"
#include "quarn/modules/fx/alphatransitioncontroller.h"
#include "quarn/modules/fx/alphatransitionmaterial.h"
#include "quarn/modules/fx/blurrenderpass.h"
#include "quarn/modules/fx/motionblurpass.h"
#include "quarn/modules/fx/normalrenderpass.h"
#include "quarn/modules/fx/outlinerenderpass.h"
#include "quarn/modules/fx/particleoverdrawrenderpass.h"
#include "quarn/modules/fx/scriptrenderpass.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/fx/fxreflectors.h"

namespace quarn::fxreflectors {

using quarn::reflect::Reflector;
using quarn::render::RenderPass;

void reflectDebugPasses()
{
    // A base and a default constructor make up the whole registration; the pass has no reflected
    // settings of its own.
    Reflector<quarn::render::NormalRenderPass>("quarn::render::NormalRenderPass")
        .base<RenderPass>()
        .constructor<>();
    using quarn::render::passes::ParticleOverdrawRenderPass;
    // parameter1 is the camera and parameter2 the node; names are matched to types by position, so
    // the two lists must keep the same order and length.
    Reflector<ParticleOverdrawRenderPass>("quarn::render::passes::ParticleOverdrawRenderPass")
        .base<quarn::render::passes::DefaultRenderPass>()
        .constructor<>()
        .constructor<quarn::objects::Camera*, quarn::objects::Node*>({"parameter1", "parameter2"})
        .property("texture", &ParticleOverdrawRenderPass::getTexture, &ParticleOverdrawRenderPass::setTexture);
}

void reflectEffects()
{
    using quarn::fx::BlurRenderPass;
    // The one registered constructor takes no arguments, so a script creates the pass first and
    // then sets deviation, kernel size, texture and swizzle operator through properties.
    Reflector<BlurRenderPass>("quarn::fx::BlurRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("standardDeviation", &BlurRenderPass::getStandardDeviation, &BlurRenderPass::setStandardDeviation)
        .property("kernelSize", &BlurRenderPass::getKernelSize, &BlurRenderPass::setKernelSize)
        .property("texture", &BlurRenderPass::getTexture, &BlurRenderPass::setTexture)
        .property("swizzleOperator", &BlurRenderPass::getSwizzleOperator, &BlurRenderPass::setSwizzleOperator)
        .refPtr();
    using quarn::fx::MotionBlurPass;
    Reflector<MotionBlurPass>("quarn::fx::MotionBlurPass")
        .base<quarn::render::QuadRenderPass>()
        .constructor<>()
        .property("alpha", &MotionBlurPass::getAlpha, &MotionBlurPass::setAlpha)
        .property("bufferCount", &MotionBlurPass::getBufferCount, &MotionBlurPass::setBufferCount)
        .property("feedback", &MotionBlurPass::getFeedback, &MotionBlurPass::setFeedback)
        .refPtr();
    using quarn::fx::OutlineRenderPass;
    // Exceptions are handled through three methods and not through a container property, so
    // reflection can change them but offers no way to list them.
    Reflector<OutlineRenderPass>("quarn::fx::OutlineRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .method("addException", &OutlineRenderPass::addException)
        .method("removeException", &OutlineRenderPass::removeException)
        .method("removeAllExceptions", &OutlineRenderPass::removeAllExceptions)
        .method("createOutlineShader", &OutlineRenderPass::createOutlineShader)
        .refPtr();
    using quarn::fx::AlphaTransitionMaterial;
    // The one material among these effects; texture is added here, and the rest comes from the
    // Material base.
    Reflector<AlphaTransitionMaterial>("quarn::fx::AlphaTransitionMaterial")
        .base<quarn::graphics::Material>()
        .constructor<>()
        .property("texture", &AlphaTransitionMaterial::getTexture, &AlphaTransitionMaterial::setTexture)
        .refPtr();
    // The duration is passed at construction, as no property is registered for it.
    Reflector<quarn::fx::AlphaTransitionController>("quarn::fx::AlphaTransitionController")
        .base<quarn::core::Controller>()
        .constructor<>()
        .constructor<float>({"duration"})
        .refPtr();
    using quarn::fx::ScriptRenderPass;
    Reflector<ScriptRenderPass>("quarn::fx::ScriptRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("script", &ScriptRenderPass::getScript, &ScriptRenderPass::setScript)
        .refPtr();
}

} // namespace quarn::fxreflectors
