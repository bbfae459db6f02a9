/*
 * Turns a material key into a textured quad: the key gives a material, the material its first
 * texture, and the texture the size of the node. Each missing link yields null and is passed on,
 * so a bad key ends in a small quad rather than a failure.
 */
#include "apps/pebblewick/pellix/hudquad.h"

#include "apps/pebblewick/materials/defaultmaterial.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/grid.h"

namespace quarn::pebblewick::pellix {

namespace {

// Without a texture a quad is this many pixels wide and high.
constexpr float UNTEXTURED_SIZE = 10.0f;

} // namespace

quarn::graphics::Material* hudMaterial(const std::string& key)
{
    auto* material = quarn::assets::ResourceManager::instance().getResourceAs<materials::DefaultMaterial>(key);
    if (!material)
        QUARN_LOG(LOG_WARNING) << "Hud: no material " << key << std::endl;
    return material;
}

// The pointer carries no reference; the texture unit keeps the texture.
quarn::graphics::Texture* hudTexture(quarn::graphics::Material* material)
{
    quarn::graphics::Shader* shader = material ? material->shader() : nullptr;
    quarn::graphics::TextureState* textures = shader ? shader->getTextureState() : nullptr;
    return textures ? textures->textureUnit(0).getTexture().get() : nullptr;
}

void makeHudQuad(quarn::objects::Node& node, quarn::graphics::Material* material)
{
    quarn::core::RefPtr<quarn::objects::Grid> grid = new quarn::objects::Grid(1.0f, 1.0f, 2, 2);
    grid->setMaterial(material);
    node.setVisual(grid.get());
    // A texture of 256 by 64 gives a scale of 256, -64, 1. The negative height cancels the
    // negative y scale of the HUD's root, so the picture stands upright. The size is read once, at
    // this call.
    if (quarn::graphics::Texture* texture = hudTexture(material))
        node.setScaleXYZ(float(texture->getWidth()), -float(texture->getHeight()), 1.0f);
    else
        node.setScaleXYZ(UNTEXTURED_SIZE, -UNTEXTURED_SIZE, 1.0f);
}

quarn::objects::NodeRefPtr createHudQuad(const std::string& materialKey)
{
    quarn::objects::NodeRefPtr node = new quarn::objects::Node;
    makeHudQuad(*node, hudMaterial(materialKey));
    return node;
}

} // namespace quarn::pebblewick::pellix
