#pragma once

#include "quarn/render/renderqueue.h"

namespace quarn::render {

// Draws every job with the global shader alone. Without a global shader it
// has nothing to draw with and draws nothing.
class SingleMaterialRenderQueue : public RenderQueue
{
public:
    RenderQueue* clone() const override;
    void drawItems(const RenderRequest& request, RenderJob* const* jobs, std::size_t count) override;
};

} // namespace quarn::render
