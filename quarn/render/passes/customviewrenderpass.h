#pragma once

#include "quarn/objects/camera.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::render::passes {

// Sets a camera's near and far planes when a compiled list runs it; a value
// of 0 or less keeps the camera's own. Without a camera it does nothing.
class SetCullPlanesCallback : public backend::RenderCallback
{
public:
    void set(quarn::objects::Camera* camera, float nearPlane, float farPlane);
    void run(const backend::Command& command) override;

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    float getNearPlane() const { return m_nearPlane; }
    float getFarPlane() const { return m_farPlane; }

private:
    quarn::objects::CameraRefPtr m_camera;
    float m_nearPlane = -1.0f;
    float m_farPlane = -1.0f;
};

// Gives the camera the planes while drawing a separate scene; each plane of
// 0 or less keeps the camera's own. The camera gets its planes back after.
void applyCullPlanes(quarn::objects::Camera& camera, float nearPlane, float farPlane);

// A separate scene drawn with near and far planes of its own. Each pass has
// its own pair of callbacks, so two compiled passes keep their own values.
class CustomViewRenderPass : public SeparateRenderPass
{
public:
    CustomViewRenderPass() = default;

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    float getNearPlane() const { return m_nearPlane; }
    void setNearPlane(float nearPlane);
    float getFarPlane() const { return m_farPlane; }
    void setFarPlane(float farPlane);

private:
    float m_nearPlane = -1.0f;
    float m_farPlane = -1.0f;
    SetCullPlanesCallback m_setPlanes;
    SetCullPlanesCallback m_restorePlanes;
};

} // namespace quarn::render::passes
