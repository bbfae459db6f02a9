/*
 * Plays the creature's body poses together with matching eye and mouth expressions. The
 * constructor sets up the face sheets, and the play methods then pick a pose and a face. cover and
 * showUp work in two steps: they start an animation at once and schedule a task, which sets the
 * final pose and flips m_covered after a delay. The tasks reach back into the controller, so its
 * destructor takes them out of the actor's scheduler.
 */
#include "apps/pebblewick/dottie/dottieanimationcontroller.h"

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/audio/playsound.h"
#include "quarn/animate/tilesheetanimation.h"

namespace quarn::pebblewick {

namespace {

using quarn::animate::TileSheetAnimation;
using quarn::animate::TileSheetAnimationController;

struct TileRange
{
    const char* name;
    float speed;
    int first;
    int end;
};

const TileRange EYE_TABLE[] = {
    {"normal", 1.0f, 0, 1},
    {"blink", 10.0f, 0, 4},
    {"stare", 1.0f, 1, 2},
    {"angry", 1.0f, 1, 2},
};

const TileRange MOUTH_TABLE[] = {
    {"normal", 1.0f, 0, 1},
    {"angry", 1.0f, 1, 2},
};

// Every sheet gets animations of its own: each keeps its own clock.
template <std::size_t N>
void fill(const ActorAnimationController::FacialList& sheets, const TileRange (&table)[N])
{
    for (const auto& sheet : sheets)
        for (const TileRange& range : table) {
            auto* animation = new TileSheetAnimation(range.first, range.end, range.speed);
            animation->setName(range.name);
            // Starts without weight, so filling a sheet with several animations shows none of them
            // until one is selected.
            animation->setWeight(0.0f);
            sheet->addAnimation(animation);
        }
}

} // namespace

// The sheets must be added before fill, which walks the lists they are in, and blinking starts
// last, when the "blink" animation exists.
DottieAnimationController::DottieAnimationController(Actor* actor) : ActorAnimationController(actor)
{
    addEyeAnimation("mdottieeyel", 2);
    addEyeAnimation("mdottieeyer", 2);
    addMouthAnimation("mdottiemouth", 2, 1);
    fill(getEyeAnimations(), EYE_TABLE);
    fill(getMouthAnimations(), MOUTH_TABLE);
    loadAnimationSettings("dottie");
    startBlinking();
}

DottieAnimationController::~DottieAnimationController() { dropTasks(); }

void DottieAnimationController::dropTasks()
{
    Scheduler* scheduler = getActor() ? getActor()->getScheduler() : nullptr;
    if (!scheduler)
        return;
    // Removes a task only if it targets this controller and is one of the two kinds scheduled
    // here. Other facial tasks, and those of other creatures' controllers, stay queued.
    scheduler->removeTasksIf([this](BaseTask& task) {
        auto* facial = dynamic_cast<FacialTask*>(&task);
        return facial && facial->getTarget() == this &&
               (dynamic_cast<DottieCoverTask*>(facial) || dynamic_cast<DottieShowUpTask*>(facial));
    });
}

void DottieAnimationController::hold(const std::string& animation)
{
    AnimationSlot& slot = findAnimation(animation);
    slot.marked = true;
    slot.animation->setWeight(1.0f);
}

void DottieAnimationController::setMouth(const std::string& name)
{
    setMouthExpression(name);
    selectFacialAnimation(getMouthAnimations(), name);
}

void DottieAnimationController::playWalk()
{
    hold("dottiewalk");
    setEyeExpression("normal");
    setMouth("normal");
}

void DottieAnimationController::playIdle()
{
    hold("dottieidle");
    setEyeExpression("normal");
    setMouth("normal");
}

void DottieAnimationController::playStar()
{
    hold("dottiestar");
    setEyeExpression("stare");
    setMouth("angry");
}

void DottieAnimationController::playCovered()
{
    hold("dottiecovered");
    setEyeExpression("normal");
    setMouth("normal");
}

void DottieAnimationController::playThrow()
{
    playAnimation("dottiethrow", false);
    setEyeExpression("angry");
    setMouth("angry");
}

void DottieAnimationController::cover()
{
    // The flag turns true when the task runs, COVER_DELAY after this call, so showUp does nothing
    // until then. Without a scheduler the animation and sound still play, but the flag stays
    // false.
    if (m_covered)
        return;
    playAnimation("dottiecover", false);
    playSoundOnNode(getActor() ? getActor()->getNode() : nullptr, "sounds.dottie.jumpinhole");
    if (Scheduler* scheduler = getActor() ? getActor()->getScheduler() : nullptr)
        scheduler->addTask(new DottieCoverTask(this), COVER_DELAY);
}

void DottieAnimationController::showUp()
{
    // The reverse of cover: the creature counts as covered for another SHOW_UP_DELAY, until the
    // task has put it back to idle.
    if (!m_covered)
        return;
    playAnimation("dottieshowup", false);
    if (Scheduler* scheduler = getActor() ? getActor()->getScheduler() : nullptr)
        scheduler->addTask(new DottieShowUpTask(this), SHOW_UP_DELAY);
}

void DottieCoverTask::run()
{
    // The cast is unchecked, so this task must be created with a DottieAnimationController as its
    // target, as cover does.
    auto* face = static_cast<DottieAnimationController*>(getTarget());
    face->playCovered();
    face->setCovered(true);
}

void DottieShowUpTask::run()
{
    auto* face = static_cast<DottieAnimationController*>(getTarget());
    face->playIdle();
    face->setCovered(false);
}

} // namespace quarn::pebblewick
