/*
 * Holds the switch, comparison and reference value of the alpha test. The setters go through the
 * inherited change, and merge takes over all three values together.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Drops fragments whose alpha fails a comparison with a reference.
class AlphaTestState : public RenderState, public ComparisonContainer
{
public:
    // The fragment's alpha is the left operand and the reference the right one: COMPARE_GREATER
    // with 0.5 keeps alpha 0.6 and drops alpha 0.5.
    enum AlphaCompareFunction : std::int32_t {
        COMPARE_ALWAYS = 0,
        COMPARE_LESS = 1,
        COMPARE_LESS_EQUAL = 2,
        COMPARE_GREATER = 3,
        COMPARE_GREATER_EQUAL = 4,
        COMPARE_EQUAL = 5,
        COMPARE_NOT_EQUAL = 6,
        COMPARE_NEVER = 7
    };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { change(m_enabled, enabled); }
    AlphaCompareFunction getFunction() const { return m_function; }
    void setFunction(AlphaCompareFunction function) { change(m_function, function); }
    float getReference() const { return m_reference; }
    void setReference(float reference) { change(m_reference, reference); }

    void merge(const RenderState& other) override;

protected:
    explicit AlphaTestState(RenderStateCache* cache) : RenderState(ID_ALPHA_TEST, cache) {}
    AlphaTestState(const AlphaTestState&) = default;
    AlphaTestState& operator=(const AlphaTestState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    bool m_enabled = false;
    // With this default, enabling the test alone drops nothing; a function must be chosen as well.
    AlphaCompareFunction m_function = COMPARE_ALWAYS;
    float m_reference = 0.0f;
};

using AlphaTestStateRefPtr = quarn::core::RefPtr<AlphaTestState>;

} // namespace quarn::graphics
