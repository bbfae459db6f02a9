/*
 * Holds the settings of the stencil test as one render state: mask, reference, compare function
 * and an operation for each of the three outcomes. The function and the operations are stored as
 * single bytes and cast to and from their enums in the accessors. The setters hand each new value
 * to change() of the base class, while merge takes over the whole set.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Stencil testing and the operations on the stencil buffer.
class StencilBufferState : public RenderState, public ComparisonContainer
{
public:
    // Values must stay within 0 to 255, since setFunction narrows them to a byte; 256 would become
    // 0, which is COMPARE_ALWAYS.
    enum StencilCompareFunction : std::int32_t {
        COMPARE_ALWAYS = 0,
        COMPARE_LESS = 1,
        COMPARE_LESS_EQUAL = 2,
        COMPARE_GREATER = 3,
        COMPARE_GREATER_EQUAL = 4,
        COMPARE_EQUAL = 5,
        COMPARE_NOT_EQUAL = 6,
        COMPARE_NEVER = 7
    };
    // The same byte limit holds here, as the setters of all three operations narrow the value.
    enum StencilOperation : std::int32_t {
        STENCIL_KEEP = 0,
        STENCIL_ZERO = 1,
        STENCIL_REPLACE = 2,
        STENCIL_INCR = 3,
        STENCIL_DECR = 4,
        STENCIL_INVERT = 5
    };

    std::uint32_t getMask() const { return m_mask; }
    void setMask(std::uint32_t mask) { change(m_mask, mask); }
    std::uint8_t getReference() const { return m_reference; }
    // The parameter type limits references to 0 to 255; an int of 256 passed in arrives as 0.
    void setReference(std::uint8_t reference) { change(m_reference, reference); }
    bool isEnabled() const { return m_enabled; }
    // Any non-zero value switches it on.
    void setEnabled(std::int32_t enabled) { change(m_enabled, enabled != 0); }
    // The form the reflected property writes, matching its getter.
    void setEnabled(bool enabled) { change(m_enabled, enabled); }
    StencilCompareFunction getFunction() const { return static_cast<StencilCompareFunction>(m_function); }
    void setFunction(StencilCompareFunction function) { change(m_function, static_cast<std::uint8_t>(function)); }
    StencilOperation getFailOperation() const { return static_cast<StencilOperation>(m_failOperation); }
    void setFailOperation(StencilOperation operation) { change(m_failOperation, static_cast<std::uint8_t>(operation)); }
    StencilOperation getZFailOperation() const { return static_cast<StencilOperation>(m_zFailOperation); }
    void setZFailOperation(StencilOperation operation)
    {
        change(m_zFailOperation, static_cast<std::uint8_t>(operation));
    }
    StencilOperation getZPassOperation() const { return static_cast<StencilOperation>(m_zPassOperation); }
    void setZPassOperation(StencilOperation operation)
    {
        change(m_zPassOperation, static_cast<std::uint8_t>(operation));
    }

    void merge(const RenderState& other) override;

protected:
    explicit StencilBufferState(RenderStateCache* cache) : RenderState(ID_STENCIL_BUFFER, cache) {}
    StencilBufferState(const StencilBufferState&) = default;
    StencilBufferState& operator=(const StencilBufferState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    // Only the lowest bit is set: under this mask 2 gives 0 and 3 gives 1.
    std::uint32_t m_mask = 1;
    std::uint8_t m_reference = 0;
    // On by default, but with COMPARE_ALWAYS and STENCIL_KEEP for each outcome the test passes and
    // the buffer stays as it is.
    bool m_enabled = true;
    std::uint8_t m_function = COMPARE_ALWAYS;
    std::uint8_t m_failOperation = STENCIL_KEEP;
    std::uint8_t m_zFailOperation = STENCIL_KEEP;
    std::uint8_t m_zPassOperation = STENCIL_KEEP;
};

using StencilBufferStateRefPtr = quarn::core::RefPtr<StencilBufferState>;

} // namespace quarn::graphics
