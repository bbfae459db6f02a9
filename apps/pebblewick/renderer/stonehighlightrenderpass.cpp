/*
 * Draws the nodes of held stones a second time with the shader set on this pass. The direct path,
 * drawImpl(), asks the current world for those nodes and draws them at once. The compiled path
 * leaves the choice of nodes to a HighlightVisibilityTester when the commands run.
 */
#include "apps/pebblewick/renderer/stonehighlightrenderpass.h"

#include <vector>

#include "apps/pebblewick/renderer/highlightvisibilitytester.h"
#include "apps/pebblewick/renderer/passworld.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::pebblewick::renderer {

void StoneHighlightRenderPass::setCamera(quarn::objects::Camera* camera)
{
    if (camera == m_camera.get())
        return;
    // compile() puts this camera into the commands, so a change has to invalidate the owner;
    // setting the same camera again returns early and costs nothing.
    m_camera = camera;
    invalidateOwner();
}

void StoneHighlightRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer&,
                                        quarn::objects::Camera* camera)
{
    PassWorld* world = PassWorld::current();
    if (!world || !camera || !world->isAiming())
        return;
    std::vector<quarn::objects::Node*> nodes;
    world->heldStoneNodes(nodes);
    if (nodes.empty())
        return;
    // A set of its own replaces the one passed in, which keeps everything but the held stones out
    // of this pass.
    quarn::scene::VisibilitySet held;
    for (quarn::objects::Node* node : nodes)
        held.addVisible(node);
    quarn::render::renderVisibleNodes(*camera, renderQueue(), held);
}

void StoneHighlightRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    quarn::render::RenderQueue* queue = quarn::render::RenderQueue::defaultQueue();
    queue->setGlobalShader(getGlobalShader());
    quarn::render::backend::addCullAndDrawCommands(new HighlightVisibilityTester(), commands, m_camera.get(),
                                                   nullptr, queue);
}

} // namespace quarn::pebblewick::renderer
