#pragma once

#include "quarn/render/renderqueue.h"

namespace quarn::render {

// Draws on whatever render states are current.
class NonParanoidRenderQueue : public RenderQueue
{
public:
    RenderQueue* clone() const override;
    void drawItems(const RenderRequest& request, RenderJob* const* jobs, std::size_t count) override;
};

} // namespace quarn::render
