#pragma once

#include <list>
#include <map>
#include <string>

#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/scenario/barcontroller.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "apps/pebblewick/scenario/scenariotask.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/objects/node.h"

namespace quarn::objects {
class Camera;
}
namespace quarn::logic {
class NodeController;
}

namespace quarn::pebblewick {

class Bubble;
class Level;
class ScenarioActor;

// The cutscene director of a level: scripts queue tasks on it with its script
// clock, it hands them to the level's scheduler and keeps the overlay, the
// bubbles and the actors of the cutscenes.
//
// The script clock, the queue and the loop state are in place; the other
// operations record their calls until the director's own work lands.
class Scenario : public quarn::core::RefCounted, public RecordedCalls
{
public:
    enum Interpolation { LINEAR = 0, SMOOTH = 1 };
    enum Fade { FADE_IN = 0, FADE_OUT = 1 };

    explicit Scenario(Level* level) : m_level(level), m_barController(new BarController()) {}

    Level* getLevel() const { return m_level; }
    // The cinema bars and the full-screen fade of the overlay.
    BarController* getBarController() const { return m_barController.get(); }

    // ---- script clock and queue ----
    double getTime() const { return m_time; }
    void setTime(double time) { m_time = time; }
    void appendTask(ScenarioTask* task);
    const std::list<ScenarioTaskRefPtr>& getQueue() const { return m_queue; }
    void pollTasks();
    void setBlocker(ScenarioTask* task);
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
    void playCutscene(const std::string& name);
    void stopCutscene(bool keepStatusBubble);
    void finishCutscene();
    void loadLevel(const std::string& levelName, const std::string& secondName);
    // Holds the player for a script; the flag stays set until the player
    // leaves the cutscene state.
    void freeze();
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen) { m_frozen = frozen; }
    void beginCutscene();
    void removeCutsceneInput();
    bool isPlaying() const { return m_playing; }

    // ---- immediate services ----
    void registerActor(ScenarioActor* actor);
    void addColor(const std::string& name, const quarn::graphics::Color& color);
    void setBarColor(const quarn::graphics::Color& color);
    void startDark();
    void startBright();
    void showBubble(const std::string& actorName, const std::string& textKey, float spacing);
    void showBubbleText(const std::string& actorName, const std::wstring& text, float spacing);
    void toggleRadio();
    std::wstring randomHint();
    void setDialogueBubble(Bubble* bubble);
    void setStatusBubble(Bubble* bubble);
    void hideDialogueBubble();
    void hideStatusBubble();
    // Takes a full-screen image of the overlay away.
    void hideFullscreenImage();
    void attachController(quarn::logic::NodeController* controller);
    void removeControllers();
    void saveCamera(quarn::objects::Camera* camera);
    quarn::objects::Camera* findCutsceneCamera(const std::string& name);
    void slipIntoCamera(const std::string& cameraName, float duration, bool withFov, Interpolation interpolation);
    void setTriggersEnabled(const std::string& triggerName, bool enabled);
    void disablePellixCharacterController();
    float visibleHeight();
    // A text in the scenario's font, coloured with one of its named colours,
    // with the text's width and the font's line height in pixels. Until the
    // font lands, an empty node of no size.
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

private:
    Level* m_level;
    BarControllerRefPtr m_barController;
    bool m_playing = false;
    bool m_looping = false;
    bool m_frozen = false;
    double m_time = 0.0;
    double m_loopBegin = 0.0;
    std::list<ScenarioTaskRefPtr> m_queue;
    std::list<std::string> m_pendingCutscenes;
    LanguageTable m_languageTable;
};

using ScenarioRefPtr = quarn::core::RefPtr<Scenario>;

} // namespace quarn::pebblewick
