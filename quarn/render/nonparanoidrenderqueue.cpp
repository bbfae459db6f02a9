#include "quarn/render/nonparanoidrenderqueue.h"

namespace quarn::render {

RenderQueue* NonParanoidRenderQueue::clone() const
{
    return new NonParanoidRenderQueue();
}

void NonParanoidRenderQueue::drawItems(const RenderRequest& request, RenderJob* const* jobs, std::size_t count)
{
    drawLoop(request, jobs, count);
}

} // namespace quarn::render
