#pragma once

#include <string>

namespace quarn::logic {
class Pacemaker;
}
namespace quarn::objects {
class Camera;
}
namespace quarn::pebblewick {
class Scheduler;
}
namespace quarn::pebblewick::renderer {
class RenderPassManager;
class RenderTargetManager;
}
namespace quarn::pebblewick::soundsystem {
class SoundSystem;
}

namespace quarn::pebblewick::settings {

// A running stage as the settings and the kernel's components see it.
class ControlledStage
{
public:
    virtual ~ControlledStage() = default;
    virtual bool isPaused() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Calls a function of a renderer script through the stage with the flag,
    // the stage's render passes and the shared render targets. Throws what
    // the script call throws.
    virtual void callRendererFunction(const std::string& script, const std::string& function, bool flag,
                                      renderer::RenderTargetManager& targets) = 0;
    // What the presentation code asks of any stage; stages without them
    // answer null.
    virtual soundsystem::SoundSystem* getSoundSystem() const { return nullptr; }
    virtual quarn::logic::Pacemaker* getRenderPacemaker() { return nullptr; }
    virtual quarn::objects::Camera* getCamera() const { return nullptr; }
    virtual Scheduler* getScheduler() const { return nullptr; }
    virtual renderer::RenderPassManager* getRenderPasses() { return nullptr; }
    // True only for the in-game menu, which a level opens over itself.
    virtual bool isIngameMenu() const { return false; }
};

// What the settings and the kernel's components need of the stage manager,
// which installs itself here while it exists; null before that.
class StageControl
{
public:
    virtual ~StageControl() = default;
    // Null when no level is active.
    virtual ControlledStage* getActiveLevel() = 0;
    // Null when there is no current stage.
    virtual ControlledStage* getCurrentStage() = 0;

    static StageControl* instance();
    static void setInstance(StageControl* control);
};

} // namespace quarn::pebblewick::settings
