#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/kernel/component.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::pebblewick::kernel {

// The small window of the start dialog kernel, windowed and without depth
// buffer; destroyed at shutdown so that the game kernel makes its own.
class MiniGraphics : public Component
{
public:
    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    void setWindowSize(std::int32_t width, std::int32_t height)
    {
        m_width = width;
        m_height = height;
    }
    quarn::graphics::Display* getDisplay() const { return m_display; }

    // "game.title" followed by the build number.
    static std::string windowTitle();

private:
    quarn::graphics::Display* m_display = nullptr;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

} // namespace quarn::pebblewick::kernel
