#pragma once

#include <array>
#include <string>

#include "apps/pebblewick/actor/actoranimationcontroller.h"
#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/core/refptr.h"
#include "quarn/math/spline.h"
#include "quarn/math/vector.h"

namespace quarn::pebblewick {
class Entity;
}

namespace quarn::pebblewick::pellix {
class Pellix;
}

namespace quarn::pebblewick::pellix::controllers {

// The player's body and face: locomotion blends by speed, jumps and
// landings, arming and unarming the tool, hit reactions, the head turning
// to points of interest, footstep loops by ground, the equipment meshes by
// collected item, and the facial tile sheets with goggles and radio display.
// It drives the player's Cal3D model as that model's only controller, and
// hears of gained and lost items as a listener of the player's progress.
class AnimationController : public ActorAnimationController, public ItemListener
{
public:
    // The animations the frame blends, looked up once when the model is
    // attached; a slot the model lacks is reported then and skipped after.
    enum SlotId : int {
        UPPER_IDLE,
        LOWER_IDLE,
        UPPER_SMALL_STEP,
        LOWER_SMALL_STEP,
        UPPER_WALK,
        LOWER_WALK,
        UPPER_RUN,
        LOWER_RUN,
        UPPER_PUSH,
        LOWER_PUSH,
        UPPER_PUSH_IDLE,
        LOWER_PUSH_IDLE,
        LOWER_STRAFE_LEFT,
        LOWER_RUN_STRAFE_LEFT,
        LOWER_STRAFE_RIGHT,
        LOWER_RUN_STRAFE_RIGHT,
        LOWER_BACKWARDS,
        LOWER_RUN_BACKWARDS,
        UPPER_IN_AIR_STAND,
        LOWER_IN_AIR_STAND,
        UPPER_IN_AIR_RIGHT,
        LOWER_IN_AIR_RIGHT,
        UPPER_IN_AIR_LEFT,
        LOWER_IN_AIR_LEFT,
        UPPER_IN_AIR_DOWN_STAND,
        LOWER_IN_AIR_DOWN_STAND,
        MIN_SLIDE_BACK,
        MAX_SLIDE_BACK,
        LOWER_JUMP_STAND,
        LOWER_LAND_STAND,
        LOOK_UP,
        LOOK_LEFT,
        LOOK_CENTER,
        LOOK_RIGHT,
        LOOK_DOWN,
        GLASSES_DOWN,
        GLASSES_UP,
        SLOT_ID_COUNT
    };

    // Jump kinds: the take-off and the falling phase of each.
    enum JumpKind : int {
        JUMP_NONE = 0,
        JUMP_STAND = 1,
        JUMP_RIGHT = 2,
        JUMP_LEFT = 3,
        JUMP_LEFT_FALLING = 4,
        JUMP_RIGHT_FALLING = 5,
        JUMP_STAND_FALLING = 6
    };

    static constexpr float LOOK_AT_MAXIMUM_ANGLE = 0.7853982f;
    static constexpr float LOOK_AT_MAXIMUM_DISTANCE = 50.0f;
    static constexpr double LOOK_AT_INTERVAL = 2.0;
    static constexpr double JUMP_LOCK_TIME = 0.25;
    static constexpr double ARM_DELAY = 0.2;
    static constexpr double UNARM_DELAY = 0.265;
    static constexpr int RADIO_NORMAL = 17;
    static constexpr int EXPRESSION_COUNT = 20;

    static const char* slotName(SlotId id);

    explicit AnimationController(Pellix* player);
    // Every field copied; the sound loops and the radio sheet are shared.
    AnimationController(const AnimationController& other);
    ~AnimationController() override;

    // ---- controller ----
    void evaluate(double time, double deltaTime) override;
    AnimationController* clone() const override { return new AnimationController(*this); }
    void controllableChanged(quarn::core::Controllable* controllable) override;

    // ---- the item listener ----
    void itemChanged(int index, bool owned) override;

    // ---- set-up ----
    void initializeAppearance();

    // ---- blends the player states' animation strategies call ----
    void updateWalkAnimation(double deltaTime);
    void updateLegAnimation(double deltaTime);
    void updateInAir(double deltaTime);
    void updateSlideBack(double deltaTime);

    // ---- actions ----
    void playJump();
    void playLand();
    void arm();
    void unarm();
    void showToolInHand();
    void showToolOnRucksack();
    void playHitAnimation(const quarn::math::Vector& point);
    // Where the tool's claw is, in world space.
    quarn::math::Vector clawPosition() const;
    // The larger weight of the lower-body jump and landing poses.
    float jumpLandWeight() const;

    // ---- equipment meshes ----
    void showClaw();
    void hideClaw();
    void attachRucksack();
    void detachRucksack();
    void attachTool();
    void detachTool();
    void attachBattery();
    void detachBattery();

    // ---- head and feet ----
    void updateKneeVelocities(double deltaTime);
    void updateLookAt(double deltaTime);
    void chooseLookAtTarget();
    void updateLookAnimation(const quarn::math::Vector& lookDirection, double deltaTime);
    void updateFootstepSounds(double time, double deltaTime);
    // Something was pushed within the last frame.
    bool isPushing(double time, double deltaTime) const;

    // Moves a slot's weight toward the target: a falling target at once, a
    // rising one over the slot's fade-in time.
    static void stepWeight(AnimationSlot& slot, double deltaTime, float target);
    // The slot of a blended animation, null when the model lacks it.
    AnimationSlot* slot(SlotId id);
    const AnimationSlot* slot(SlotId id) const;
    // Any animation by name, null when the model lacks it.
    AnimationSlot* findSlot(const std::string& name);

