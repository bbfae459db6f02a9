#pragma once

#include "quarn/render/separaterenderpass.h"

namespace quarn::pebblewick::renderer {

// Draws its own sky scene with a camera of its own that turns with the main
// camera but never moves, so the sky stays at infinity.
class SkyRenderPass : public quarn::render::SeparateRenderPass
{
public:
    SkyRenderPass();

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;
};

using SkyRenderPassRefPtr = quarn::core::RefPtr<SkyRenderPass>;

} // namespace quarn::pebblewick::renderer
