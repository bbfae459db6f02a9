#pragma once

#include <string>

#include "quarn/core/refcounted.h"

namespace quarn::objects {
class Camera;
}

namespace quarn::pebblewick {

// What the cutscene tasks ask of the stages, the world, the player, the
// sound and the profile, which all sit above the director. The level
// implements it (header-only: nothing links upwards); a director whose level
// lacks it skips those tasks. The defaults find nothing and do nothing.
//
// Operations that answer bool answer false when what they need (the player,
// a stage) is missing, so that the task can say what it skipped.
class ScenarioWorld
{
public:
    virtual ~ScenarioWorld() = default;

    // ---- stages ----
    // False when no stage has that name.
    virtual bool activateStageNamed(const std::string&, bool) { return false; }
    // The retro level collection's current level goes and the stage of that
    // name takes its place; false without a "retro" stage.
    virtual bool changeRetroLevel(const std::string&) { return false; }
    // The title menu's button and cursor back, the pointer on its focus;
    // false without a "MainMenu" stage.
    virtual bool showMainMenu() { return false; }
    // The active level paused or resumed; nothing without one.
    virtual void pauseActiveLevel(bool) {}
    // The level's last frame step (times its time factor).
    virtual double getDirectorStep() { return 0.0; }

    // ---- the world ----
    virtual void actorAimAt(const std::string&, const std::string&) {}
    virtual void actorLookAt(const std::string&, const std::string&) {}
    // The actor of that name plays the animation; false without one.
    virtual bool playActorAnimation(const std::string&, const std::string&, bool) { return false; }
    // False when the named actor is the player and there is none, or there
    // is no such actor.
    virtual bool rotateActor(const std::string&, float) { return false; }
    virtual void showEntity(const std::string&, bool) {}
    virtual void warp(const std::string&, const std::string&) {}
    virtual void createHelpingArrow(const std::string&, const std::string&, const std::string&) {}
    // Calls "ghormstones" of "triggers.lua" with the antagonist (or nil), a
    // nil trigger and 1. Throws what the call throws.
    virtual void ghormStones() {}
    // The first backup of the world comes back at its next update.
    virtual void restoreFirstBackup() {}

    // ---- the player: false when there is none ----
    virtual bool followEntity(const std::string&, float) { return false; }
    virtual bool forcePlayerCutsceneState(bool) { return false; }
    virtual bool setPlayerGlasses(bool, bool) { return false; }
    virtual bool setPlayerCameraRotation(float) { return false; }
    virtual bool applyPlayerZoom() { return false; }
    // The player's own camera; null without a player.
    virtual quarn::objects::Camera* getPlayerCamera() { return nullptr; }
    // Points the player's camera controller at that camera.
    virtual bool pointPlayerCameraAt(quarn::objects::Camera*) { return false; }

    // ---- sound ----
    virtual void playMusic(const std::string&, bool) {}
    // Plays only a collected tape; an empty key stops the radio.
    virtual void playTapeMusic(const std::string&, bool) {}
    virtual void playSound(const std::string&, const std::string&) {}
    virtual void stopSound(const std::string&) {}
    virtual std::wstring tapeBubbleText(const std::string&) { return std::wstring(); }

    // ---- achievements: the profile and the player as they are when the
    // script asks, both counted so that the task can outlive a change ----
    virtual quarn::core::RefCountedRefPtr captureProfile() { return nullptr; }
    virtual quarn::core::RefCountedRefPtr capturePlayer() { return nullptr; }
    virtual int achievementCount(quarn::core::RefCounted*) { return 0; }
    virtual bool isCapturedPlayerDead(quarn::core::RefCounted*) { return false; }
    virtual void unlockAchievement(quarn::core::RefCounted*, int) {}
};

} // namespace quarn::pebblewick
