#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"

namespace quarn::graphics {

// Counts the samples that pass the depth test between begin and end.
class OcclusionQuery : public quarn::core::RefCounted
{
public:
    virtual void begin() = 0;
    virtual void end() = 0;
    // False while the result is not available yet.
    virtual bool getResult(std::uint32_t& samples) = 0;
};

using OcclusionQueryRefPtr = quarn::core::RefPtr<OcclusionQuery>;

} // namespace quarn::graphics
