#pragma once

#include "quarn/assets/genericimporter.h"
#include "quarn/core/identifier.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/fontresource.h"

namespace quarn::graphics {

// Base of the font file readers: fills a Font.
class FontImporter : public quarn::assets::GenericImporter<Font, quarn::core::Identifier::encodeName("font")>
{
protected:
    quarn::assets::ResourceRefPtr wrapImpl(const FontRefPtr& font) override
    {
        return quarn::assets::ResourceRefPtr(new FontResource(font.get()));
    }
};

} // namespace quarn::graphics
