#pragma once

#include "quarn/graphics/pixelfilter.h"

namespace quarn::graphics::filters {

// Flips rows (top becomes bottom) or mirrors columns, level by level; block
// compressed images flip vertically block by block.
class FlipFilter : public PixelFilter
{
public:
    explicit FlipFilter(bool vertical = true) : m_vertical(vertical) {}

protected:
    bool setupPixelFormat(PixelFormat& format) override;
    void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) override;

private:
    std::int32_t m_vertical;
};

} // namespace quarn::graphics::filters
