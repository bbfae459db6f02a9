#pragma once

#include <cstdint>

namespace quarn::graphics {

// Observer of the display; not reference counted. The display
// keeps each at most once and tells it `removed` when it drops it.
class DisplayListener
{
public:
    virtual ~DisplayListener() = default;
    virtual void resized(std::uint32_t /*width*/, std::uint32_t /*height*/) {}
    virtual void activated(bool /*active*/) {}
    virtual void removed() {}
};

} // namespace quarn::graphics
