#pragma once

#include <cstdint>
#include <ostream>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/viewport.h"

namespace quarn::graphics {

// Where drawing goes: the display's own frame buffer or a set of textures.
class RenderTarget : public quarn::core::RefCounted
{
public:
    RenderTarget() = default;
    ~RenderTarget() override = default;

    // Makes the target the destination of drawing.
    virtual void bind() = 0;
    // Makes the display frame buffer the destination again.
    virtual void unbind() = 0;
    // Clears the buffers named by the Display::ClearFlag bits.
    virtual void clear(std::uint32_t flags, const Color& color, float depth) = 0;
    // One line per attached texture; targets without textures write nothing.
    virtual void dump(std::ostream& out) const;
    // Detaches every texture; nothing to do for targets without textures.
    virtual void removeAllTextures() {}

    const Viewport& getViewport() const { return m_viewport; }
    void setViewport(const Viewport& viewport) { m_viewport = viewport; }
    bool getSRGB() const { return m_sRGB; }
    void setSRGB(bool sRGB) { m_sRGB = sRGB; }
    // Targets with a size of their own (texture targets) rather than the
    // display's.
    bool hasOwnSize() const { return m_ownSize; }

protected:
    void setOwnSize(bool ownSize) { m_ownSize = ownSize; }

private:
    Viewport m_viewport;
    bool m_sRGB = false;
    bool m_ownSize = false;
};

using RenderTargetRefPtr = quarn::core::RefPtr<RenderTarget>;

} // namespace quarn::graphics
