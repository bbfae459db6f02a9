#pragma once

#include <string>
#include <vector>

namespace quarn::objects {
class Camera;
}

namespace quarn::pebblewick {

class GuiIntegration;
class Scenario;
namespace renderer {
class LevelRenderPass;
class RenderPassManager;
} // namespace renderer

// What the developer GUI asks of its level, which sits above it: the level
// implements this face (header-only). Lists are in the stage manager's or
// the world's order.
class DeveloperGuiLevel
{
public:
    virtual ~DeveloperGuiLevel() = default;

    // The level's own developer GUI; null when it has none.
    virtual GuiIntegration* getDeveloperGui() = 0;
    // The names of the stage manager's stages that are levels.
    virtual std::vector<std::string> getLevelStageNames() = 0;
    // The camera nodes of the world's cutscene cameras.
    virtual std::vector<quarn::objects::Camera*> getCutsceneCameraNodes() = 0;
    // The id strings of the world's script triggers that play cutscenes.
    virtual std::vector<std::string> getCutsceneTriggerIds() = 0;
    virtual Scenario* getGuiDirector() = 0;
    virtual renderer::LevelRenderPass* getGuiLevelRenderPass() = 0;
    virtual renderer::RenderPassManager* getGuiRenderPasses() = 0;
    virtual bool isGuiLevelPaused() = 0;
    virtual void enableGuiInputController(int identifier, bool enable) = 0;
    // The player's camera controller on or off; nothing without a player.
    virtual void setPlayerCameraControllerEnabled(bool enabled) = 0;
    // Queues the stage of that name for activation; nothing without one.
    virtual void activateGuiStage(const std::string& name) = 0;
};

} // namespace quarn::pebblewick
