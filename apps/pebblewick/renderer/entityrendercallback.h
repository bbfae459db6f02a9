#pragma once

#include "quarn/core/identifier.h"
#include "quarn/render/backend/command.h"

namespace quarn::objects {
class Camera;
}
namespace quarn::render {
class RenderQueue;
}

namespace quarn::pebblewick::renderer::worldmodel {

// Draws the entities of one type of the current level's world. The owning
// pass lends it a camera and a queue for each execution; the back end runs
// it from a CALLBACK command.
class EntityRenderCallback : public quarn::render::backend::RenderCallback
{
public:
    explicit EntityRenderCallback(quarn::core::Identifier entityType) : m_entityType(entityType) {}

    virtual void execute() = 0;
    void run(const quarn::render::backend::Command&) override { execute(); }

    quarn::core::Identifier getEntityType() const { return m_entityType; }
    quarn::objects::Camera* getCamera() const { return m_camera; }
    void setCamera(quarn::objects::Camera* camera) { m_camera = camera; }
    quarn::render::RenderQueue* getRenderQueue() const { return m_queue; }
    void setRenderQueue(quarn::render::RenderQueue* queue) { m_queue = queue; }

private:
    quarn::core::Identifier m_entityType;
    quarn::objects::Camera* m_camera = nullptr;
    quarn::render::RenderQueue* m_queue = nullptr;
};

} // namespace quarn::pebblewick::renderer::worldmodel
