#pragma once

#include <cstdint>

#include "quarn/graphics/vertexgenerator.h"

namespace quarn::graphics {

// A transform from source vertices to target vertices of the same layout.
class VertexFilter : public VertexGenerator
{
public:
    using VertexGenerator::filter;

    // Refuses formats that are not valid.
    bool prepare(const VertexFormat& format) override;
    void generate(std::uint8_t* data, std::uint32_t count) override { transform(data, data, count); }
    // Source and target may be the same memory.
    virtual void transform(const std::uint8_t* source, std::uint8_t* target, std::uint32_t count) = 0;

    // Transforms the source's vertices into the target, which takes the
    // source's format and vertex count; the same buffer is filtered in place.
    void filter(VertexBuffer& source, VertexBuffer& target);
};

using VertexFilterRefPtr = quarn::core::RefPtr<VertexFilter>;

} // namespace quarn::graphics
