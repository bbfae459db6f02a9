/*
 * Hands a camera and this pass's render queue to a list of entity callbacks, then has them run.
 * compile() records them as commands for later, while drawImpl() executes them on the spot. Both
 * paths go through the callbacks in the order they were added, starting with the cut box callback
 * from the constructor.
 */
#include "apps/pebblewick/renderer/worldmodelrenderpass.h"

#include "apps/pebblewick/renderer/cutboxrendercallback.h"
#include "apps/pebblewick/renderer/passworld.h"
#include "quarn/render/backend/commandlist.h"

namespace quarn::pebblewick::renderer {

WorldModelRenderPass::WorldModelRenderPass()
{
    setName("WorldModelPass");
    addCallback(new CutBoxRenderCallback());
}

WorldModelRenderPass::~WorldModelRenderPass() = default;

void WorldModelRenderPass::addCallback(worldmodel::EntityRenderCallback* callback)
{
    m_callbacks.emplace_back(callback);
}

void WorldModelRenderPass::setCamera(quarn::objects::Camera* camera)
{
    if (camera == m_camera.get())
        return;
    // The compiled callbacks were given the old camera, so the owner is invalidated to have them
    // set up again.
    m_camera = camera;
    invalidateOwner();
}

void WorldModelRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    // Checked before the base class compiles, so without a level not even the base's commands are
    // recorded.
    if (!PassWorld::current())
        return;
    RenderPass::compile(commands);
    for (const auto& callback : m_callbacks) {
        callback->setCamera(m_camera.get());
        callback->setRenderQueue(&renderQueue());
        // The command gets a bare pointer while m_callbacks keeps ownership, so the callback has
        // to outlive the compiled commands.
        commands.add(quarn::render::backend::Command::callback(callback.get()));
    }
}

void WorldModelRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer&,
                                    quarn::objects::Camera* camera)
{
    for (const auto& callback : m_callbacks) {
        callback->setCamera(camera);
        callback->setRenderQueue(&renderQueue());
        callback->execute();
    }
}

} // namespace quarn::pebblewick::renderer
