/*
 * Gives dump an empty default, so targets may leave it out.
 */
#include "quarn/graphics/rendertarget.h"

namespace quarn::graphics {

void RenderTarget::dump(std::ostream&) const {}

} // namespace quarn::graphics
