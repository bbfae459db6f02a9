#pragma once

#include <memory>
#include <vector>

#include "apps/pebblewick/renderer/entityrendercallback.h"
#include "quarn/objects/camera.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick::renderer {

// Runs entity render callbacks over the current level's world; the game's
// own draws every cut box. Compiles to nothing while the current stage is
// no level.
class WorldModelRenderPass : public quarn::render::RenderPass
{
public:
    WorldModelRenderPass();
    ~WorldModelRenderPass() override;

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // The pass takes ownership.
    void addCallback(worldmodel::EntityRenderCallback* callback);
    const std::vector<std::unique_ptr<worldmodel::EntityRenderCallback>>& getCallbacks() const { return m_callbacks; }

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Camera* camera);

private:
    std::vector<std::unique_ptr<worldmodel::EntityRenderCallback>> m_callbacks;
    quarn::objects::CameraRefPtr m_camera;
};

using WorldModelRenderPassRefPtr = quarn::core::RefPtr<WorldModelRenderPass>;

} // namespace quarn::pebblewick::renderer
