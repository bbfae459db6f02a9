#pragma once

#include "apps/pebblewick/stage/baseinputcontroller.h"

namespace quarn::pebblewick {

class Scenario;

// The keys of a running cutscene: space, a mouse button or most pad buttons
// continue a line that waits for the player; Esc (after the first half
// second of the level) or the pad's buttons 1, 2 and 7 skip the cutscene.
// It acts on the director of the current stage when that is a level, and
// not while the stage is paused.
class CutsceneInputController : public BaseInputController
{
public:
    static constexpr int KEY_SPACE = 32;
    static constexpr int KEY_ESCAPE = 27;
    // Esc before this much of the level's time does not skip: the key that
    // started the level must not skip its opening scene.
    static constexpr double ESCAPE_GRACE = 0.5;

    CutsceneInputController();

    void handleMessage(quarn::logic::message::Message* message) override;

    // The level switches its input controllers on long before a cutscene
    // runs; only while one runs are messages kept for this one. Each start
    // begins with nothing queued.
    void setRunning(bool running);

protected:
    // Releases the line the director waits on, when it is done.
    virtual void continueCutscene(Scenario& scenario);
    virtual void skipCutscene(Scenario& scenario);
};

using CutsceneInputControllerRefPtr = quarn::core::RefPtr<CutsceneInputController>;

} // namespace quarn::pebblewick
