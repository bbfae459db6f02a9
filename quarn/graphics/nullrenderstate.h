#pragma once

#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// A render state of kind X that sends nothing, for displays without a
// device.
template <class X> class NullRenderState : public X
{
public:
    explicit NullRenderState(RenderStateCache* cache) : X(cache) {}
    NullRenderState(const NullRenderState&) = default;

    void apply() override {}
    RenderState* clone() const override { return new NullRenderState(*this); }
};

} // namespace quarn::graphics
