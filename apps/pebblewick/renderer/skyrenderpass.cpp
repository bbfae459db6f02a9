/*
 * Keeps a private camera and a private renderer for the sky, both made in the constructor. Drawing
 * directly goes through drawImpl(), which copies the main camera's rotation and then lets the base
 * class draw. Compiling instead records cull, viewport and draw commands against the scene and
 * camera held by the pass.
 */
#include "apps/pebblewick/renderer/skyrenderpass.h"

#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderqueue.h"

namespace quarn::pebblewick::renderer {

SkyRenderPass::SkyRenderPass()
{
    setName("SkyRenderPass");
    setCamera(quarn::objects::CameraRefPtr(new quarn::objects::Camera()).get());
    // The sky is drawn behind everything: depth and stencil cleared, the
    // depth test always passing and nothing written to depth.
    quarn::render::RenderPassRefPtr plain(new quarn::render::RenderPass());
    plain->setClearFlags(6);
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::DepthBufferState* depth = shader->getOrCreateDepthBufferState();
    depth->setEnabled(true);
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_ALWAYS);
    depth->setWritable(false);
    // The depth state lives in a shader set for the whole inner pass, so sky materials need not
    // set it themselves.
    plain->setGlobalShader(shader.get());
    quarn::render::RendererRefPtr renderer(new quarn::render::Renderer());
    renderer->addPass(plain.get());
    setRenderer(renderer.get());
}

void SkyRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                             quarn::objects::Camera* camera)
{
    // Only the rotation is copied, never the position. With either camera missing, the last
    // rotation stays.
    if (getCamera() && camera)
        getCamera()->setRotation(camera->rotationAbsolute());
    SeparateRenderPass::drawImpl(visibilitySet, renderer, camera);
}

void SkyRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    // The cull command goes in before the draw command and uses the same scene camera.
    quarn::render::backend::addCullCommand(commands, getScene(), getCamera());
    commands.add(quarn::render::backend::Command::viewport(0, 0, -1, -1));
    commands.add(quarn::render::backend::Command::draw(quarn::render::RenderQueue::defaultQueue(), getCamera()));
}

} // namespace quarn::pebblewick::renderer
