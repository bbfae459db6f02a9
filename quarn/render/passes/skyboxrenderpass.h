#pragma once

#include "quarn/math/matrix.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/renderpass.h"

namespace quarn::render::passes {

// Draws a sky visual around its camera: with the camera's rotation and
// projection but without its translation, so the sky never comes closer.
// Without a camera it draws nothing.
class SkyboxRenderPass : public RenderPass
{
public:
    // Refreshes the pass's matrices before a compiled list draws the sky.
    class UpdateViewCallback : public backend::RenderCallback
    {
    public:
        explicit UpdateViewCallback(SkyboxRenderPass& pass) : m_pass(pass) {}
        void run(const backend::Command& command) override;

    private:
        SkyboxRenderPass& m_pass;
    };

    SkyboxRenderPass();
    ~SkyboxRenderPass() override;

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // The inverse of the camera's absolute rotation, without translation.
    static quarn::math::Matrix rotationOnlyView(quarn::objects::Camera& camera);

    quarn::objects::Visual* getVisual() const { return m_visual.get(); }
    void setVisual(quarn::objects::Visual* visual);
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);
    const quarn::math::Matrix& getProjection() const { return m_projection; }
    const quarn::math::Matrix& getView() const { return m_view; }

private:
    // Copies the camera's projection and computes the view; false without
    // a camera.
    bool updateMatrices();

    quarn::objects::VisualRefPtr m_visual;
    quarn::objects::CameraRefPtr m_camera;
    quarn::math::Matrix m_projection;
    quarn::math::Matrix m_view;
    UpdateViewCallback m_updateView;
};

} // namespace quarn::render::passes
