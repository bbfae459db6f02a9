/*
 * Switches render passes from the keyboard in three ways: one pass on and off, the profiler's
 * detail level in steps, or several passes in rotation. The input system enters through
 * triggerOn(), which forwards to the virtual onKeyPressed(), so each binding supplies its own
 * reaction.
 */
#include "quarn/framework/togglerenderpassinputbinding.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/framework/keybindingname.h"
#include "quarn/framework/profilerrenderpass.h"
#include "quarn/input/inputdevice.h"

namespace quarn::framework {

namespace {

void logState(const quarn::render::RenderPass& pass)
{
    QUARN_LOG(LOG_INFO) << (pass.isEnabled() ? "Enabled" : "Disabled") << " render pass '" << pass.getName()
                        << "'" << std::endl;
}

} // namespace

ToggleRenderPassInputBinding::ToggleRenderPassInputBinding()
{
    setRepeatEvent(false);
}

ToggleRenderPassInputBinding::ToggleRenderPassInputBinding(int keyCode, quarn::render::RenderPass* pass)
    : AbstractKeyInputBinding(quarn::input::Keyboard::IDENTIFIER, keyEventName(keyCode)), m_renderPass(pass)
{
    setRepeatEvent(false);
}

void ToggleRenderPassInputBinding::onKeyPressed()
{
    if (!m_renderPass)
        return;
    m_renderPass->setEnabled(!m_renderPass->isEnabled());
    logState(*m_renderPass);
}

ToggleProfilerRenderPassInputBinding::ToggleProfilerRenderPassInputBinding(int keyCode, ProfilerRenderPass* pass)
    : ToggleRenderPassInputBinding(keyCode, pass)
{
}

void ToggleProfilerRenderPassInputBinding::onKeyPressed()
{
    auto* pass = static_cast<ProfilerRenderPass*>(getRenderPass());
    if (!pass)
        return;
    // Sets the lowest step + 1 bits. The first press moves the step from 0 to 1 and gives 2 | 1 =
    // 3; step 5 gives 32 | 31 = 63, and the next press returns to 1. The mask is never 0, so
    // cycling does not hide the overlay.
    m_step = (m_step + 1) % 6;
    pass->setDetailMask((1 << m_step) | ((1 << m_step) - 1));
}

ToggleMultiRenderPassInputBinding::ToggleMultiRenderPassInputBinding()
{
    setRepeatEvent(false);
}

ToggleMultiRenderPassInputBinding::ToggleMultiRenderPassInputBinding(int keyCode)
    : AbstractKeyInputBinding(quarn::input::Keyboard::IDENTIFIER, keyEventName(keyCode))
{
    setRepeatEvent(false);
}

void ToggleMultiRenderPassInputBinding::addRenderPass(quarn::render::RenderPass* pass)
{
    m_renderPasses.emplace_back(pass);
}

void ToggleMultiRenderPassInputBinding::removeRenderPass(quarn::render::RenderPass* pass)
{
    // Removes every entry for this pass, even if it was added twice; an unknown pass changes
    // nothing.
    std::erase_if(m_renderPasses, [pass](const auto& held) { return held.get() == pass; });
}

void ToggleMultiRenderPassInputBinding::onKeyPressed()
{
    const std::size_t n = m_renderPasses.size();
    // There is one position more than there are passes, and there no pass matches. With three
    // passes the index runs 1, 2, 3, 0, and 3 disables them all. The modulo also brings the index
    // back into range after passes were removed.
    m_index = (m_index + 1) % (n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        quarn::render::RenderPass& pass = *m_renderPasses[i];
        pass.setEnabled(i == m_index);
        logState(pass);
    }
}

} // namespace quarn::framework
