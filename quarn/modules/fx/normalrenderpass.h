#pragma once

#include "quarn/render/immediateonlynotice.h"
#include "quarn/render/renderpass.h"
#include "quarn/visuals/immediatemodevisual.h"

namespace quarn::render {

// A debugging aid: draws every visible visual's vertex normals (red) and
// face normals (blue) as lines at their stored length. It lives with the
// effects because its lines are an immediate-mode visual. Drawn directly
// only; without a camera it draws nothing.
class NormalRenderPass : public RenderPass
{
public:
    NormalRenderPass();
    ~NormalRenderPass() override;

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::visuals::ImmediateModeVisual* getLines() const { return m_lines.get(); }

private:
    void addNormals(quarn::objects::Node& node);

    quarn::visuals::ImmediateModeVisualRefPtr m_lines;
    ImmediateOnlyNotice m_notice;
};

} // namespace quarn::render
