#pragma once

#include "quarn/logic/script.h"
#include "quarn/render/immediateonlynotice.h"
#include "quarn/render/renderpass.h"

namespace quarn::fx {

// Hands the drawing of a pass to a script: drawn directly, it calls the
// script's "render" function with the renderer and the camera. Compiled it
// only switches targets and clears; without a camera it calls nothing.
class ScriptRenderPass : public quarn::render::RenderPass
{
public:
    ScriptRenderPass() = default;
    ~ScriptRenderPass() override;

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    quarn::logic::Script* getScript() const { return m_script.get(); }
    void setScript(quarn::logic::Script* script) { m_script = script; }

private:
    quarn::logic::ScriptRefPtr m_script;
    quarn::render::ImmediateOnlyNotice m_notice;
};

using ScriptRenderPassRefPtr = quarn::core::RefPtr<ScriptRenderPass>;

} // namespace quarn::fx
