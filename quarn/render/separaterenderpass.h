#pragma once

#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderpass.h"

namespace quarn::render {

// Renders a separate scene with a renderer of its own, then gives the
// calling renderer's lights back to the display.
class SeparateRenderPass : public RenderPass
{
public:
    SeparateRenderPass();

    // Every pass of the own renderer appends its commands; none of its own.
    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;
    void dump(std::ostream& out) const override;

    // The own renderer draws the own scene with renderScene from the camera
    // given, else the own camera; the display's matrices are kept.
    void renderSeparately(quarn::objects::Camera* camera);

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);
    quarn::objects::Node* getScene() const { return m_scene.get(); }
    void setScene(quarn::objects::Node* scene);
    Renderer* getRenderer() const { return m_renderer.get(); }
    void setRenderer(Renderer* renderer);

private:
    quarn::objects::CameraRefPtr m_camera;
    quarn::objects::NodeRefPtr m_scene;
    RendererRefPtr m_renderer;
};

using SeparateRenderPassRefPtr = quarn::core::RefPtr<SeparateRenderPass>;

} // namespace quarn::render
