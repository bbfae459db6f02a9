#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/stats/statrecorder.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

// A horizontal bar in the XY plane split into segments whose lengths are in
// proportion to the values; the segments' colours cycle with period 8.
class StatBar : public quarn::objects::Visual
{
public:
    StatBar() = default;
    StatBar(const StatBar& other) = default;

    void updateMesh() override;
    void updateVertices() override;
    bool classFlag() const override { return true; }
    Visual* clone() const override { return new StatBar(*this); }

    float getWidth() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float getHeight() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    float getAlpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    // One per segment; a change of their number needs FLAG_MESH_DIRTY.
    std::vector<float>& values() { return m_values; }
    const std::vector<float>& values() const { return m_values; }

    // The colour of segment i: channel r, g, b off when bit 0, 1, 2 of i is set.
    static void segmentColor(std::uint32_t index, std::uint8_t rgb[3]);

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_alpha = 1.0f;
    std::vector<float> m_values;
};

// Feeds one segment of a bar with the mean of its recorder's window. The
// bar is counted, as the statistic may outlive the scene that shows it.
class StatBarUpdater : public quarn::core::StatRecorder
{
public:
    StatBarUpdater(StatBar* bar, std::uint32_t index) : m_bar(bar), m_index(index) {}

    void record(const quarn::core::StatValue& value, quarn::core::Stat& stat) override;

private:
    quarn::core::RefPtr<StatBar> m_bar;
    std::uint32_t m_index;
};

} // namespace quarn::visuals
