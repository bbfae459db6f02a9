#include "apps/pebblewick/level/level.h"

#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/helpers/guiintegration.h"
#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/stage/parallelspaceupdater.h"
#include "quarn/physics/space.h"
#include "quarn/render/separaterenderpass.h"
#include "quarn/scene/scene.h"

namespace quarn::pebblewick {

// Filled in by the level's listeners.
class Level::LevelWorldModelListener : public WorldModelListener
{
};

namespace scenario {
class BubbleAchievementListener
{
};
} // namespace scenario

Level::Level(const std::string& name, const std::string& scriptFilename)
    : Stage(name, scriptFilename, true), m_uniformManager(std::make_unique<renderer::UniformManager>())
{
}

Level::~Level() = default;

void Level::init() {}
void Level::deinit() {}
void Level::pause() { Stage::pause(); }
void Level::resume() { Stage::resume(); }
void Level::loadStep() {}
void Level::finishLoading() {}
void Level::initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script)
{
    Stage::initRenderer(renderer, script);
}
void Level::deinitRenderer(quarn::render::Renderer* renderer) { Stage::deinitRenderer(renderer); }
void Level::initLevel(const std::string& scriptFilename) { Stage::initLevel(scriptFilename); }
void Level::initContent() { Stage::initContent(); }
void Level::initSoundSystem() { Stage::initSoundSystem(); }
void Level::initInput(quarn::input::InputManager&) {}
void Level::deinitInput(quarn::input::InputManager&) {}
void Level::update(double time, double step) { Stage::update(time, step); }
void Level::startLoading() {}
void Level::initPlayerProfile(persistence::PlayerProfile*) {}

namespace {
Level::SceneBuilder& sceneBuilder()
{
    static Level::SceneBuilder builder;
    return builder;
}
} // namespace

void Level::setSceneBuilder(SceneBuilder builder)
{
    sceneBuilder() = std::move(builder);
}

const Level::SceneBuilder& Level::getSceneBuilder()
{
    return sceneBuilder();
}

void Level::setLevelNode(quarn::objects::Node* node)
{
    m_levelNode = node;
}

LevelEndScreen* Level::showLevelEndScreen()
{
    return nullptr;
}

void Level::updateHighScore() {}

quarn::objects::Node* Level::particleScene()
{
    return nullptr;
}

quarn::objects::Node* Level::fluffScene()
{
    return nullptr;
}

pellix::PlayerProgress* Level::getPlayerProgress() const
{
    return nullptr;
}

quarn::objects::Node* Level::getPlayerNode()
{
    return nullptr;
}

void Level::getScriptValue(quarn::reflect::Value& value)
{
    value = quarn::reflect::Value(this);
}

void Level::callStageFunction(const std::string& fileName, const std::string& functionName,
                              const quarn::reflect::Value* arguments, int count)
{
    callFunction(fileName, this, functionName, arguments, count);
}

void Level::createPhysics() {}
void Level::createWorldModel() {}
void Level::createScenario() {}
void Level::createPixelSampler() {}
void Level::createPauseOverlay() {}
void Level::settlePhysics() {}
void Level::showPauseScene(bool) {}

} // namespace quarn::pebblewick
