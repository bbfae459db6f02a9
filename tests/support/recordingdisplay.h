#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/math/matrix.h"

namespace quarn::objects {
class Light;
}

namespace quarn::test {

class RecordingDisplay;

// A render target whose colour and depth buffers live in memory, sized by
// setSize (or by the display mode for the frame buffer). Clearing fills
// them, so tests can read back what a pass cleared to.
class MemoryRenderTarget : public quarn::graphics::RenderTarget
{
public:
    MemoryRenderTarget(RecordingDisplay& display, std::string name) : m_display(&display), m_name(std::move(name)) {}

    void bind() override;
    void unbind() override;
    void clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth) override;

    void setSize(std::uint32_t width, std::uint32_t height)
    {
        m_width = width;
        m_height = height;
        m_colors.assign(static_cast<std::size_t>(width) * height, quarn::graphics::Color(0, 0, 0, 0));
        m_depths.assign(static_cast<std::size_t>(width) * height, 1.0f);
        setViewport(quarn::graphics::Viewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)));
    }
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    const quarn::graphics::Color& pixel(std::uint32_t x, std::uint32_t y) const { return m_colors.at(y * m_width + x); }
    float depth(std::uint32_t x, std::uint32_t y) const { return m_depths.at(y * m_width + x); }
    const std::string& name() const { return m_name; }

private:
    RecordingDisplay* m_display;
    std::string m_name;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::vector<quarn::graphics::Color> m_colors;
    std::vector<float> m_depths;
};

// A null display for scene and renderer tests: it keeps real matrix stacks
// and records, in one ordered event list, clears, render-target binds,
// render states sent, lights and the draws that buffers report through
// recordDraw. Render targets are memory-backed.
class RecordingDisplay : public quarn::graphics::NullDisplay
{
public:
    struct Clear
    {
        std::uint32_t flags;
        quarn::graphics::Color color;
    };
    struct LightChange
    {
        std::uint32_t index;
        const quarn::objects::Light* light;
    };
    struct Draw
    {
        std::string what;
        std::uint32_t count;
    };

    RecordingDisplay()
    {
        for (auto& stack : m_stacks)
            stack.assign(1, quarn::math::Matrix::IDENTITY);
    }

    // ---- matrix stacks, one per kind ----
    void pushMatrix(std::uint32_t kind) override { stack(kind).push_back(stack(kind).back()); }
    void popMatrix(std::uint32_t kind) override
    {
        if (stack(kind).size() == 1)
            QUARN_THROW(quarn::core::Exception, "Matrix stack " + std::to_string(kind) + " popped while empty");
        stack(kind).pop_back();
    }
    void loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override { stack(kind).back() = matrix; }
    void multMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override
    {
        stack(kind).back() = stack(kind).back() * matrix;
    }
    quarn::math::Matrix getMatrix(std::uint32_t kind) const override { return m_stacks.at(kind).back(); }
    std::size_t stackDepth(std::uint32_t kind) const { return m_stacks.at(kind).size(); }

    // ---- recorded operations ----
    void clear(std::uint32_t flags, const quarn::graphics::Color& color) override
    {
        clears.push_back({flags, color});
        record("clear " + std::to_string(flags));
    }
    void setLight(std::uint32_t index, const quarn::objects::Light* light) override
    {
        lights.push_back({index, light});
        record("light " + std::to_string(index) + (light ? " on" : " off"));
    }
    quarn::graphics::RenderState& recordApplication(std::uint32_t id) override
    {
        record(std::string("apply ") + quarn::graphics::RenderState::getRenderStateName(id));
        return NullDisplay::recordApplication(id);
    }
    // Called by the buffers that draw on this display.
    void recordDraw(const std::string& what, std::uint32_t count)
    {
        draws.push_back({what, count});
        record("draw " + what + " " + std::to_string(count));
    }
    void record(const std::string& event) { events.push_back(event); }

    // Render targets are memory-backed and named "target1", "target2" ...
    quarn::graphics::RenderTarget* createRenderTarget() override
    {
        return new MemoryRenderTarget(*this, "target" + std::to_string(++m_targets));
    }

    std::vector<std::string> events;
    std::vector<Clear> clears;
    std::vector<LightChange> lights;
    std::vector<Draw> draws;

protected:
    // The display's own frame buffer, sized by the mode it was opened in.
    quarn::graphics::RenderTarget* createFrameBuffer() override
    {
        auto* target = new MemoryRenderTarget(*this, "frame buffer");
        target->setSize(width(), height());
        return target;
    }

private:
    std::vector<quarn::math::Matrix>& stack(std::uint32_t kind) { return m_stacks.at(kind); }

    std::array<std::vector<quarn::math::Matrix>, 5> m_stacks;
    int m_targets = 0;
};

inline void MemoryRenderTarget::bind()
{
    m_display->record("bind " + m_name);
}

inline void MemoryRenderTarget::unbind()
{
    m_display->record("unbind " + m_name);
}

inline void MemoryRenderTarget::clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth)
{
    m_display->record("clear " + m_name + " " + std::to_string(flags));
    if (flags & quarn::graphics::Display::CLEAR_FRAME_BUFFER)
        m_colors.assign(m_colors.size(), color);
    if (flags & quarn::graphics::Display::CLEAR_DEPTH_BUFFER)
        m_depths.assign(m_depths.size(), depth);
}

} // namespace quarn::test
