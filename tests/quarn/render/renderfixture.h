/*
 * Turns draws, buffer binds and matrix loads into text events, so that render tests can compare
 * them without graphics hardware. A NamedVertexBuffer reports to the display it was made with,
 * LoadRecordingDisplay adds the matrix loads, and its count and drawNames query the records.
 * RenderFixture installs such a display as the current one for the length of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "tests/support/recordingdisplay.h"

namespace quarn::render::test {

// A vertex buffer that writes its draws, binds and unbinds down on the
// recording display, under a name of its own.
class NamedVertexBuffer : public quarn::graphics::VertexBuffer
{
public:
    NamedVertexBuffer(quarn::test::RecordingDisplay& display, std::string name, std::uint32_t vertices)
        : VertexBuffer(USAGE_STATIC_DRAW), m_display(&display), m_name(std::move(name))
    {
        setFormatFlags(quarn::graphics::VertexFormat::VF_POSITION);
        setCount(vertices);
    }
    // Only the name and the count are recorded; the index buffer and the start position are
    // ignored.
    void draw(quarn::graphics::IndexBuffer*, std::uint32_t, std::int32_t count) override
    {
        m_display->recordDraw(m_name, static_cast<std::uint32_t>(count));
    }
    void bind(int) override { m_display->record("bind " + m_name); }
    void unbind() override { m_display->record("unbind " + m_name); }

private:
    // Not owned, so the display has to outlive the buffer.
    quarn::test::RecordingDisplay* m_display;
    std::string m_name;
};

// Records the model-view and projection loads as well; makes plain buffers.
class LoadRecordingDisplay : public quarn::test::RecordingDisplay
{
public:
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage usage) override
    {
        return new quarn::graphics::VertexBuffer(usage);
    }
    quarn::graphics::IndexBuffer* createIndexBuffer(Usage usage) override
    {
        return new quarn::graphics::IndexBuffer(usage);
    }
    void loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) override
    {
        // Loads are noted before the base class handles them. The model-view matrix is named,
        // other kinds show their number.
        record(kind == MATRIX_MODELVIEW ? "load modelview" : "load " + std::to_string(kind));
        RecordingDisplay::loadMatrix(kind, matrix);
    }
    // Counts events equal to the whole text; one that merely contains it does not count.
    int count(const std::string& event) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
    // The names in draw order, repeated when something is drawn more than once.
    std::vector<std::string> drawNames() const
    {
        std::vector<std::string> names;
        for (const auto& d : draws)
            names.push_back(d.what);
        return names;
    }
};

class RenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = new LoadRecordingDisplay;
        // The fixture keeps a plain pointer beside the installed instance, valid until
        // destroyDisplay in TearDown.
        quarn::graphics::Display::setInstance(m_display);
    }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }

    // Looks in the "renderqueue" group only. Statistics are shared by the process, so a value can
    // stem from an earlier test if nothing has set it since.
    static float stat(const char* name)
    {
        return quarn::core::Statistics::instance().getStat("renderqueue", name).getValue();
    }

    // A shader blending with a destination factor other than zero.
    static quarn::graphics::Shader* blendedShader()
    {
        auto* shader = new quarn::graphics::Shader;
        auto* blend = shader->getOrCreateAlphaBlendState();
        blend->setEnabled(true);
        // With a factor of one, the colour already in the frame buffer goes into the result in
        // full, so what was drawn before shows through.
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_ONE);
        // Returned as a plain pointer, for the caller to hold.
        return shader;
    }

    LoadRecordingDisplay* m_display = nullptr;
};

} // namespace quarn::render::test
