#pragma once

#include "quarn/graphics/renderstate.h"
#include "quarn/math/vector.h"

namespace quarn::graphics {

// How primitives are rasterised: fill mode, line width, point sizes and
// attenuation, colour mask, line smoothing.
class FillState : public RenderState
{
public:
    enum FillMode : std::int32_t { FILL_SOLID = 0, FILL_WIREFRAME = 1, FILL_POINTS = 2 };

    // Constant, linear and quadratic; read with a fourth component of 1.
    quarn::math::Vector getPointDistanceAttenuation() const;
    void setPointDistanceAttenuation(const quarn::math::Vector& attenuation);
    float getLineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { change(m_lineWidth, width); }
    float getPointSize() const { return m_pointSize; }
    void setPointSize(float size);
    float getMinPointSize() const { return m_minPointSize; }
    void setMinPointSize(float size);
    // Negative: the device's maximum.
    float getMaxPointSize() const { return m_maxPointSize; }
    void setMaxPointSize(float size);
    // One byte per channel, red highest; 255 writes the channel.
    std::uint32_t getColorMask() const { return m_colorMask; }
    void setColorMask(std::uint32_t mask) { change(m_colorMask, mask); }
    FillMode getMode() const { return static_cast<FillMode>(m_mode); }
    void setMode(FillMode mode) { change(m_mode, static_cast<std::uint8_t>(mode)); }
    bool getLineSmooth() const { return m_lineSmooth; }
    // Any non-zero value switches it on.
    void setLineSmooth(std::int32_t smooth) { change(m_lineSmooth, smooth != 0); }
    // The form the reflected property writes, matching its getter.
    void setLineSmooth(bool smooth) { change(m_lineSmooth, smooth); }
    bool getPointSprites() const { return m_pointSprites; }
    void setPointSprites(bool on) { change(m_pointSprites, on); }

    void merge(const RenderState& other) override;

protected:
    explicit FillState(RenderStateCache* cache) : RenderState(ID_FILL, cache) {}
    FillState(const FillState&) = default;
    FillState& operator=(const FillState&) = default;

    // Bit for bit.
    bool equalsImpl(const RenderState& other) const override;

private:
    float m_attenuation[3] = {1.0f, 0.0f, 0.0f};
    float m_lineWidth = 1.0f;
    float m_pointSize = 1.0f;
    float m_minPointSize = 0.0f;
    float m_maxPointSize = -1.0f;
    std::uint32_t m_colorMask = 0xffffffffu;
    std::uint8_t m_mode = FILL_SOLID;
    bool m_lineSmooth = false;
    bool m_pointSprites = false;
};

using FillStateRefPtr = quarn::core::RefPtr<FillState>;

} // namespace quarn::graphics
