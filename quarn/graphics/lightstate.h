/*
 * Keeps a single on/off flag under ID_LIGHT, on by default. The setter passes through the
 * inherited change() instead of assigning directly, and the protected constructors leave creation
 * and copying to derived classes and friends.
 */
#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// Whether fixed-function lighting is on.
class LightState : public RenderState
{
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { change(m_enabled, enabled); }

    bool differs(const RenderState& current) const override;
    void merge(const RenderState& other) override;

protected:
    explicit LightState(RenderStateCache* cache) : RenderState(ID_LIGHT, cache) {}
    LightState(const LightState&) = default;
    LightState& operator=(const LightState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    bool m_enabled = true;
};

using LightStateRefPtr = quarn::core::RefPtr<LightState>;

} // namespace quarn::graphics