    // ---- face, goggles and radio display ----
    static std::string expressionName(int index);
    static int expressionIndex(const std::string& name);
    void createFacialAnimations();
    using ActorAnimationController::setEyeExpression;
    using ActorAnimationController::setMouthExpression;
    void setEyeExpression(int index);
    void setMouthExpression(int index);
    void setEyeExpression(const std::string& name) override;
    std::string blinkExpression() const override;
    std::string mouthShapeFor(char letter) const override;
    int currentEyeExpressionIndex() const;
    void speak(const std::string& text);
    void setGlasses(bool down, bool animated);
    void updateGoggles();
    void setRadioExpression(int index);
    void radioTalk(const std::string& text);
    void radioPulse();

    // ---- state ----
    Pellix* getPlayer() const { return m_player; }
    int getJumpKind() const { return m_jumpKind; }
    void setJumpKind(int kind) { m_jumpKind = kind; }
    bool isArmed() const { return m_armed; }
    bool isJumpLocked() const { return m_jumpLock; }
    void setJumpLock(bool locked) { m_jumpLock = locked; }
    bool areGogglesDown() const { return m_gogglesDown; }
    void setGogglesDown(bool down) { m_gogglesDown = down; }
    int getRadioExpression() const { return m_radioExpression; }
    double getLookAtTimer() const { return m_lookAtTimer; }
    void setLookAtTimer(double seconds) { m_lookAtTimer = seconds; }
    Entity* getLookAtEntity() const { return m_lookAtEntity.get(); }
    const quarn::math::Vector& getLeftKneeVelocity() const { return m_leftKneeVelocity; }
    const quarn::math::Vector& getRightKneeVelocity() const { return m_rightKneeVelocity; }
    const std::string& getFootstepPrefix() const { return m_footstepPrefix; }
    soundsystem::SoundController* getWalkingLoop() const { return m_walkingLoop.get(); }
    soundsystem::SoundController* getRunningLoop() const { return m_runningLoop.get(); }
    soundsystem::SoundController* getPushLoop() const { return m_pushLoop.get(); }
    quarn::animate::TileSheetAnimationController* getLeftLens() const { return m_leftLens; }
    quarn::animate::TileSheetAnimationController* getRightLens() const { return m_rightLens; }
    quarn::animate::TileSheetAnimationController* getRadioSheet() const { return m_radioSheet.get(); }

private:
    void resolveSlots();
    void showMesh(const char* name);
    void hideMesh(const char* name);
    bool ownsItem(int index) const;
    void stopLoop(soundsystem::SoundControllerRefPtr& loop);
    void stopLoops();
    void removeOwnTasks();
    // Plays an action or cycle the model has; one it lacks was reported at
    // set-up and is skipped.
    void play(const char* name);
    void playOnPlayer(const std::string& key);
    soundsystem::SoundController* startLoop(const std::string& event);
    std::string soundKey(const std::string& event) const;
    void buildSpeedCurves();

    Pellix* m_player;
    quarn::animate::TileSheetAnimationController* m_leftLens = nullptr;
    quarn::animate::TileSheetAnimationController* m_rightLens = nullptr;
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> m_radioSheet;
    int m_radioExpression = RADIO_NORMAL;
    float m_lookAtMaximumAngle = LOOK_AT_MAXIMUM_ANGLE;
    float m_lookAtMaximumDistance = LOOK_AT_MAXIMUM_DISTANCE;
    double m_lookAtTimer = LOOK_AT_INTERVAL;
    double m_lookAtInterval = LOOK_AT_INTERVAL;
    int m_jumpKind = JUMP_STAND;
    bool m_armed = false;
    bool m_jumpLock = false;
    bool m_gogglesDown = true;
    quarn::math::Vector m_leftKneePosition;
    quarn::math::Vector m_leftKneeVelocity;
    quarn::math::Vector m_rightKneePosition;
    quarn::math::Vector m_rightKneeVelocity;
    std::string m_footstepPrefix;
    soundsystem::SoundControllerRefPtr m_walkingLoop;
    soundsystem::SoundControllerRefPtr m_runningLoop;
    soundsystem::SoundControllerRefPtr m_pushLoop;
    // The entity whose node the head turns to; dropped when it leaves.
    EntityRefPtr m_lookAtEntity;
    std::array<int, SLOT_ID_COUNT> m_slotIndex{};
    // The time of the frame being evaluated.
    double m_time = 0.0;
    // The speed blends, rebuilt when the character's gait speeds change.
    quarn::math::Spline m_walkCurve{4};
    quarn::math::Spline m_legCurve{3};
    float m_curveSpeeds[3] = {-1.0f, -1.0f, -1.0f};
};

using AnimationControllerRefPtr = quarn::core::RefPtr<AnimationController>;

// A task of the actor's scheduler acting on the player's animation.
class AnimationTask : public Task<AnimationController*>
{
public:
    using Task::Task;
};

class PellixArmTask : public AnimationTask
{
public:
    using AnimationTask::AnimationTask;
    void run() override;
};

class PellixUnarmTask : public AnimationTask
{
public:
    using AnimationTask::AnimationTask;
    void run() override;
};

// Returns the radio display to its resting tile.
class RadioGotoNormalTask : public AnimationTask
{
public:
    using AnimationTask::AnimationTask;
    void run() override;
};

// Puts the goggles down or up when the hands reach them.
class PutGlassesOnTask : public AnimationTask
{
public:
    PutGlassesOnTask(AnimationController* target, bool down) : AnimationTask(target), m_down(down) {}
    void run() override;
    bool isDown() const { return m_down; }

private:
    bool m_down;
};

} // namespace quarn::pebblewick::pellix::controllers
