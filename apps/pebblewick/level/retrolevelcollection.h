#pragma once

#include <map>
#include <string>

#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/stage/stage.h"

namespace quarn::pebblewick {

namespace settings {
class SettingsContainer;
}
class StageManager;

// The stage "retro": its script declares the retro levels, and its start
// starts the one named by the next level. The levels share the settings
// layer "level" the collection pushes while it runs.
class RetroLevelCollection : public Stage
{
public:
    static constexpr const char* NAME = "retro";
    static constexpr const char* SCRIPT = "retrolevel.lua";

    RetroLevelCollection();
    ~RetroLevelCollection() override;

    // The setting game.retrolevel, when set, becomes the next level; then
    // the stage's start. When that started no level, the game returns to
    // its title.
    void init() override;
    // Pops the collection's own settings layer.
    void deinit() override;
    // Pushes the layer, runs the script and loads the stage's resources at
    // once: the collection has no loading screen.
    void initLevel(const std::string& scriptFilename) override;
    // Switches from the current retro level to the next one.
    void initContent() override;

    // Appends a retro level to the stage list. A name already declared
    // keeps its level, so a second start of the collection, whose script
    // declares the same levels again, reuses those of the first.
    void addLevel(const std::string& name, const std::string& scriptFilename);

    const std::string& getNextLevel() const { return m_nextLevel; }
    void setNextLevel(const std::string& name) { m_nextLevel = name; }
    RetroLevel* getCurrentRetroLevel() const { return m_currentRetroLevel; }
    void setCurrentRetroLevel(RetroLevel* level) { m_currentRetroLevel = level; }
    // Null when no level has the name.
    RetroLevel* findLevel(const std::string& name) const;
    const std::map<std::string, RetroLevelRefPtr>& getLevels() const { return m_levels; }
    settings::SettingsContainer* getSettingsLayer() const { return m_settingsLayer; }

private:
    void leaveWithoutALevel();
    void listAfterOthers(StageManager& manager, RetroLevel* level) const;

    RetroLevel* m_currentRetroLevel = nullptr;
    // Held here too, so that a level taken out of the stage list leaves
    // nothing dangling.
    std::map<std::string, RetroLevelRefPtr> m_levels;
    settings::SettingsContainer* m_settingsLayer = nullptr;
    std::string m_nextLevel;
};

using RetroLevelCollectionRefPtr = quarn::core::RefPtr<RetroLevelCollection>;

} // namespace quarn::pebblewick
