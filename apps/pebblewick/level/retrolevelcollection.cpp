#include "apps/pebblewick/level/retrolevelcollection.h"

#include <algorithm>
#include <exception>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

namespace {

settings::SettingsRegistry& collectionSettings()
{
    return kernel::Settings::registryMutable();
}

bool stageListed(const StageManager& manager, const Stage* stage)
{
    const std::vector<StageRefPtr>& stages = manager.getStages();
    return std::any_of(stages.begin(), stages.end(),
                       [stage](const StageRefPtr& entry) { return entry == stage; });
}

} // namespace

RetroLevelCollection::RetroLevelCollection() : Stage(NAME, SCRIPT, false) {}

RetroLevelCollection::~RetroLevelCollection() = default;

void RetroLevelCollection::init()
{
    const std::string next = collectionSettings().getValue("game.retrolevel");
    if (!next.empty())
        m_nextLevel = next;
    Stage::init();
    if (!m_currentRetroLevel)
        leaveWithoutALevel();
}

// Running on with no level would leave the player on a stage that draws
// nothing and takes no key: the game goes back to its title instead, or
// ends when it has none.
void RetroLevelCollection::leaveWithoutALevel()
{
    StageManager* manager = StageManager::instance();
    if (!manager)
        return;
    if (!manager->returnToTitle())
        if (Kernel* kernel = Kernel::instance())
            kernel->closeApp();
}

void RetroLevelCollection::initLevel(const std::string& scriptFilename)
{
    if (!m_settingsLayer)
        m_settingsLayer = &collectionSettings().pushLayer("level");
    Stage::initLevel(scriptFilename);
    if (quarn::assets::ResourceProvider* provider = getResourceProvider())
        provider->loadAll();
}

// The menus are listed after the collection and must be drawn over its
// levels: a level goes behind the collection's levels listed before it.
void RetroLevelCollection::listAfterOthers(StageManager& manager, RetroLevel* level) const
{
    const Stage* previous = this;
    for (const StageRefPtr& stage : manager.getStages())
        for (const auto& [name, known] : m_levels)
            if (stage == known.get())
                previous = stage.get();
    manager.insertStageAfter(level, previous);
}

void RetroLevelCollection::addLevel(const std::string& name, const std::string& scriptFilename)
{
    StageManager* manager = StageManager::instance();
    const auto known = m_levels.find(name);
    if (known != m_levels.end()) {
        if (known->second->getScriptFilename() != scriptFilename)
            QUARN_LOG(LOG_WARNING) << "Retro level '" << name << "' is already declared with '"
                                   << known->second->getScriptFilename() << "'; '" << scriptFilename
                                   << "' is ignored" << std::endl;
        if (manager && !stageListed(*manager, known->second.get()))
            listAfterOthers(*manager, known->second.get());
        return;
    }
    RetroLevelRefPtr level(new RetroLevel(name, scriptFilename));
    if (manager)
        listAfterOthers(*manager, level.get());
    m_levels.emplace(name, level);
}

RetroLevel* RetroLevelCollection::findLevel(const std::string& name) const
{
    const auto found = m_levels.find(name);
    return found == m_levels.end() ? nullptr : found->second.get();
}

void RetroLevelCollection::initContent()
{
    RetroLevel* next = findLevel(m_nextLevel);
    if (next == nullptr)
        QUARN_LOG(LOG_WARNING) << "No retro level named '" << m_nextLevel << "'" << std::endl;
    StageManager* manager = StageManager::instance();
    if (manager && m_currentRetroLevel)
        manager->deactivateStage(m_currentRetroLevel);
    if (manager && next)
        manager->activateStage(next);
    m_currentRetroLevel = next;
}

void RetroLevelCollection::deinit()
{
    Stage::deinit();
    if (!m_settingsLayer)
        return;
    settings::SettingsContainer* layer = m_settingsLayer;
    m_settingsLayer = nullptr;
    // Only the collection's own layer goes; one pushed above it since is
    // left alone, and the collection's then stays. A layer someone else has
    // popped already is not touched: the handle would be stale.
    if (collectionSettings().findLayer("level") != layer) {
        QUARN_LOG(LOG_ERROR) << "Retro collection: its settings layer 'level' is not the topmost of that name"
                             << std::endl;
        return;
    }
    try {
        collectionSettings().popLayer(*layer);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << "Retro collection: " << error.what() << std::endl;
    }
}

} // namespace quarn::pebblewick
