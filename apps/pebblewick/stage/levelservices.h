#pragma once

#include "apps/pebblewick/settings/stagecontrol.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

namespace renderer {
class UniformManager;
}
class PixelSampler;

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

    // The stage manager's current stage when it is a level, else null.
    static LevelServices* current()
    {
        settings::StageControl* control = settings::StageControl::instance();
        settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
        return dynamic_cast<LevelServices*>(stage);
    }
};

} // namespace quarn::pebblewick
