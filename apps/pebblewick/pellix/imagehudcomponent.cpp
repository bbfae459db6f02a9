/*
 * Builds the picture's quad on the component's own node and positions it on request.
 */
#include "apps/pebblewick/pellix/imagehudcomponent.h"

#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudquad.h"

namespace quarn::pebblewick::pellix {

ImageHudComponent::ImageHudComponent(quarn::graphics::Material* material, Hud* hud)
    : OrientedHudComponent(hud), m_material(material)
{
    makeHudQuad(*m_node, material);
}

ImageHudComponent::~ImageHudComponent() = default;

// Neither the constructor nor setAlignment() calls this, so it has to follow them. Any alignment
// other than top left is centred: 800 by 600 gives 400, 300.
void ImageHudComponent::place()
{
    if (m_alignment == ALIGN_TOP_LEFT) {
        m_node->setTranslationXYZ(0.0f, 0.0f, 0.0f);
        return;
    }
    const Hud::DisplaySize size = Hud::displaySize();
    m_node->setTranslationXYZ(float(size.width) / 2.0f, float(size.height) / 2.0f, 0.0f);
}

} // namespace quarn::pebblewick::pellix
