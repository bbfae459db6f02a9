/*
 * Narrows the visibility set handed to the pass down to the nodes whose entity type, looked up in
 * the current PassWorld at each draw, equals the type fixed at construction, and renders just
 * those into the pass's queue.
 */
#include "apps/pebblewick/renderer/entityrenderpass.h"

#include "apps/pebblewick/renderer/passworld.h"
#include "quarn/objects/camera.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::pebblewick::renderer {

EntityRenderPass::EntityRenderPass() : EntityRenderPass(quarn::core::Identifier()) {}

EntityRenderPass::EntityRenderPass(quarn::core::Identifier entityType) : m_entityType(entityType)
{
    setName("EntityRenderPass");
}

void EntityRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer&,
                                quarn::objects::Camera* camera)
{
    PassWorld* world = PassWorld::current();
    if (!world || !camera)
        return;
    quarn::scene::VisibilitySet ofType;
    for (quarn::objects::Node* node : visibilitySet.visible()) {
        quarn::core::Identifier type;
        // The lookup's result is tested first, so a node of no entity is not drawn, even by a pass
        // built with the default identifier.
        if (world->findEntityType(node, type) && type == m_entityType)
            ofType.addVisible(node);
    }
    quarn::render::renderVisibleNodes(*camera, renderQueue(), ofType);
}

} // namespace quarn::pebblewick::renderer
