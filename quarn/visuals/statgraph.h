#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/stats/statrecorder.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

// The recent history of one value as the filled area under its curve, the
// oldest sample on the left, in the XY plane.
class StatGraph : public quarn::objects::Visual
{
public:
    StatGraph() = default;
    StatGraph(const StatGraph& other) = default;

    void updateMesh() override;
    void updateVertices() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new StatGraph(*this); }

    std::int32_t getSampleCount() const { return m_sampleCount; }
    // The vertex count follows, so the mesh is rebuilt.
    void setSampleCount(std::int32_t count);
    float getWidth() const { return m_width; }
    void setWidth(float width);
    float getHeight() const { return m_height; }
    void setHeight(float height);
    // The value drawn at full height.
    float getMaximum() const { return m_maximum; }
    void setMaximum(float maximum) { m_maximum = maximum; }
    float getAlpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    // Oldest first.
    std::vector<float>& values() { return m_values; }
    const std::vector<float>& values() const { return m_values; }

private:
    std::int32_t m_sampleCount = 100;
    float m_width = 1.0f;
    float m_height = 0.5f;
    float m_maximum = 0.0f;
    float m_alpha = 1.0f;
    std::vector<float> m_values;
};

// Copies the recorder's recent samples and maximum into a graph. The graph
// is counted: the statistic keeps its listeners for good, long after the
// scene that showed the graph is gone.
class StatGraphUpdater : public quarn::core::StatRecorder
{
public:
    explicit StatGraphUpdater(StatGraph* graph) : m_graph(graph) {}

    void record(const quarn::core::StatValue& value, quarn::core::Stat& stat) override;

private:
    quarn::core::RefPtr<StatGraph> m_graph;
};

} // namespace quarn::visuals
