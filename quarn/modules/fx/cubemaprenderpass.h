#pragma once

#include "quarn/graphics/texture.h"
#include "quarn/objects/node.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::fx {

// Renders the surroundings of one node into the six faces of a cube map
// every frame, from the node's position with the node itself hidden, for
// materials that sample "cubeMap".
class CubeMapRenderPass : public quarn::render::SeparateRenderPass
{
public:
    static constexpr std::uint32_t FACE_SIZE = 512;

    CubeMapRenderPass();
    ~CubeMapRenderPass() override;

    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::objects::Node* getNode() const { return m_node.get(); }
    void setNode(quarn::objects::Node* node) { m_node = node; }
    quarn::graphics::Texture* getCubeMap() const { return m_cubeMap.get(); }

private:
    void renderFaces(quarn::render::Renderer& renderer);

    quarn::objects::NodeRefPtr m_node;
    quarn::graphics::TextureRefPtr m_cubeMap;
};

using CubeMapRenderPassRefPtr = quarn::core::RefPtr<CubeMapRenderPass>;

} // namespace quarn::fx
