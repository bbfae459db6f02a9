/*
 * Keeps the parameters of fog as one render state: mode, colour, density, start and end. The
 * setters pass the field and its new value to change rather than assigning directly, and a new
 * setter should do the same. merge takes over the whole set from another state, and equalsImpl
 * compares it.
 */
#pragma once

#include "quarn/graphics/color.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Fixed-function fog.
class FogState : public RenderState
{
public:
    enum Mode : std::int32_t { FOG_NONE = 0, FOG_LINEAR = 1, FOG_EXP = 2, FOG_EXP2 = 3 };

    Mode getMode() const { return m_mode; }
    void setMode(Mode mode) { change(m_mode, mode); }
    const Color& getColor() const { return m_color; }
    void setColor(const Color& color) { change(m_color, color); }
    float getDensity() const { return m_density; }
    void setDensity(float density) { change(m_density, density); }
    float getStart() const { return m_start; }
    void setStart(float start) { change(m_start, start); }
    float getEnd() const { return m_end; }
    void setEnd(float end) { change(m_end, end); }

    void merge(const RenderState& other) override;

protected:
    // Protected, so only derived classes and friends can make a fog state.
    explicit FogState(RenderStateCache* cache) : RenderState(ID_FOG, cache) {}
    FogState(const FogState&) = default;
    FogState& operator=(const FogState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    // Fog starts switched off; the values below are stored all the same.
    Mode m_mode = FOG_NONE;
    Color m_color{0.8f, 0.8f, 0.8f, 1.0f};
    float m_density = 1.0f;
    float m_start = 0.0f;
    float m_end = 1.0f;
};

using FogStateRefPtr = quarn::core::RefPtr<FogState>;

} // namespace quarn::graphics
