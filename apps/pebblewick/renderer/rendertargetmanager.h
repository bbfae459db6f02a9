#pragma once

#include <array>
#include <cstddef>

#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/texture.h"

namespace quarn::pebblewick::renderer {

// The render targets the game's passes share, in fixed slots; one for the
// whole program, kept by the render settings.
class RenderTargetManager
{
public:
    enum RenderTargetIndex {
        RT_SHADOW_MAP = 0,
        RT_PRE_PASS = 1,
        RT_SHADOW_TEXTURE = 2,
        RT_SCENE = 3,
        RT_TEMP1 = 4,
        RT_TEMP2 = 5,
        RT_HIGHLIGHT = 6,
        RT_FRAME_BUFFER = 7
    };
    static constexpr std::size_t TARGET_COUNT = 8;

    // An index outside the slots is ignored.
    void registerRenderTarget(int index, quarn::graphics::RenderTarget* target);
    // Empty for an unused slot or an index outside the slots.
    quarn::graphics::RenderTarget* getRenderTarget(int index) const;
    // The first colour and the first depth texture of the slot's target;
    // empty when the slot is empty or its target renders into no such
    // texture.
    quarn::graphics::Texture* getColorBuffer(int index) const;
    quarn::graphics::Texture* getDepthBuffer(int index) const;
    void clear();

private:
    std::array<quarn::graphics::RenderTargetRefPtr, TARGET_COUNT> m_targets;
};

} // namespace quarn::pebblewick::renderer
