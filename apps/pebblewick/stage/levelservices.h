#pragma once

#include <string>

#include "apps/pebblewick/settings/stagecontrol.h"

namespace quarn::framework {
class Console;
}
namespace quarn::logic {
class Script;
}
namespace quarn::objects {
class Node;
}
namespace quarn::physics {
class Space;
}
namespace quarn::reflect {
class Value;
}

namespace quarn::pebblewick {

namespace renderer {
class LevelRenderPass;
class UniformManager;
} // namespace renderer
class PixelSampler;
class Scenario;
class Scheduler;
class WorldModel;

// What the presentation code (effects, sounds, materials) asks of the current
// stage taken as a level. Stages that are no levels do not implement it, and
// the callers skip the steps that need it. Header-only, so that the folders
// below the levels reach a level without linking it.
class LevelServices
{
public:
    virtual ~LevelServices() = default;

    virtual quarn::objects::Node* getParticleScene() = 0;
    virtual quarn::objects::Node* getFluffScene() = 0;
    virtual renderer::UniformManager* getUniformManager() = 0;
    virtual PixelSampler* getPixelSampler() = 0;
    // The player entity's scene node; null when the level has no player.
    virtual quarn::objects::Node* getPlayerNode() = 0;

    // ---- what the world's entities read of their level ----
    // Stand-ins of other folders' tests need only the lines above, so these
    // answer "none" unless a level says otherwise.
    virtual quarn::physics::Space* getPhysicsSpace() { return nullptr; }
    // Null before the level has finished loading and after it ended.
    virtual WorldModel* getWorldModel() { return nullptr; }
    // The stage's root node, under which entities hang their nodes.
    virtual quarn::objects::Node* getSceneRoot() { return nullptr; }
    // The node of the level's own scene, where placed cameras hang.
    virtual quarn::objects::Node* getLevelScene() { return nullptr; }
    virtual quarn::objects::Node* getCameraNode() { return nullptr; }
    // The level's clock in seconds.
    virtual double getLevelTime() { return 0.0; }
    virtual std::string getLevelName() { return std::string(); }
    virtual bool isRetroLevel() { return false; }
    virtual Scenario* getScenario() { return nullptr; }
    // The stage's scheduler, on which effects queue their timed steps.
    virtual Scheduler* getLevelScheduler() { return nullptr; }
    // Boxes the level as scripts see it (the reflected level) into the
    // value; stand-ins that have no reflected form leave it nil.
    virtual void getScriptValue(quarn::reflect::Value&) {}
    // The stage's level render pass, the value entities apply materials with.
    virtual renderer::LevelRenderPass* getStageRenderPass() { return nullptr; }
    // The stage script, whose Lua state entity scripts share; may be null.
    virtual quarn::logic::Script* getStageScript() { return nullptr; }
    // Runs a function of a script file in the stage's context (the stage's
    // callFunction). Throws what that throws, FileNotFoundException for a
    // missing file; the default runs nothing.
    virtual void callStageFunction(const std::string&, const std::string&, const quarn::reflect::Value*, int) {}
    // The level's on-screen console, when it has one, and the flags of what
    // the console shows (CONSOLE_SHOW_READOUT: the camera's read-out line).
    static constexpr unsigned CONSOLE_SHOW_READOUT = 2;
    virtual quarn::framework::Console* getConsole() { return nullptr; }
    virtual unsigned getConsoleFlags() { return 0; }

    // The stage manager's current stage when it is a level, else null.
    static LevelServices* current()
    {
        settings::StageControl* control = settings::StageControl::instance();
        settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
        return dynamic_cast<LevelServices*>(stage);
    }
};

} // namespace quarn::pebblewick
