/*
 * Registers the render queues, the render passes and the two renderer classes, with the
 * constructors, properties and methods through which reflection can build and configure them.
 * reflectRender() runs the groups in order, and inside each group a base stands before the classes
 * derived from it. Both renderers get their list of passes from the same accessor template, so the
 * property behaves alike on each. Derived passes register only what they add to their base.
 */
#include "quarn/core/dumpable.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/grid.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/render/passlistaccessors.h"
#include "quarn/reflectors/render/renderreflectors.h"
#include "quarn/render/boundingvolumepass.h"
#include "quarn/render/multipassrenderer.h"
#include "quarn/render/nonparanoidrenderqueue.h"
#include "quarn/render/passes/customviewrenderpass.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/passes/orthogonalrenderpass.h"
#include "quarn/render/passes/singlematerialrenderpass.h"
#include "quarn/render/passes/skyboxrenderpass.h"
#include "quarn/render/passes/subsetrenderpass.h"
#include "quarn/render/quadrenderpass.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderqueue.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/render/singlematerialrenderqueue.h"

namespace quarn::renderreflectors {

using quarn::reflect::Reflector;
using quarn::render::MultiPassRenderer;
using quarn::render::QuadRenderPass;
using quarn::render::Renderer;
using quarn::render::RenderPass;
using quarn::render::RenderQueue;
using quarn::render::SeparateRenderPass;
using quarn::render::passes::DefaultRenderPass;
using quarn::render::passes::OrthogonalRenderPass;
using quarn::render::passes::SingleMaterialRenderPass;

// The general queue comes first because the two others name it as their base. They add only a
// constructor, so they differ in behaviour and not in what can be configured.
void reflectRenderQueues()
{
    Reflector<RenderQueue>("quarn::render::RenderQueue").constructor<>();
    Reflector<quarn::render::NonParanoidRenderQueue>("quarn::render::NonParanoidRenderQueue")
        .base<RenderQueue>()
        .constructor<>();
    Reflector<quarn::render::SingleMaterialRenderQueue>("quarn::render::SingleMaterialRenderQueue")
        .base<RenderQueue>()
        .constructor<>();
}

// The root of the pass classes registered below. Enabling, target, global shader, clearing and
// name are declared once here, so a derived pass has no need to repeat them. It has a default
// constructor as well, so a plain RenderPass can be made through reflection.
quarn::reflect::Type* reflectRenderPass()
{
    return Reflector<RenderPass>("quarn::render::RenderPass")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Dumpable>()
        .constructor<>()
        .property("enabled", &RenderPass::isEnabled, &RenderPass::setEnabled)
        .property("renderTarget", &RenderPass::getRenderTarget, &RenderPass::setRenderTarget)
        .property("globalShader", &RenderPass::getGlobalShader, &RenderPass::setGlobalShader)
        .property("clearFlags", &RenderPass::getClearFlags, &RenderPass::setClearFlags)
        .property("clearColor", &RenderPass::getClearColor, &RenderPass::setClearColor)
        .property("name", &RenderPass::getName, &RenderPass::setName)
        .method("draw", &RenderPass::draw)
        .method("setup", &RenderPass::setup)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectRenderer()
{
    // A named reflector is needed because the pass list is added by a function that takes the
    // reflector as an argument and so cannot stand inside the chain.
    Reflector<Renderer> reflector("quarn::render::Renderer");
    reflector.base<quarn::objects::Visitor>()
        .constructor<>()
        .property("viewport", &Renderer::getViewport, &Renderer::setViewport)
        .property("statisticsEnabled", &Renderer::isStatisticsEnabled, &Renderer::setStatisticsEnabled)
        .method("render", &Renderer::render)
        .method("renderScene", &Renderer::renderScene);
    // Adds the passes property with its iterator, counter, adder and remover. The template
    // argument must be the class being reflected, since the accessors fetch a pointer of that type
    // from the owner value.
    PassListAccessors<Renderer>::add(reflector);
    reflector.refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectMultiPassRenderer()
{
    // No base is declared, so statisticsEnabled and the pass list are registered here in their own
    // right and are not taken over from Renderer.
    Reflector<MultiPassRenderer> reflector("quarn::render::MultiPassRenderer");
    reflector.constructor<>().property("statisticsEnabled", &MultiPassRenderer::isStatisticsEnabled,
                                       &MultiPassRenderer::setStatisticsEnabled);
    PassListAccessors<MultiPassRenderer>::add(reflector);
    return reflector.type();
}

// Order matters inside this group: DefaultRenderPass stands before SingleMaterialRenderPass, and
// SeparateRenderPass before OrthogonalRenderPass, as each second class names the first as its
// base.
void reflectStandardPasses()
{
    Reflector<DefaultRenderPass>("quarn::render::passes::DefaultRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("camera", &DefaultRenderPass::getCamera, &DefaultRenderPass::setCamera)
        .property("scene", &DefaultRenderPass::getScene, &DefaultRenderPass::setScene);
    // Camera and scene come from DefaultRenderPass, so only the constructor is left to register.
    Reflector<SingleMaterialRenderPass>("quarn::render::passes::SingleMaterialRenderPass")
        .base<DefaultRenderPass>()
        .constructor<>();
    // Derives from RenderPass and not from DefaultRenderPass, so it has to declare camera and
    // scene itself, next to the renderer it adds.
    Reflector<SeparateRenderPass>("quarn::render::SeparateRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("camera", &SeparateRenderPass::getCamera, &SeparateRenderPass::setCamera)
        .property("renderer", &SeparateRenderPass::getRenderer, &SeparateRenderPass::setRenderer)
        .property("scene", &SeparateRenderPass::getScene, &SeparateRenderPass::setScene);
    Reflector<OrthogonalRenderPass>("quarn::render::passes::OrthogonalRenderPass")
        .base<SeparateRenderPass>()
        .constructor<>();
    // The quad, the input texture and the input render target have getters only, so a caller can
    // work on the objects they answer but cannot replace them through these properties. Material,
    // projection matrix and pixel format can be set. The resolution is offered as a method, with
    // no property to read it back.
    Reflector<QuadRenderPass>("quarn::render::QuadRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("quad", &QuadRenderPass::getQuad)
        .property("inputTexture", &QuadRenderPass::getInputTexture)
        .property("inputRenderTarget", &QuadRenderPass::getInputRenderTarget)
        .property("material", &QuadRenderPass::getMaterial, &QuadRenderPass::setMaterial)
        .property("projectionMatrix", &QuadRenderPass::getProjectionMatrix, &QuadRenderPass::setProjectionMatrix)
        .property("pixelFormat", &QuadRenderPass::getPixelFormat, &QuadRenderPass::setPixelFormat)
        .method("setResolution", &QuadRenderPass::setResolution);
}

// Has to run after reflectStandardPasses(), because BoundingVolumePass builds on DefaultRenderPass
// and CustomViewRenderPass on SeparateRenderPass, both of which are registered there.
void reflectSpecialPasses()
{
    using quarn::render::BoundingVolumePass;
    using quarn::render::passes::CustomViewRenderPass;
    using quarn::render::passes::NameSubset;
    using quarn::render::passes::SkyboxRenderPass;
    using quarn::render::passes::Subset;
    using quarn::render::passes::SubsetRenderPass;
    Reflector<BoundingVolumePass>("quarn::render::BoundingVolumePass")
        .base<DefaultRenderPass>()
        .constructor<>()
        .property("drawAABBs", &BoundingVolumePass::getDrawAABBs, &BoundingVolumePass::setDrawAABBs)
        .property("drawSpheres", &BoundingVolumePass::getDrawSpheres, &BoundingVolumePass::setDrawSpheres);
    Reflector<SkyboxRenderPass>("quarn::render::passes::SkyboxRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .property("camera", &SkyboxRenderPass::getCamera, &SkyboxRenderPass::setCamera)
        .property("visual", &SkyboxRenderPass::getVisual, &SkyboxRenderPass::setVisual);
    // No constructor is registered for the base, so reflection makes subsets through a derived
    // class such as NameSubset. The negated flag is declared here and so applies to derived
    // subsets too.
    Reflector<Subset>("quarn::render::passes::Subset")
        .base<quarn::core::RefCounted>()
        .property("negated", &Subset::isNegated, &Subset::setNegated)
        .refPtr();
    // The three argument names belong to the template types by position: a string for name, then
    // one bool each for substring and caseSensitive. Reordering one list without the other would
    // mislabel the arguments.
    Reflector<NameSubset>("quarn::render::passes::NameSubset")
        .base<Subset>()
        .constructor<std::string, bool, bool>({"name", "substring", "caseSensitive"});
    // Can be made empty and given its subset later, or take the subset at once. It follows Subset,
    // whose pointer its second constructor takes.
    Reflector<SubsetRenderPass>("quarn::render::passes::SubsetRenderPass")
        .base<RenderPass>()
        .constructor<>()
        .constructor<Subset*>({"parameter1"})
        .property("subset", &SubsetRenderPass::getSubset, &SubsetRenderPass::setSubset);
    // Camera, renderer and scene come from SeparateRenderPass, and only the two plane distances
    // are added.
    Reflector<CustomViewRenderPass>("quarn::render::passes::CustomViewRenderPass")
        .base<SeparateRenderPass>()
        .constructor<>()
        .property("nearPlane", &CustomViewRenderPass::getNearPlane, &CustomViewRenderPass::setNearPlane)
        .property("farPlane", &CustomViewRenderPass::getFarPlane, &CustomViewRenderPass::setFarPlane);
}

// RenderPass has to be in place before the two groups of passes, and the standard group before the
// special one, so a new pass belongs after the group that holds its base.
void reflectRender()
{
    reflectRenderQueues();
    reflectRenderPass();
    reflectRenderer();
    reflectMultiPassRenderer();
    reflectStandardPasses();
    reflectSpecialPasses();
}

} // namespace quarn::renderreflectors
