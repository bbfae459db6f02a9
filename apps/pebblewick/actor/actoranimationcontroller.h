#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/actor/actorcontroller.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/core/controller.h"
#include "quarn/core/refptr.h"
#include "quarn/math/random.h"
#include "quarn/modules/cal3d/cal3danimation.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class Actor;

// One Cal3D animation of the actor's model, played as an action or a cycle.
struct AnimationSlot
{
    bool pervasive = false;
    double fadeIn = 0.1;
    double fadeOut = 0.1;
    quarn::cal3d::Cal3DAnimation* animation = nullptr;
    // The weight was already set this frame.
    bool marked = false;
    bool looping = false;
};

// Drives an actor's body animation (a slot per Cal3D animation, actions and
// cycles with fades from the settings) and its face (tile-sheet eyes and
// mouth on their own shader copies, blinking, letter-by-letter talk).
class ActorAnimationController : public quarn::core::Controller, public ActorController
{
public:
    using FacialList = std::vector<quarn::core::RefPtr<quarn::animate::TileSheetAnimationController>>;

    // The actor's Cal3D animation controller must have been found.
    explicit ActorAnimationController(Actor* actor);
    ActorAnimationController(const ActorAnimationController& other);
    ~ActorAnimationController() override;

    void evaluate(double time, double deltaTime) override;
    ActorAnimationController* clone() const override { return new ActorAnimationController(*this); }
    void controllableChanged(quarn::core::Controllable*) override {}

    // ---- the face's hooks ----
    virtual std::string mouthShapeFor(char letter) const;
    virtual std::string blinkExpression() const;
    virtual void setEyeExpression(const std::string& name);

    // Throws quarn::core::Exception "Animation <name> not found!".
    AnimationSlot& findAnimation(const std::string& name);
    // The names the model lacks, reported in one error when there are any:
    // actors check what they will play once, at set-up, not in the frame.
    std::vector<std::string> checkAnimations(const std::vector<std::string>& names) const;
    void playAnimation(const std::string& name, bool loop);
    void fadeInAnimation(AnimationSlot& slot, double deltaTime, float targetWeight);
    void loadAnimationSettings(const std::string& prefix);

    quarn::animate::TileSheetAnimationController* addEyeAnimation(const std::string& meshName, int columns);
    quarn::animate::TileSheetAnimationController* addMouthAnimation(const std::string& meshName, int columns,
                                                                     int rows);
    quarn::animate::TileSheetAnimationController* createFacialAnimation(const std::string& meshName, int columns,
                                                                        int rows);
    static void selectFacialAnimation(const FacialList& list, const std::string& name);
    static void selectTileAnimation(quarn::animate::TileSheetAnimationController& controller,
                                    const std::string& name);
    std::string currentEyeExpression() const { return m_eyeExpression; }

    void startBlinking();
    void stopBlinking();

    void setLookAtTarget(quarn::objects::Node* node, int mode)
    {
        m_lookAtTarget = node;
        m_lookAtMode = mode;
    }
    void setLookAtNode(quarn::objects::Node* node) { m_lookAtTarget = node; }
    quarn::objects::Node* getLookAtTarget() const { return m_lookAtTarget.get(); }
    int getLookAtMode() const { return m_lookAtMode; }

    // Speech: the letters still to be mouthed; setting them starts at once.
    void say(const std::string& text)
    {
        m_talkText = text;
        m_talkTimer = 0.0;
    }
    const std::string& getTalkText() const { return m_talkText; }
    const std::string& getMouthExpression() const { return m_mouthExpression; }
    void setMouthExpression(const std::string& name) { m_mouthExpression = name; }

    Actor* getActor() const { return m_actor; }
    std::vector<AnimationSlot>& getSlots() { return m_slots; }
    const FacialList& getEyeAnimations() const { return m_eyeAnimations; }
    const FacialList& getMouthAnimations() const { return m_mouthAnimations; }
    const FacialList& getFacialAnimations() const { return m_facialAnimations; }

    // The generator of blinks and talk pauses (the world's own, seeded with
    // the others).
    static quarn::math::Random& random();

private:
    void talkStep();

    Actor* m_actor;
    FacialList m_eyeAnimations;
    FacialList m_mouthAnimations;
    FacialList m_facialAnimations;
    quarn::objects::NodeRefPtr m_lookAtTarget;
    int m_lookAtMode = 0;
    std::vector<AnimationSlot> m_slots;
    std::string m_eyeExpression;
    std::string m_mouthExpression;
    std::string m_talkText;
    double m_talkTimer = 0.0;
    // A letter was mouthed and the mouth has not come to rest yet.
    bool m_talking = false;
};

using ActorAnimationControllerRefPtr = quarn::core::RefPtr<ActorAnimationController>;

// A task of the actor's scheduler acting on an actor's face.
class FacialTask : public Task<ActorAnimationController*>
{
public:
    using Task::Task;
};

class BlinkTaskCloseEyes : public FacialTask
{
public:
    using FacialTask::FacialTask;
    void run() override;
};

class BlinkTaskResetEyes : public FacialTask
{
public:
    BlinkTaskResetEyes(ActorAnimationController* target, const std::string& expression)
        : FacialTask(target), m_expression(expression)
    {
    }
    void run() override;
    const std::string& getExpression() const { return m_expression; }

private:
    std::string m_expression;
};

} // namespace quarn::pebblewick
