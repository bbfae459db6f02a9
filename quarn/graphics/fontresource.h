#pragma once

#include "quarn/assets/resource.h"
#include "quarn/graphics/font.h"

namespace quarn::graphics {

// Lets the resource manager hold a font. Loading, unloading and restoring do
// nothing: a font lives in system memory.
class FontResource : public quarn::assets::Resource
{
public:
    explicit FontResource(Font* font = nullptr) : m_font(font) {}
    FontResource(const FontResource& other) = default;

    quarn::core::RefCounted* data() override { return m_font.get(); }
    std::uint32_t size() const override { return m_font ? m_font->getImage().getSizeInBytes() : 0; }
    std::string toString() const override { return m_font ? m_font->describe() : std::string(); }
    virtual FontResource* clone() const { return new FontResource(*this); }

    Font* getFont() const { return m_font.get(); }
    void setFont(Font* font) { m_font = font; }

private:
    FontRefPtr m_font;
};

using FontResourceRefPtr = quarn::core::RefPtr<FontResource>;

} // namespace quarn::graphics
