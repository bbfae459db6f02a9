#pragma once

#include "quarn/objects/grid.h"
#include "quarn/render/renderpass.h"

namespace quarn::fx {

// Darkens what lies in the shadow volumes of the casters, for every light
// the renderer collected, with the depth-pass stencil method: front faces
// of each volume count up and back faces down, then a full-screen quad
// blends black at 0.4 over every pixel whose count is not zero. It tests
// against the depth the earlier passes left and needs a stencil buffer.
class StencilShadowPass : public quarn::render::RenderPass
{
public:
    StencilShadowPass();
    ~StencilShadowPass() override;

    // Compiled, the pass only switches target and clears: no shadows.
    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::objects::Grid* getQuad() const { return m_quad.get(); }

private:
    void drawQuad();

    quarn::core::RefPtr<quarn::objects::Grid> m_quad;
    bool m_compiledWarningLogged = false;
};

using StencilShadowPassRefPtr = quarn::core::RefPtr<StencilShadowPass>;

} // namespace quarn::fx
