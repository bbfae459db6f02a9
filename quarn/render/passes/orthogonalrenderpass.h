#pragma once

#include "quarn/render/separaterenderpass.h"

namespace quarn::render::passes {

// A separate scene drawn flat, without culling, through an orthographic
// camera of 2 by 2 units from -1 to 1 in depth: overlays such as the
// profiler display.
class OrthogonalRenderPass : public SeparateRenderPass
{
public:
    OrthogonalRenderPass();

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // The projection used without camera: the diagonal (1, 1, -1, 1).
    static const quarn::math::Matrix& defaultProjection();
};

} // namespace quarn::render::passes
