#pragma once

#include <deque>
#include <list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::logic {
class ScriptAction;
}
namespace quarn::pebblewick {

class ScenarioActor;
class Bubble;
class ScenarioWorld;

// The cutscene director of a level: scripts queue tasks on it with its script
// clock, it hands them to the level's scheduler and keeps what the cutscenes
// of the level share: the overlay, the actors, the colours, the language
// table, the fonts, the attached controllers and the cutscene's state.
//
// It reaches its level, the world and the player through ScenarioLevel (the
// level implements it); with no level every step that needs one is skipped.
// The immediate bubbles and the radio key also note each request (as
// RecordedCalls), so that the game code asking for them can be checked
// without a world to speak in.
class Scenario : public quarn::core::RefCounted, public RecordedCalls
{
public:
    enum Interpolation { LINEAR = 0, SMOOTH = 1 };
    enum Fade { FADE_IN = 0, FADE_OUT = 1 };

    // The most hints `randomHint` looks at, whatever the settings claim.
    static constexpr int MAX_HINTS = 1000;

    explicit Scenario(ScenarioLevel* level);
    ~Scenario() override;

    ScenarioLevel* getLevel() const { return m_level; }
    // The level's face for the cutscene steps; null when it has none.
    ScenarioWorld* getWorld() const;
    // The cinema bars and the full-screen fade of the overlay.
    BarController* getBarController() const { return m_barController.get(); }
    // The camera the cutscene tasks aim and move.
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    // The camera node the camera slips hand to the player's camera controller.
    quarn::objects::Camera& getSlipCamera() { return *m_slipCamera; }
    // The camera a zoom divides the field of view of; null: the zoomed
    // camera's own.
    quarn::objects::Camera* getZoomReference() const { return m_zoomReference.get(); }
    quarn::objects::Node* getSavedCamera() const { return m_savedCamera.get(); }
    float getSavedFov() const { return m_savedFov; }
    // The game font at 20, 29, 36 and 100 pixels; null when it is missing.
    quarn::graphics::Font* getFont(int size) const;
    // Puts a font of one of those sizes in place (a font of known measure).
    void setFont(int size, quarn::graphics::Font* font);
    double getTokenDelay() const { return m_tokenDelay; }

    // ---- script clock and queue ----
    double getTime() const { return m_time; }
    // A clock that is no number is refused with a warning: it would stamp
    // steps that never come due.
    void setTime(double time);
    // The level's time at which the script clock counted 0, and the time
    // spent waiting on dialogues since.
    double getScriptStart() const { return m_scriptStart; }
    void setScriptStart(double time) { m_scriptStart = time; }
    double getWaitedTime() const { return m_waitedTime; }
    void setWaitedTime(double time) { m_waitedTime = time; }
    void appendTask(ScenarioTask* task);
    const std::deque<ScenarioTaskRefPtr>& getQueue() const { return m_queue; }
    // Hands the queued tasks to the level's scheduler up to the first
    // blocking one; nothing while a blocker holds the queue.
    void pollTasks();
    void setBlocker(ScenarioTask* task);
    ScenarioTask* getBlocker() const { return m_blocker.get(); }
    void releaseBlocker();
    void clearScheduler(bool runOnClear);
    void skipCutscene();

    // ---- loops: tasks due at or after the loop's begin come back ----
    bool isLooping() const { return m_looping; }
    double getLoopBegin() const { return m_loopBegin; }
    void startLoop(double loopBegin)
    {
        m_looping = true;
        m_loopBegin = loopBegin;
    }

    // ---- cutscenes ----
    // Plays the script "cutscenes." + the name in lower case. Refused while
    // the player is dead or restarting, while a cutscene plays and while a
    // script runs.
    void playCutscene(const std::string& name);
    bool isRunningScript() const { return m_runningScript; }
    void stopCutscene(bool keepStatusBubble);
    void finishCutscene();
    void loadLevel(const std::string& levelName, const std::string& secondName);
    // Holds the player for a script; the flag stays set until the end of the
    // cutscene (or the player leaving its cutscene state) clears it.
    void freeze();
    bool isFrozen() const { return m_playing; }
    void setFrozen(bool frozen) { m_playing = frozen; }
    bool isPlaying() const { return m_playing; }
    void beginCutscene();
    void removeCutsceneInput();
    int getSavedLookAtMode() const { return m_savedLookAtMode; }
    // After the world went back to a backup: the attached controllers go and
    // the fade clears.
    void afterRestore();

