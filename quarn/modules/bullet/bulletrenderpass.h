#pragma once

#include "quarn/modules/bullet/bulletdebugdraw.h"
#include "quarn/modules/bullet/bulletspace.h"
#include "quarn/objects/camera.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/renderpass.h"

namespace quarn::bullet {

// Shows the collision shapes and constraints of a space: the world draws
// itself through the pass's debug drawer and the lines are rendered with the
// camera. A pass without a space, or without a camera on the compiled path,
// draws nothing.
class BulletRenderPass : public quarn::render::RenderPass, public quarn::render::backend::RenderCallback
{
public:
    BulletRenderPass();
    explicit BulletRenderPass(BulletSpace* space);

    // The base pass's commands and one callback, which takes target and
    // camera from the command before it.
    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;
    void run(const quarn::render::backend::Command& command) override;

    BulletSpace* getSpace() const { return m_space.get(); }
    void setSpace(BulletSpace* space) { m_space = space; }
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);
    BulletDebugDraw& debugDraw() { return m_debugDraw; }

private:
    void drawLines(quarn::objects::Camera* camera);

    BulletSpaceRefPtr m_space;
    quarn::objects::CameraRefPtr m_camera;
    BulletDebugDraw m_debugDraw;
};

using BulletRenderPassRefPtr = quarn::core::RefPtr<BulletRenderPass>;

} // namespace quarn::bullet
