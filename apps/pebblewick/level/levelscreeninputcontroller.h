#pragma once

#include "apps/pebblewick/stage/baseinputcontroller.h"

namespace quarn::pebblewick {

class LevelScreen;

// Tells its level screen when the player lets go of a key, a mouse button
// or a pad button.
class LevelScreenInputController : public BaseInputController
{
public:
    explicit LevelScreenInputController(LevelScreen* screen);

    void handleMessage(quarn::logic::message::Message* message) override;

    LevelScreen* getScreen() const { return m_screen; }

private:
    LevelScreen* m_screen;
};

using LevelScreenInputControllerRefPtr = quarn::core::RefPtr<LevelScreenInputController>;

} // namespace quarn::pebblewick
