#pragma once

#include <cstdint>

#include "quarn/core/filter.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/vertexformat.h"

namespace quarn::graphics {

class VertexBuffer;

// Fills or changes vertex attributes in place, one pass over a buffer.
class VertexGenerator : public quarn::core::Filter<VertexFormat>,
                        public quarn::core::RefCounted,
                        public quarn::core::Updateable
{
public:
    // Keeps the layout for generate().
    bool prepare(const VertexFormat& format) override;
    virtual void generate(std::uint8_t* data, std::uint32_t count) = 0;
    void update(double, double) override {}

    // Locks the buffer for writing and generates over all its vertices;
    // nothing for an empty buffer or one prepare() refuses.
    void filter(VertexBuffer& buffer);

    const VertexFormat& getFormat() const { return m_format; }
};

using VertexGeneratorRefPtr = quarn::core::RefPtr<VertexGenerator>;

} // namespace quarn::graphics
