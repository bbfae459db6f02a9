/*
 * Holds the factors, constant colour, operation and on/off flag that decide how a drawn colour is
 * combined with the stored one. The setters pass through the inherited change, while merge copies
 * the fields directly after takeOverFrom.
 */
#pragma once

#include "quarn/graphics/color.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// How drawn colours mix with the frame buffer.
class AlphaBlendState : public RenderState
{
public:
    // Each factor is a weight for one side of the blend. With operation 0, BLEND_SRC_ALPHA as
    // source and BLEND_INV_SRC_ALPHA as destination, a drawn 0.8 at alpha 0.25 over a stored 0.4
    // gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5.
    enum BlendFactor : std::int32_t {
        BLEND_ZERO = 0,
        BLEND_ONE = 1,
        BLEND_SRC_COLOR = 2,
        BLEND_INV_SRC_COLOR = 3,
        BLEND_SRC_ALPHA = 4,
        BLEND_INV_SRC_ALPHA = 5,
        BLEND_DST_COLOR = 6,
        BLEND_INV_DST_COLOR = 7,
        BLEND_DST_ALPHA = 8,
        BLEND_INV_DST_ALPHA = 9,
        BLEND_CONSTANT_COLOR = 10,
        BLEND_INV_CONSTANT_COLOR = 11,
        BLEND_CONSTANT_ALPHA = 12,
        BLEND_INV_CONSTANT_ALPHA = 13,
        BLEND_SRC_ALPHA_SAT = 14
    };

    const Color& getBlendColor() const { return m_blendColor; }
    void setBlendColor(const Color& color) { change(m_blendColor, color); }
    BlendFactor getSourceFactor() const { return m_sourceFactor; }
    void setSourceFactor(BlendFactor factor) { change(m_sourceFactor, factor); }
    BlendFactor getDestinationFactor() const { return m_destinationFactor; }
    void setDestinationFactor(BlendFactor factor) { change(m_destinationFactor, factor); }
    // 0 add, 1 subtract, 2 reverse subtract, 3 minimum, 4 maximum; only
    // merge and clone change it.
    std::int32_t getBlendOperation() const { return m_blendOperation; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { change(m_enabled, enabled); }

    bool differs(const RenderState& current) const override;
    void merge(const RenderState& other) override;

protected:
    // Protected, as are the copy operations, so code outside the class hierarchy cannot construct
    // or copy a state directly.
    explicit AlphaBlendState(RenderStateCache* cache) : RenderState(ID_ALPHA_BLEND, cache) {}
    AlphaBlendState(const AlphaBlendState&) = default;
    AlphaBlendState& operator=(const AlphaBlendState&) = default;

    // Two disabled states blend alike whatever their factors.
    bool equalsImpl(const RenderState& other) const override;

private:
    // Matters just for the four constant factors.
    Color m_blendColor{0.0f, 0.0f, 0.0f, 1.0f};
    // One and zero together reproduce the drawn colour unchanged, the same result as with blending
    // disabled.
    BlendFactor m_sourceFactor = BLEND_ONE;
    BlendFactor m_destinationFactor = BLEND_ZERO;
    std::int32_t m_blendOperation = 0;
    bool m_enabled = false;
};

using AlphaBlendStateRefPtr = quarn::core::RefPtr<AlphaBlendState>;

} // namespace quarn::graphics
