// The level's face for its developer GUI.
#include <string>
#include <vector>

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/cutscenecamera.h"
#include "apps/pebblewick/model/scripttrigger.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

GuiIntegration* Level::getDeveloperGui() { return m_guiIntegration.get(); }

// Lists the names of those stages that are levels, in the manager's order; menus and other stages
// fail the cast. Without a stage manager the list is empty.
std::vector<std::string> Level::getLevelStageNames()
{
    std::vector<std::string> names;
    if (StageManager* manager = StageManager::instance())
        for (const StageRefPtr& stage : manager->getStages())
            if (dynamic_cast<Level*>(stage.get()))
                names.push_back(stage->getName());
    return names;
}

// Collects the camera held by each cutscene camera entity. A holder whose object is missing or is
// no Camera is left out, so the list has no null entries. The pointers are plain and keep nothing
// alive, so a caller must not hold them beyond the life of the entities' cameras.
std::vector<quarn::objects::Camera*> Level::getCutsceneCameraNodes()
{
    std::vector<quarn::objects::Camera*> cameras;
    if (WorldModel* world = getWorldModel())
        for (const EntityRefPtr& entity : world->getEntities())
            if (auto* holder = dynamic_cast<CutSceneCamera*>(entity.get()))
                if (auto* camera = dynamic_cast<quarn::objects::Camera*>(holder->getCamera()))
                    cameras.push_back(camera);
    return cameras;
}

std::vector<std::string> Level::getCutsceneTriggerIds()
{
    std::vector<std::string> ids;
    // Script names are compared whole and with case, so a trigger whose script carries a folder or
    // another spelling is not listed.
    if (WorldModel* world = getWorldModel())
        for (const EntityRefPtr& entity : world->getEntities())
            if (auto* trigger = dynamic_cast<ScriptTrigger*>(entity.get()))
                if (trigger->getEntityScript() == "triggercutscene.lua" ||
                    trigger->getEntityScript() == "triggercutsceneentity.lua")
                    ids.push_back(trigger->getIdString());
    return ids;
}

Scenario* Level::getGuiDirector() { return getScenario(); }
renderer::LevelRenderPass* Level::getGuiLevelRenderPass() { return getLevelRenderPass(); }
// Taken from a reference, so this pointer is never null, unlike the scenario above, which a level
// may lack.
renderer::RenderPassManager* Level::getGuiRenderPasses() { return &getRenderPassManager(); }
bool Level::isGuiLevelPaused() { return getState() == STAGE_PAUSED; }
void Level::enableGuiInputController(int identifier, bool enable) { enableInputController(identifier, enable); }

void Level::setPlayerCameraControllerEnabled(bool enabled)
{
    WorldModel* world = getWorldModel();
    // World, player and camera controller may each be missing, for instance before a level has its
    // player; the call then changes nothing and is not remembered for a player that comes later.
    auto* player = world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
    if (pellix::controllers::CameraController* camera = player ? player->getCameraController() : nullptr)
        camera->setEnabled(enabled);
}

void Level::activateGuiStage(const std::string& name) { activateStageNamed(name, true); }

} // namespace quarn::pebblewick
