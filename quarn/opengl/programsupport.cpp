#include "quarn/opengl/programsupport.h"

#include "quarn/graphics/display.h"
#include "quarn/opengl/extensions.h"

namespace quarn::opengl {

bool isDisplayOpen()
{
    return quarn::graphics::Display::displayCreated() && quarn::graphics::Display::instance().isOpen();
}

bool displayHasExtension(OpenGLDisplayCaps::Extension extension)
{
    if (!quarn::graphics::Display::displayCreated())
        return false;
    const quarn::graphics::DisplayCaps& caps = quarn::graphics::Display::instance().getCapabilities();
    if (const auto* openGLCaps = dynamic_cast<const OpenGLDisplayCaps*>(&caps))
        return openGLCaps->has(extension);
    // A display of another kind on an OpenGL context: ask the driver.
    return isExtensionSupported(OpenGLDisplayCaps::getExtensionName(extension));
}

} // namespace quarn::opengl
