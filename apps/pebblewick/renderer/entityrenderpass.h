#pragma once

#include "quarn/core/identifier.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick::renderer {

// Draws those visible nodes that belong to entities of one type of the
// current level's world; nothing while the current stage is no level.
class EntityRenderPass : public quarn::render::RenderPass
{
public:
    EntityRenderPass();
    explicit EntityRenderPass(quarn::core::Identifier entityType);

    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::core::Identifier getEntityType() const { return m_entityType; }

private:
    quarn::core::Identifier m_entityType;
};

using EntityRenderPassRefPtr = quarn::core::RefPtr<EntityRenderPass>;

} // namespace quarn::pebblewick::renderer
