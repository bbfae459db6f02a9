#pragma once

#include "quarn/core/refptr.h"
#include "quarn/graphics/imageexporter.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/input/inputbinding.h"

namespace quarn::framework {

// Saves a screenshot once per press of its key. The target is counted, so a
// script that drops its own reference leaves none dangling; exporters carry
// no count, so the exporter must outlive the binding.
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
    quarn::graphics::ImageExporter* getExporter() const { return m_exporter; }
    void setExporter(quarn::graphics::ImageExporter* exporter) { m_exporter = exporter; }

private:
    quarn::core::RefPtr<quarn::graphics::RenderTarget> m_renderTarget;
    quarn::graphics::ImageExporter* m_exporter = nullptr;
};

} // namespace quarn::framework