    // ---- immediate services ----
    // Under the actor's name; a name already taken keeps its first actor.
    void registerActor(ScenarioActor* actor);
    // The actor registered under that name, or null.
    ScenarioActor* getActor(const std::string& name) const;
    const std::map<std::string, quarn::core::RefPtr<ScenarioActor>>& getActors() const { return m_actors; }
    void addColor(const std::string& name, const quarn::graphics::Color& color);
    // The colour of that name; white (logged) when there is none.
    const quarn::graphics::Color& color(const std::string& name);
    void setBarColor(const quarn::graphics::Color& color);
    void startDark();
    void startBright();
    // A status bubble of the actor at once (the key translated, or the
    // ready text), in place of the current one, gone 4 s after it is shown.
    void showBubble(const std::string& actorName, const std::string& textKey, float spacing);
    void showBubbleText(const std::string& actorName, const std::wstring& text, float spacing);
    // The player's radio key: a playing radio pauses and says so, any other
    // plays and names its song.
    void toggleRadio();
    std::wstring randomHint();
    void setDialogueBubble(Bubble* bubble);
    void setStatusBubble(Bubble* bubble);
    Bubble* getDialogueBubble() const { return m_dialogueBubble.get(); }
    Bubble* getStatusBubble() const { return m_statusBubble.get(); }
    void hideDialogueBubble();
    void hideStatusBubble();
    // Takes a full-screen image of the overlay away.
    void hideFullscreenImage();
    // Whether the quad overlay covers the screen now.
    bool isQuadOverlayShown() const;
    void attachController(quarn::logic::NodeController* controller);
    const std::vector<quarn::core::RefPtr<quarn::logic::NodeController>>& getControllers() const
    {
        return m_controllers;
    }
    void removeControllers();
    void saveCamera(quarn::objects::Camera* camera);
    quarn::objects::Camera* findCutsceneCamera(const std::string& name);
    // Queues the slip onto the cutscene camera of that name; nothing when
    // there is none.
    void slipIntoCamera(const std::string& cameraName, float duration, bool withFov, Interpolation interpolation);
    void setTriggersEnabled(const std::string& triggerName, bool enabled);
    void disablePellixCharacterController();
    // The display height, less the bars while a cutscene plays.
    float visibleHeight();
    // A text in the scenario's font, coloured with one of its named colours,
    // with the text's width and the font's line height in pixels; an empty
    // node of no size without the font.
    struct TextNode
    {
        quarn::objects::NodeRefPtr node;
        float width = 0.0f;
        float lineHeight = 0.0f;
    };
    TextNode createTextNode(const std::wstring& text, const std::string& colorName);
    // The texts of the player's language that the level's code translates.
    const LanguageTable& getLanguageTable() const { return m_languageTable; }
    LanguageTable& editLanguageTable() { return m_languageTable; }

    // The cutscenes asked for by the developer tools, played one after another.
    std::list<std::string>& getPendingCutscenes() { return m_pendingCutscenes; }
    const std::vector<std::string>& getRadioNoises() const { return m_radioNoises; }

