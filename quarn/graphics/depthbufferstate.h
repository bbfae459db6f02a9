/*
 * Keeps the depth settings of one render state, with every setter passing through the inherited
 * change. The constructors are protected, so objects are made as part of a derived class.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Depth testing, depth writes and polygon offset.
class DepthBufferState : public RenderState, public ComparisonContainer
{
public:
    enum DepthCompareFunction : std::int32_t {
        COMPARE_ALWAYS = 0,
        COMPARE_LESS = 1,
        COMPARE_LESS_EQUAL = 2,
        COMPARE_GREATER = 3,
        COMPARE_GREATER_EQUAL = 4,
        COMPARE_EQUAL = 5,
        COMPARE_NOT_EQUAL = 6,
        COMPARE_NEVER = 7
    };

    DepthCompareFunction getFunction() const { return m_function; }
    void setFunction(DepthCompareFunction function) { change(m_function, function); }
    bool isEnabled() const { return m_enabled; }
    // Once this is off in two states, equalsImpl takes them as equal whatever their other fields
    // hold.
    void setEnabled(bool enabled) { change(m_enabled, enabled); }
    bool isWritable() const { return m_writable; }
    void setWritable(bool writable) { change(m_writable, writable); }
    float getPolygonOffsetFactor() const { return m_polygonOffsetFactor; }
    void setPolygonOffsetFactor(float factor) { change(m_polygonOffsetFactor, factor); }
    float getPolygonOffsetUnits() const { return m_polygonOffsetUnits; }
    void setPolygonOffsetUnits(float units) { change(m_polygonOffsetUnits, units); }
    // The usual offset: factor -1 and the units, each its own change.
    void setPolygonOffset(float units)
    {
        // An argument of -2 leaves factor -1 and units -2. An argument of 0 still leaves the
        // factor at -1, so removing the offset takes setPolygonOffsetFactor(0) as well.
        setPolygonOffsetFactor(-1.0f);
        setPolygonOffsetUnits(units);
    }

    bool differs(const RenderState& current) const override;
    void merge(const RenderState& other) override;

protected:
    explicit DepthBufferState(RenderStateCache* cache) : RenderState(ID_DEPTH_BUFFER, cache) {}
    DepthBufferState(const DepthBufferState&) = default;
    DepthBufferState& operator=(const DepthBufferState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    // A fragment must be strictly nearer to pass. Drawing the same geometry a second time gives
    // equal depths and needs COMPARE_LESS_EQUAL or COMPARE_EQUAL.
    DepthCompareFunction m_function = COMPARE_LESS;
    bool m_enabled = true;
    bool m_writable = true;
    float m_polygonOffsetFactor = 0.0f;
    float m_polygonOffsetUnits = 0.0f;
};

using DepthBufferStateRefPtr = quarn::core::RefPtr<DepthBufferState>;

} // namespace quarn::graphics
