/*
 * Filters the visible nodes into a set local to each draw and hands that to renderVisibleNodes, so
 * the set the renderer shares with its other passes stays as culling left it.
 */
#include "quarn/render/passes/subsetrenderpass.h"

#include "quarn/objects/camera.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render::passes {

SubsetRenderPass::SubsetRenderPass()
{
    setName("SubsetRenderPass");
}

SubsetRenderPass::SubsetRenderPass(Subset* subset) : SubsetRenderPass()
{
    m_subset = subset;
}

void SubsetRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    m_notice.logOnce(getName());
}

void SubsetRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer&, quarn::objects::Camera* camera)
{
    if (!camera)
        return;
    if (!m_subset) {
        renderVisibleNodes(*camera, renderQueue(), visibilitySet);
        return;
    }
    // A plain subset keeps the nodes it contains; a negated one makes wanted false, so a node is
    // kept when contains returns false.
    const bool wanted = !m_subset->isNegated();
    quarn::scene::VisibilitySet selected;
    for (quarn::objects::Node* node : visibilitySet.visible())
        if (m_subset->contains(*node) == wanted)
            selected.addVisible(node);
    renderVisibleNodes(*camera, renderQueue(), selected);
}

} // namespace quarn::render::passes
