#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/texture.h"
#include "quarn/objects/grid.h"

namespace quarn::pebblewick::renderer {

// One texture the watch overlay shows: its file, and the texture and quad
// loaded from it on first use.
class MirvWatchEntry : public quarn::core::RefCounted
{
public:
    explicit MirvWatchEntry(const std::string& fileName, bool shown = true) : m_fileName(fileName), m_shown(shown) {}

    const std::string& getFileName() const { return m_fileName; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

    // The quad sized for a display of the given pixels; an empty quad when
    // the texture cannot be loaded. Built on first use.
    quarn::objects::Grid* getQuad(std::uint32_t displayWidth, std::uint32_t displayHeight);
    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }

private:
    std::string m_fileName;
    bool m_shown;
    quarn::graphics::TextureRefPtr m_texture;
    quarn::core::RefPtr<quarn::objects::Grid> m_quad;
};

using MirvWatchEntryRefPtr = quarn::core::RefPtr<MirvWatchEntry>;

} // namespace quarn::pebblewick::renderer
