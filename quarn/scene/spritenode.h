#pragma once

#include <string>

#include "quarn/graphics/displaylistener.h"
#include "quarn/graphics/texture.h"
#include "quarn/objects/node.h"

namespace quarn::scene {

// Shows one image on a flat grid, scaled in x and y by the image's size in
// pixels over the display's, recomputed on every resize the display reports
// (its owner adds it to the display's listeners). Never culled, never hit by
// rays.
class SpriteNode : public quarn::objects::Node, public quarn::graphics::DisplayListener
{
public:
    SpriteNode();
    // Loads the image; a missing file throws.
    explicit SpriteNode(const std::string& fileName);
    SpriteNode(const SpriteNode& other);
    SpriteNode& operator=(const SpriteNode&) = delete;
    ~SpriteNode() override;

    // Visits with the code "inside" whatever it is given.
    void traverse(quarn::objects::Visitor& visitor, int code) override;
    void traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum) override;
    // Visits with the code "outside": rays report nothing here.
    void traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray& ray) override;
    SpriteNode* clone() const override { return new SpriteNode(*this); }
    // The node's matrix times the sprite's scale in x and y.
    void calculateMatrix(quarn::math::Matrix& matrix) override;

    void resized(std::uint32_t width, std::uint32_t height) override;

    // The sprite is unchanged when the file cannot be loaded.
    void loadImage(const std::string& fileName);
    const quarn::graphics::TextureRefPtr& getTexture() const { return m_texture; }
    // A texture gets a fresh grid and sprite material; null keeps the visual.
    void setTexture(quarn::graphics::Texture* texture);

    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

private:
    quarn::graphics::TextureRefPtr m_texture;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

using SpriteNodeRefPtr = quarn::core::RefPtr<SpriteNode>;

} // namespace quarn::scene
