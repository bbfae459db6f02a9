/*
 * Keeps a switch and one bitwise operation under ID_LOGICAL_BLEND. The two are set independently:
 * an operation chosen while the state is off is remembered, but plays no part in equality until
 * the state is on.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// A bitwise operation between drawn and stored colours.
class LogicalBlendState : public RenderState
{
public:
    // The values are written out, so reordering the names does not renumber them.
    enum BlendOperation : std::int32_t {
        CLEAR = 0,
        SET = 1,
        COPY = 2,
        COPY_INVERTED = 3,
        NOOP = 4,
        INVERT = 5,
        AND = 6,
        NAND = 7,
        OR = 8,
        NOR = 9,
        XOR = 10,
        EQUIV = 11,
        AND_REVERSE = 12,
        AND_INVERTED = 13,
        OR_REVERSE = 14,
        OR_INVERTED = 15
    };

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { change(m_enabled, enabled); }
    BlendOperation getOperation() const { return m_operation; }
    void setOperation(BlendOperation operation) { change(m_operation, operation); }

    void merge(const RenderState& other) override;

protected:
    explicit LogicalBlendState(RenderStateCache* cache) : RenderState(ID_LOGICAL_BLEND, cache) {}
    LogicalBlendState(const LogicalBlendState&) = default;
    LogicalBlendState& operator=(const LogicalBlendState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    bool m_enabled = false;
    // Enabling a new state without choosing an operation gives OR.
    BlendOperation m_operation = OR;
};

using LogicalBlendStateRefPtr = quarn::core::RefPtr<LogicalBlendState>;

} // namespace quarn::graphics
