/*
 * Draws a row of textured quads through its own renderer, whose orthogonal pass shares this pass's
 * scene node. Each draw first rebuilds that node's children from the shown entries for the current
 * display size and then lets the base class draw, so entries may be added, shown or hidden between
 * draws.
 */
#include "apps/pebblewick/renderer/mirvwatchrenderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/render/passes/orthogonalrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::pebblewick::renderer {

MirvWatchRenderPass::MirvWatchRenderPass()
{
    quarn::objects::NodeRefPtr scene(new quarn::objects::Node());
    quarn::core::RefPtr<quarn::render::passes::OrthogonalRenderPass> ortho(
        new quarn::render::passes::OrthogonalRenderPass());
    ortho->setScene(scene.get());
    quarn::render::RendererRefPtr renderer(new quarn::render::Renderer());
    renderer->addPass(ortho.get());
    setRenderer(renderer.get());
    setScene(scene.get());
}

void MirvWatchRenderPass::layout(std::uint32_t displayWidth, std::uint32_t displayHeight)
{
    quarn::objects::Node* scene = getScene();
    if (!scene)
        return;
    scene->removeAllChildren();
    if (displayWidth == 0 || displayHeight == 0)
        return;
    const float w = float(displayWidth);
    const float h = float(displayHeight);
    const float slot = float(SLOT_PIXELS);
    float x = 0.0f;
    for (const MirvWatchEntryRefPtr& entry : m_entries) {
        // Hidden entries are skipped before x advances, so they leave no gap in the row.
        if (!entry->isShown())
            continue;
        x += slot;
        quarn::objects::NodeRefPtr node(new quarn::objects::Node());
        // Puts the node at the centre of its slot. On a display of 1024 by 768 the first one gets
        // x = 0.25 - 1 - 0.125 = -0.875 and y = 128 / 768 - 1, about -0.833.
        node->setTranslationXYZ(x * 2.0f / w - 1.0f - slot / w, slot / h - 1.0f, 0.0f);
        node->setVisual(entry->getQuad(displayWidth, displayHeight));
        scene->addChild(node.get());
    }
}

void MirvWatchRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                                   quarn::objects::Camera* camera)
{
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    layout(display.width(), display.height());
    SeparateRenderPass::drawImpl(visibilitySet, renderer, camera);
}

} // namespace quarn::pebblewick::renderer
