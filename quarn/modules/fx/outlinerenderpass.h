#pragma once

#include <set>

#include "quarn/graphics/color.h"
#include "quarn/graphics/shader.h"
#include "quarn/objects/node.h"
#include "quarn/render/immediateonlynotice.h"
#include "quarn/render/renderpass.h"

namespace quarn::fx {

// Draws thick lines around the visible, non-blending objects over what the
// earlier passes left: each is drawn again with one shader that rasterises
// its back faces as wide smoothed lines in one flat colour. Nodes can be
// exempted. Drawn directly only; compiled it only switches and clears.
class OutlineRenderPass : public quarn::render::RenderPass
{
public:
    OutlineRenderPass();
    ~OutlineRenderPass() override;

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // Null is ignored; a node is held once.
    void addException(quarn::objects::Node* node);
    void removeException(quarn::objects::Node* node);
    void removeAllExceptions() { m_exceptions.clear(); }
    bool isException(quarn::objects::Node* node) const { return m_exceptions.count(node) > 0; }

    static quarn::graphics::Shader* createOutlineShader(float width, const quarn::graphics::Color& color);
    quarn::graphics::Shader* getOutlineShader() const { return m_outlineShader.get(); }

private:
    // Only the width the shader is made with; nothing changes it later.
    float m_lineWidth = 3.0f;
    quarn::graphics::ShaderRefPtr m_outlineShader;
    // Not held: a node leaving the scene should not be kept alive by this.
    std::set<quarn::objects::Node*> m_exceptions;
    quarn::render::ImmediateOnlyNotice m_notice;
};

using OutlineRenderPassRefPtr = quarn::core::RefPtr<OutlineRenderPass>;

} // namespace quarn::fx
