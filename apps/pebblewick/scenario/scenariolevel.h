#pragma once

#include <string>

#include "apps/pebblewick/settings/stagecontrol.h"

namespace quarn::objects {
class Camera;
class Node;
}

namespace quarn::pebblewick {

class Entity;
class RadioControl;
class Scenario;
class Scheduler;
class Trigger;
class WorldModel;

// What the cutscene director asks of its level, of the level's world and of
// the player. The levels, the world and the player sit above the director,
// so the level implements this face (header-only: nothing links upwards).
// Every step that needs a player, an antagonist or a world is the level's to
// skip when there is none; the defaults do nothing and find nothing.
class ScenarioLevel
{
public:
    virtual ~ScenarioLevel() = default;

    // The stage manager's current stage when it is a level, else null.
    static ScenarioLevel* current()
    {
        settings::StageControl* control = settings::StageControl::instance();
        settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
        return dynamic_cast<ScenarioLevel*>(stage);
    }
    // The director of the current stage when it is a level, else null.
    static Scenario* currentDirector()
    {
        ScenarioLevel* level = current();
        return level ? level->getDirector() : nullptr;
    }
    // The level's director; null before it is made and after it went.
    virtual Scenario* getDirector() { return nullptr; }

    // ---- the level ----
    // The level's clock (its frame time), from which the director counts its
    // script clock.
    virtual double getDirectorClock() = 0;
    // The level's scheduler, on which the director's tasks run.
    virtual Scheduler* getDirectorScheduler() = 0;
    virtual std::string getDirectorLevelName() { return std::string(); }
    virtual bool isDirectorRetroLevel() { return false; }
    // The stage camera the game looks through.
    virtual quarn::objects::Camera* getLevelCamera() { return nullptr; }
    // The camera of the stage's level render pass.
    virtual quarn::objects::Camera* getLevelPassCamera() { return nullptr; }
    virtual void setDirectorTimeFactor(double) {}
    // The level's scene updateables, which run the overlay's controllers.
    virtual void addDirectorSceneUpdateable(quarn::objects::Node*) {}
    virtual void removeDirectorSceneUpdateable(quarn::objects::Node*) {}
    // Makes the cutscene key handler of the director (disabled, among the
    // level's input controllers), then puts it into the level's logic
    // updateables or takes it out (each at most once).
    virtual void installCutsceneInput(Scenario&) {}
    virtual void setCutsceneInputRunning(bool) {}
    // Whether a script resource of that name exists.
    virtual bool hasCutsceneScript(const std::string&) { return false; }
    // Runs the script resource of that name with the level as its context;
    // false when there is no such script.
    virtual bool runCutsceneScript(const std::string&) { return false; }
    // Ends the level for the stage of that name: every stage goes, the
    // level submits its score and shows its end screen (leading to that
    // stage) or the stage starts.
    virtual void changeToStage(const std::string&) {}
    // Replaces the control names in a text with the keys of the device in
    // use.
    virtual std::wstring expandControlNames(const std::wstring& text) { return text; }
    // The radio of the level's sound system; null without one.
    virtual RadioControl* getDirectorRadio() { return nullptr; }

    // ---- the world ----
    // The world the actors look their nodes up in; null without one.
    virtual WorldModel* getDirectorWorld() { return nullptr; }
    // The director hears the world's restores (Scenario::afterRestore).
    virtual void watchWorld(Scenario*) {}
    virtual void unwatchWorld(Scenario*) {}
    virtual bool hasAntagonist() { return false; }
    virtual bool hasEntityNamed(const std::string&) { return false; }
    // The scene node of the entity of that name, or null.
    virtual quarn::objects::Node* findEntityNode(const std::string&) { return nullptr; }
    // Adds a cutscene camera entity (and its camera node) of that name.
    virtual void addCutsceneCamera(const std::string&) {}
    // The camera node of the last cutscene camera whose node has that name.
    virtual quarn::objects::Camera* findCutsceneCamera(const std::string&) { return nullptr; }
    // Sets `enabled` of every script trigger whose id or node name is that.
    virtual void enableTriggers(const std::string&, bool) {}
    // Stores a backup of the world state.
    virtual void backupWorld() {}

    // ---- the player ----
    virtual bool hasPlayer() { return false; }
    // Dead or restarting: no cutscene starts then.
    virtual bool isPlayerDeadOrRestarting() { return false; }
    virtual bool isPlayerDead() { return false; }
    // Puts the player into its cutscene state with its motion halted;
    // returns the look-at mode its animation was in, or -1 without a player.
    virtual int freezePlayer() { return -1; }
    // Gives the player back its walk (unless dead), its look-at mode, empty
    // speech and no motion input; the antagonist looks at it again.
    virtual void releasePlayer(int) {}
    // The player's camera controller back on the level camera with its
    // zoom, and every animation of the player stopped.
    virtual void restorePlayerView() {}
    virtual void disablePlayerCharacterController() {}
    // True when the entity is the living player and the trigger an item;
    // the item's id string is then the cutscene's name.
    virtual bool isPlayer(Entity*) { return false; }
    virtual bool isItem(Trigger*, std::string&) { return false; }
    // The display name of the control bound to the player's action for the
    // device in use; empty without a player.
    virtual std::wstring controlNameForAction(const std::string&) { return std::wstring(); }
    // Moves the speaker's mouth for a line: "pellix" and "ghorm" take the
    // key as their speech text, "radio" makes the player's radio talk;
    // others have no mouth.
    virtual void speak(const std::string&, const std::string&) {}
    // The player's speech text empty, its speech time 0.
    virtual void silencePlayer() {}
};

} // namespace quarn::pebblewick
