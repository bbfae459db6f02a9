#pragma once

#include <string>

#include "apps/pebblewick/actor/actoranimationcontroller.h"

namespace quarn::pebblewick {

// The creature's body animations and face: two eye sheets and a mouth
// sheet, the hold of its looping poses, the throw, and the duck into and
// out of its hole pose.
class DottieAnimationController : public ActorAnimationController
{
public:
    static constexpr double COVER_DELAY = 0.2;
    static constexpr double SHOW_UP_DELAY = 0.41;

    explicit DottieAnimationController(Actor* actor);
    ~DottieAnimationController() override;

    DottieAnimationController* clone() const override { return new DottieAnimationController(*this); }
    std::string blinkExpression() const override { return "blink"; }

    void playWalk();
    void playIdle();
    void playStar();
    void playCovered();
    void playThrow();
    // Ducks into the hole pose; nothing while covered.
    void cover();
    // Comes out of the hole pose; nothing unless covered.
    void showUp();

    bool isCovered() const { return m_covered; }
    void setCovered(bool covered) { m_covered = covered; }
    // Sets the mouth's expression and shows it.
    void setMouth(const std::string& name);

private:
    // Marks the slot and gives it full weight for this frame.
    void hold(const std::string& animation);
    void dropTasks();

    bool m_covered = false;
};

using DottieAnimationControllerRefPtr = quarn::core::RefPtr<DottieAnimationController>;

// Scheduled by cover: the creature sits in its hole pose.
class DottieCoverTask : public FacialTask
{
public:
    using FacialTask::FacialTask;
    void run() override;
};

// Scheduled by showUp: the creature stands idle again.
class DottieShowUpTask : public FacialTask
{
public:
    using FacialTask::FacialTask;
    void run() override;
};

} // namespace quarn::pebblewick
