#pragma once

#include "quarn/render/immediateonlynotice.h"
#include "quarn/render/passes/subset.h"
#include "quarn/render/renderpass.h"

namespace quarn::render::passes {

// Draws the renderer's visible nodes that its subset selects (all of them
// without a subset). Compiled it only switches targets and clears.
class SubsetRenderPass : public RenderPass
{
public:
    SubsetRenderPass();
    explicit SubsetRenderPass(Subset* subset);

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    Subset* getSubset() const { return m_subset.get(); }
    void setSubset(Subset* subset) { m_subset = subset; }

private:
    SubsetRefPtr m_subset;
    ImmediateOnlyNotice m_notice;
};

} // namespace quarn::render::passes