    // ---- what cutscene scripts call (scenarioscripting.cpp) ----
    // Each queues one step stamped with the script clock unless it says
    // otherwise; what a step does is with its class (scenariotasks.h).
    void changeColor(const std::string& name, const quarn::graphics::Color& color);
    void activateStage(const std::string& stageName, bool activate);
    void actorAimAt(const std::string& actorName, const std::string& targetName);
    void actorLookAt(const std::string& actorName, const std::string& targetName);
    void beginLoop();
    // Looks the resource's "onExecute" up at once; queues nothing without it.
    void callScript(const std::string& resourceKey, quarn::logic::ScriptAction* action, bool runOnClear);
    void cameraTarget(const std::string& entityName);
    void changeRetroLevel(const std::string& stageName);
    // The line of the actor, held for the hold time; with waitForKey, in a
    // playing cutscene, until the cutscene key. The queue waits for it.
    void communicate(const std::string& actorName, const std::string& textKey, Bubble::Location location,
                     float spacing, bool waitForKey, double holdTime);
    void enableTrigger(const std::string& triggerName, bool enabled);
    void fadeScreen(Fade direction, float duration);
    void follow(const std::string& entityName, float speed);
    void forceCutsceneState(bool on);
    void createHelpingArrow(const std::string& arrow, const std::string& entityName, const std::string& condition);
    void lookBack(float duration);
    void moveEntity(const std::string& entityName, const std::string& fromName, const std::string& toName,
                    float duration);
    void moveEntityRelative(const std::string& entityName, const quarn::math::Vector& offset, float duration,
                            bool runOnClear);
    void pauseLevel(bool pause);
    void playAnimation(const std::string& actorName, const std::string& animation, bool loop);
    void playMusic(const std::string& key, bool loop, bool runOnClear);
    void playSound(const std::string& key, const std::string& entityName);
    void playTapeMusic(const std::string& tape, bool loop, bool runOnClear);
    void restartGame();
    void rotateActor(const std::string& actorName, float degrees, bool runOnClear);
    void rotateEntity(const std::string& entityName, const std::string& fromName, const std::string& toName,
                      float duration);
    void save();
    void setActorEmotion(const std::string& actorName, ScenarioActor::Emotion emotion);
    void setSkyLayerAlpha(int layer, float alpha);
    void setTimeFactor(double factor);
    void setPellixCameraDistance(float distance);
    void setPellixCameraRotation(float degrees);
    void showEntity(const std::string& entityName, bool visible);
    void showMainMenu();
    void showFullscreenImage(const std::string& key);
    void showQuadOverlay(const std::string& key);
    void showTapeBubble(const std::string& tape);
    void slipBackFromCamera(float duration);
    void slipIntoCutsceneCamera(const std::string& cameraName, float duration, Interpolation interpolation);
    void slipIntoCutsceneCameraFov(const std::string& cameraName, float duration, Interpolation interpolation);
    void stopSound(const std::string& key);
    void pellixGlasses(bool on, bool animated);
    // Accepted and ignored.
    void trigger() {}
    // An index the profile does not know is ignored with a warning.
    void unlockAchievement(int index);
    void warp(const std::string& entityName, const std::string& targetName, bool runOnClear);
    void zoom(float factor, float duration);
    void ghormStones();

private:
    void registerDefaultActors();
    // Makes the step with the director, the script clock and the arguments
    // and appends it to the queue.
    template <class T, class... Args>
    void queue(Args&&... args);

    ScenarioLevel* m_level;
    BarControllerRefPtr m_barController;
    quarn::objects::CameraRefPtr m_camera;
    quarn::objects::CameraRefPtr m_zoomReference;
    quarn::objects::CameraRefPtr m_slipCamera;
    float m_savedFov = 0.0f;
    quarn::graphics::FontRefPtr m_font20;
    quarn::graphics::FontRefPtr m_font29;
    quarn::graphics::FontRefPtr m_font36;
    quarn::graphics::FontRefPtr m_font100;
    std::map<std::string, quarn::graphics::Color> m_colors;
    double m_tokenDelay = 0.0;
    bool m_playing = false;
    bool m_looping = false;
    bool m_runningScript = false;
    double m_time = 0.0;
    double m_scriptStart = 0.0;
    double m_waitedTime = 0.0;
    double m_loopBegin = 0.0;
    std::deque<ScenarioTaskRefPtr> m_queue;
    // Storage kept for the tasks a clear of the scheduler takes out.
    std::vector<BaseTaskRefPtr> m_clearedTasks;
    ScenarioTaskRefPtr m_blocker;
    quarn::objects::NodeRefPtr m_savedCamera;
    BubbleRefPtr m_dialogueBubble;
    BubbleRefPtr m_statusBubble;
    std::map<std::string, quarn::core::RefPtr<ScenarioActor>> m_actors;
    std::vector<quarn::core::RefPtr<quarn::logic::NodeController>> m_controllers;
    std::vector<std::string> m_radioNoises;
    int m_savedLookAtMode = 0;
    LanguageTable m_languageTable;
    std::list<std::string> m_pendingCutscenes;
    std::mt19937 m_hintRandom;
};

// Display height / 1024: the overlay's and the bubbles' scale.
float screenScale();
// A node holding a GUI text of that font and text, in the colour with its
// red, green and blue times 5, scaled by screenScale.
quarn::objects::Node* createTextNode(const quarn::graphics::Color& color, quarn::graphics::Font* font,
                                     const std::wstring& text);

using ScenarioRefPtr = quarn::core::RefPtr<Scenario>;

} // namespace quarn::pebblewick
