#pragma once

#include <cstdint>

namespace quarn::graphics {

class Display;

// The display's record of the render states last applied per kind
// (Part 4.140). Only what the display needs so far: it is made with the
// display and invalidated when the display closes. The current and default
// states and applyState come with the render-state issue.
class RenderStateCache
{
public:
    explicit RenderStateCache(Display& display) : m_display(&display) {}
    RenderStateCache(const RenderStateCache&) = delete;
    RenderStateCache& operator=(const RenderStateCache&) = delete;

    // Forgets every applied state.
    void invalidate() { ++m_invalidations; }

    Display* getDisplay() const { return m_display; }
    // How often invalidate ran; for tests.
    std::uint32_t getInvalidationCount() const { return m_invalidations; }

private:
    Display* m_display;
    std::uint32_t m_invalidations = 0;
};

} // namespace quarn::graphics
