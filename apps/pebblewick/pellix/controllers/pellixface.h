#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {
class ActorAnimationController;
}

namespace quarn::pebblewick::pellix::controllers {

// The player's face, goggles and radio display, drawn with tile sheets on
// the player's model. It lives inside the player's animation controller,
// which forwards its face hooks (blink expression, mouth shapes, the eye
// expression blinking sets) here and calls updateGoggles every frame.
class PellixFace
{
public:
    static constexpr int EXPRESSION_COUNT = 20;
    static constexpr int EXPRESSION_NORMAL = 0;
    static constexpr int EXPRESSION_TERROR = 6;
    static constexpr int EXPRESSION_RADIO_NORMAL = 17;
    static constexpr int EXPRESSION_RADIO_TALK = 18;
    static constexpr int EXPRESSION_RADIO_PULSE = 19;
    static constexpr double RADIO_SECONDS_PER_CHARACTER = 0.07;
    static constexpr double RADIO_PULSE_SECONDS = 2.4;

    // The controller whose sheets, slots and scheduler the face uses; it
    // must outlive the face (the face is its member).
    explicit PellixFace(ActorAnimationController& owner);
    // Takes the face's pending radio and goggles tasks off the scheduler:
    // they point at the face.
    ~PellixFace();
    PellixFace(const PellixFace&) = delete;
    PellixFace& operator=(const PellixFace&) = delete;

    // The table name of an index (empty outside 0-19).
    static std::string expressionName(int index);
    // The first index of a name, 0 ("normal") for an unknown one.
    static int expressionIndex(const std::string& name);
    static std::string blinkExpression() { return "blink"; }
    // The mouth shape of a letter spoken; empty leaves the mouth as it is.
    static std::string mouthShapeFor(char letter);
    // The shape of the letter the talk takes now: the last letter of a text
    // shows none, so the mouth goes from the shape before it straight back
    // to rest (a closing full stop would flash "normal" first).
    std::string spokenMouthShape(char letter) const;

    // Builds the eye, lens, mouth and radio sheets on the model's
    // sub-meshes; once, when the controller is attached.
    void createFacialAnimations();
    void setEyeExpression(int index);
    void setMouthExpression(int index);
    // The eye expression by name, as blinking sets it: the lenses show
    // "terror" instead while the goggles are up.
    void setEyeExpression(const std::string& name);
    int currentEyeExpressionIndex() const;
    // Starts the mouth on a text; an empty text ends it.
    void speak(const std::string& text);

    void setGlasses(bool down, bool animated);
    // Every frame: holds the goggles pose that matches the flag.
    void updateGoggles();

    void setRadioExpression(int index);
    void radioTalk(const std::string& text);
    void radioPulse();

    bool areGogglesDown() const { return m_gogglesDown; }
    void setGogglesDown(bool down) { m_gogglesDown = down; }
    int getRadioExpression() const { return m_radioExpression; }
    quarn::animate::TileSheetAnimationController* getLeftLens() const { return m_leftLens; }
    quarn::animate::TileSheetAnimationController* getRightLens() const { return m_rightLens; }
    quarn::animate::TileSheetAnimationController* getRadio() const { return m_radio.get(); }
    ActorAnimationController& getOwner() const { return m_owner; }

private:
    void scheduleRadioReturn(double delay);
    void removeRadioTasks();

    ActorAnimationController& m_owner;
    quarn::animate::TileSheetAnimationController* m_leftLens = nullptr;
    quarn::animate::TileSheetAnimationController* m_rightLens = nullptr;
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> m_radio;
    std::int32_t m_radioExpression = EXPRESSION_RADIO_NORMAL;
    bool m_gogglesDown = true;
};

// Brings the radio display back to rest after talk or a save pulse.
class RadioGotoNormalTask : public Task<PellixFace*>
{
public:
    using Task::Task;
    void run() override;
};

// Lets the goggles settle once the goggles animation has moved them.
class PutGlassesOnTask : public Task<PellixFace*>
{
public:
    PutGlassesOnTask(PellixFace* face, bool down) : Task(face), m_down(down) {}
    void run() override;
    bool isDown() const { return m_down; }

private:
    bool m_down;
};

} // namespace quarn::pebblewick::pellix::controllers
