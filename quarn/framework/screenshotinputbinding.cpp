/*
 * Turns a key press into a saved image, choosing the render target and the exporter at the moment
 * of the press and falling back to the display's frame buffer and TGA.
 */
#include "quarn/framework/screenshotinputbinding.h"

#include "quarn/core/exception.h"
#include "quarn/framework/keybindingname.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/screenshot.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/input/inputdevice.h"

namespace quarn::framework {

ScreenshotInputBinding::ScreenshotInputBinding()
{
    setRepeatEvent(false);
}

ScreenshotInputBinding::ScreenshotInputBinding(int keyCode)
    : AbstractKeyInputBinding(quarn::input::Keyboard::IDENTIFIER, keyEventName(keyCode))
{
    setRepeatEvent(false);
}

void ScreenshotInputBinding::onKeyPressed()
{
    // The fallback goes into this local reference only, so m_renderTarget stays unset and the next
    // press asks the display again.
    quarn::core::RefPtr<quarn::graphics::RenderTarget> target = m_renderTarget;
    if (!target && quarn::graphics::Display::displayCreated())
        target = quarn::graphics::Display::instance().getFrameBuffer();
    if (!target)
        QUARN_THROW(quarn::core::Exception, "No valid render target to capture!");
    // The local reference keeps the exporter alive until the save is done.
    if (quarn::graphics::ImageExporterRefPtr exporter = m_exporter) {
        quarn::graphics::saveScreenshot(nullptr, *exporter, *target);
        return;
    }
    quarn::graphics::TGAExporter tga;
    quarn::graphics::saveScreenshot(nullptr, tga, *target);
}

} // namespace quarn::framework
