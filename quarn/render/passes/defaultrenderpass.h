#pragma once

#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/render/renderpass.h"

namespace quarn::render::passes {

// Culls and draws a scene of its own, from its own camera or else the
// renderer's; the renderer's culling result is not used.
class DefaultRenderPass : public RenderPass
{
public:
    DefaultRenderPass() = default;
    DefaultRenderPass(quarn::objects::Camera* camera, quarn::objects::Node* scene);

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);
    quarn::objects::Node* getScene() const { return m_scene.get(); }
    void setScene(quarn::objects::Node* scene);

private:
    quarn::objects::CameraRefPtr m_camera;
    quarn::objects::NodeRefPtr m_scene;
};

} // namespace quarn::render::passes
