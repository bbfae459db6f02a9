/*
 * Sets up the root node through which pixel coordinates reach the orthographic pass, and answers
 * how large the display is. The last usable size is shared by the whole program and outlives any
 * single HUD.
 */
#include "apps/pebblewick/pellix/hud.h"

#include "apps/pebblewick/renderer/renderpassmanager.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::pebblewick::pellix {

namespace {

Hud::DisplaySize g_lastDisplaySize = Hud::DEFAULT_DISPLAY_SIZE;

// The scene the active level's orthographic pass draws, or null.
quarn::objects::Node* orthoScene()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* level = control ? control->getActiveLevel() : nullptr;
    renderer::RenderPassManager* passes = level ? level->getRenderPasses() : nullptr;
    auto* pass = passes ? dynamic_cast<quarn::render::SeparateRenderPass*>(
                              passes->getRenderPass(renderer::RenderPassManager::RP_ORTHO))
                        : nullptr;
    return pass ? pass->getScene() : nullptr;
}

} // namespace

// The base gets null because this object is itself the HUD; m_hud is set to it in the body.
Hud::Hud(Actor* player) : HudContainer(nullptr), m_player(player)
{
    m_hud = this;
    const DisplaySize size = displaySize();
    // Maps pixels to the range -1 to 1. At 800 by 600, x = 800 becomes 800 * 2/800 - 1 = 1 and y =
    // 600 becomes 600 * -2/600 + 1 = -1.
    m_node->setScaleXYZ(2.0f / float(size.width), -2.0f / float(size.height), 1.0f);
    m_node->setTranslationXYZ(-1.0f, 1.0f, 0.0f);
    // Without a scene the HUD still exists and can be updated, but its node hangs nowhere.
    if (quarn::objects::Node* scene = orthoScene())
        scene->addChild(m_node.get());
    else
        QUARN_LOG(LOG_WARNING) << "Hud: the level has no orthographic pass to draw in" << std::endl;
}

Hud::~Hud() = default;

Hud::DisplaySize Hud::displaySize()
{
    if (quarn::graphics::Display::displayCreated()) {
        const quarn::graphics::Display& display = quarn::graphics::Display::instance();
        const std::uint32_t width = display.width(), height = display.height();
        // Both sides must be whole to replace the stored pair: 1920 by 0 after 1280 by 720 still
        // gives 1280 by 720.
        if (width != 0 && height != 0)
            g_lastDisplaySize = DisplaySize{width, height};
    }
    return g_lastDisplaySize;
}

void Hud::resetDisplaySize() { g_lastDisplaySize = DEFAULT_DISPLAY_SIZE; }

} // namespace quarn::pebblewick::pellix
