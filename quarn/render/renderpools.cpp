/*
 * The shared set is built on first use and kept afterwards.
 */
#include "quarn/render/renderpools.h"

namespace quarn::render {

RenderPoolSet& RenderPoolSet::shared()
{
    static RenderPoolSet set;
    return set;
}

} // namespace quarn::render
