/*
 * Declares a pass that has two sources for its camera, one for compiled commands and one for
 * direct drawing.
 */
#pragma once

#include "quarn/objects/camera.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick::renderer {

// Draws the stones the player holds while aiming.
class StoneHighlightRenderPass : public quarn::render::RenderPass
{
public:
    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);

private:
    // Used by compile() alone; drawImpl() draws with the camera it is handed. Holding a reference
    // keeps the camera alive between compilations.
    quarn::objects::CameraRefPtr m_camera;
};

using StoneHighlightRenderPassRefPtr = quarn::core::RefPtr<StoneHighlightRenderPass>;

} // namespace quarn::pebblewick::renderer
