/*
 * Declares a filter that holds two source images and the operation to join them with, all fixed at
 * construction.
 */
#pragma once

#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelfilter.h"

namespace quarn::graphics::filters {

// Combines two images channel by channel into the target.
class CombineFilter : public PixelFilter
{
public:
    enum Operation : std::int32_t { OPERATION_ADD = 0, OPERATION_SUBTRACT = 1, OPERATION_MULTIPLY = 2 };

    CombineFilter(const ImageRefPtr& first, const ImageRefPtr& second, std::int32_t operation)
        : m_first(first), m_second(second), m_operation(operation)
    {
    }

protected:
    void filterImpl(const std::uint8_t* source, std::uint8_t* target, const PixelBufferFormat& format) override;

private:
    ImageRefPtr m_first;
    ImageRefPtr m_second;
    // Held as a plain integer, so values outside the enum can arrive; filterImpl then leaves the
    // copied pixels alone.
    std::int32_t m_operation;
};

} // namespace quarn::graphics::filters
