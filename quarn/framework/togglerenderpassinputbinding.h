#pragma once

#include <cstdint>
#include <vector>

#include "quarn/input/inputbinding.h"
#include "quarn/render/renderpass.h"

namespace quarn::framework {

class ProfilerRenderPass;

// Switches a render pass on or off once per press of its key. The pass is
// counted, so it cannot vanish under the binding.
class ToggleRenderPassInputBinding : public quarn::input::AbstractKeyInputBinding
{
public:
    ToggleRenderPassInputBinding();
    ToggleRenderPassInputBinding(int keyCode, quarn::render::RenderPass* pass);

    void triggerOn() override { onKeyPressed(); }
    virtual void onKeyPressed();

    quarn::render::RenderPass* getRenderPass() const { return m_renderPass.get(); }
    void setRenderPass(quarn::render::RenderPass* pass) { m_renderPass = pass; }

private:
    quarn::core::RefPtr<quarn::render::RenderPass> m_renderPass;
};

// Each press steps the profiler overlay's detail: bits 0 to step, the step
// cycling through 0 to 5.
class ToggleProfilerRenderPassInputBinding : public ToggleRenderPassInputBinding
{
public:
    ToggleProfilerRenderPassInputBinding(int keyCode, ProfilerRenderPass* pass);

    void onKeyPressed() override;
    std::int32_t getStep() const { return m_step; }

private:
    std::int32_t m_step = 0;
};

// Cycles through its passes: each press enables the next one alone, and
// after the last one none.
class ToggleMultiRenderPassInputBinding : public quarn::input::AbstractKeyInputBinding
{
public:
    ToggleMultiRenderPassInputBinding();
    explicit ToggleMultiRenderPassInputBinding(int keyCode);

    void triggerOn() override { onKeyPressed(); }
    virtual void onKeyPressed();

    void addRenderPass(quarn::render::RenderPass* pass);
    void removeRenderPass(quarn::render::RenderPass* pass);
    void clearRenderPasses() { m_renderPasses.clear(); }
    const std::vector<quarn::core::RefPtr<quarn::render::RenderPass>>& getRenderPasses() const
    {
        return m_renderPasses;
    }
    std::size_t getIndex() const { return m_index; }

private:
    std::vector<quarn::core::RefPtr<quarn::render::RenderPass>> m_renderPasses;
    std::size_t m_index = 0;
};

} // namespace quarn::framework
