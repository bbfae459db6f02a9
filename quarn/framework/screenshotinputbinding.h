#pragma once

#include "quarn/core/refptr.h"
#include "quarn/graphics/imageexporter.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/input/inputbinding.h"

namespace quarn::framework {

// Saves a screenshot once per press of its key. Target and exporter are
// counted, so a script that drops its own references leaves none dangling.
class ScreenshotInputBinding : public quarn::input::AbstractKeyInputBinding
{
public:
    ScreenshotInputBinding();
    explicit ScreenshotInputBinding(int keyCode);

    void triggerOn() override { onKeyPressed(); }
    // Throws when there is neither a target nor a display screen.
    virtual void onKeyPressed();

    quarn::graphics::RenderTarget* getRenderTarget() const { return m_renderTarget.get(); }
    void setRenderTarget(quarn::graphics::RenderTarget* target) { m_renderTarget = target; }
    quarn::graphics::ImageExporter* getExporter() const { return m_exporter.get(); }
    void setExporter(quarn::graphics::ImageExporter* exporter) { m_exporter = exporter; }

private:
    quarn::core::RefPtr<quarn::graphics::RenderTarget> m_renderTarget;
    quarn::graphics::ImageExporterRefPtr m_exporter;
};

} // namespace quarn::framework
