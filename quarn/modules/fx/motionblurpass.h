#pragma once

#include <vector>

#include "quarn/graphics/texturerendertarget.h"
#include "quarn/render/immediateonlynotice.h"
#include "quarn/render/quadrenderpass.h"

namespace quarn::graphics {
class Shader;
}

namespace quarn::fx {

// Keeps a ring of small frames of the scene and draws them, translucent,
// over the current target: a trail of the last few frames. Each frame the
// oldest stored frame is replaced by a new rendering of the visible nodes;
// with feedback the stored frames are also drawn into that newest one, so
// the trail fades over more frames. Drawn directly only; compiled it is a
// plain quad pass.
class MotionBlurPass : public quarn::render::QuadRenderPass
{
public:
    MotionBlurPass();
    ~MotionBlurPass() override;

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // The alpha every stored frame is drawn with.
    float getAlpha() const;
    void setAlpha(float alpha);
    std::int32_t getBufferCount() const { return static_cast<std::int32_t>(m_buffers.size()); }
    // Replaces every buffer, also for the same count: the trail restarts.
    void setBufferCount(std::int32_t count);
    bool getFeedback() const { return m_feedback; }
    void setFeedback(bool feedback) { m_feedback = feedback; }

    // Front: the newest frame.
    const std::vector<quarn::graphics::TextureRenderTargetRefPtr>& getBuffers() const { return m_buffers; }

private:
    quarn::graphics::Shader& quadShader() const;
    void drawStoredFrames();

    std::vector<quarn::graphics::TextureRenderTargetRefPtr> m_buffers;
    bool m_feedback = true;
    quarn::render::ImmediateOnlyNotice m_notice;
};

using MotionBlurPassRefPtr = quarn::core::RefPtr<MotionBlurPass>;

} // namespace quarn::fx
