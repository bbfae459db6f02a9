#include "quarn/render/passes/customviewrenderpass.h"

#include "quarn/render/backend/commandlist.h"

namespace quarn::render::passes {

namespace {

// Puts the camera's planes back however drawing ends.
class PlanesScope
{
public:
    PlanesScope(quarn::objects::Camera& camera, float nearPlane, float farPlane)
        : m_camera(camera), m_nearPlane(camera.getNearPlane()), m_farPlane(camera.getFarPlane())
    {
        applyCullPlanes(m_camera, nearPlane, farPlane);
    }
    PlanesScope(const PlanesScope&) = delete;
    PlanesScope& operator=(const PlanesScope&) = delete;
    ~PlanesScope()
    {
        m_camera.setNearPlane(m_nearPlane);
        m_camera.setFarPlane(m_farPlane);
    }

private:
    quarn::objects::Camera& m_camera;
    float m_nearPlane;
    float m_farPlane;
};

} // namespace

void applyCullPlanes(quarn::objects::Camera& camera, float nearPlane, float farPlane)
{
    if (nearPlane > 0.0f)
        camera.setNearPlane(nearPlane);
    if (farPlane > 0.0f)
        camera.setFarPlane(farPlane);
}

void SetCullPlanesCallback::set(quarn::objects::Camera* camera, float nearPlane, float farPlane)
{
    m_camera = camera;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
}

void SetCullPlanesCallback::run(const backend::Command&)
{
    if (m_camera)
        applyCullPlanes(*m_camera, m_nearPlane, m_farPlane);
}

void CustomViewRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                                    quarn::objects::Camera* camera)
{
    quarn::objects::Camera* own = getCamera();
    if (!own) {
        SeparateRenderPass::drawImpl(visibilitySet, renderer, camera);
        return;
    }
    PlanesScope planes(*own, m_nearPlane, m_farPlane);
    SeparateRenderPass::drawImpl(visibilitySet, renderer, camera);
}

void CustomViewRenderPass::compile(backend::CommandList& commands)
{
    quarn::objects::Camera* own = getCamera();
    m_setPlanes.set(own, m_nearPlane, m_farPlane);
    commands.add(backend::Command::callback(&m_setPlanes));
    SeparateRenderPass::compile(commands);
    if (own)
        m_restorePlanes.set(own, own->getNearPlane(), own->getFarPlane());
    else
        m_restorePlanes.set(nullptr, -1.0f, -1.0f);
    commands.add(backend::Command::callback(&m_restorePlanes));
}

void CustomViewRenderPass::setNearPlane(float nearPlane)
{
    m_nearPlane = nearPlane;
    invalidateOwner();
}

void CustomViewRenderPass::setFarPlane(float farPlane)
{
    m_farPlane = farPlane;
    invalidateOwner();
}

} // namespace quarn::render::passes
