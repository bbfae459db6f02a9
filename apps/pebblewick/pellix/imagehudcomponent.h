#pragma once

#include <cstdint>

#include "apps/pebblewick/pellix/orientedhudcomponent.h"
#include "quarn/graphics/material.h"

namespace quarn::pebblewick::pellix {

// One picture on the HUD, its texture's size in pixels, at the screen's
// centre or its top left corner.
class ImageHudComponent : public OrientedHudComponent
{
public:
    enum Alignment : std::int32_t { ALIGN_CENTER = 0, ALIGN_TOP_LEFT = 1 };

    ImageHudComponent(quarn::graphics::Material* material, Hud* hud);
    ~ImageHudComponent() override;

    // Moves the picture to where its alignment puts it on the display.
    void place();

    std::int32_t getAlignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }
    quarn::graphics::Material* getMaterial() const { return m_material.get(); }

private:
    std::int32_t m_alignment = ALIGN_CENTER;
    quarn::graphics::MaterialRefPtr m_material;
};

using ImageHudComponentRefPtr = quarn::core::RefPtr<ImageHudComponent>;

} // namespace quarn::pebblewick::pellix
