#include "quarn/graphics/rendertarget.h"

namespace quarn::graphics {

void RenderTarget::print(std::ostream&) const {}

void RenderTarget::readPixels(PixelBuffer&) {}

} // namespace quarn::graphics
