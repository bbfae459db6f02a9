/*
 * Sets the weights of an actor's Cal3D animations and switches the tile pictures of its eyes and
 * mouth. playAnimation and fadeInAnimation claim a slot through its looping and marked flags;
 * evaluate then reads the flags to hold, silence or fade the slots, so a fade-in has to be
 * repeated before each evaluate. Expressions reach the face as weights on named tile animations,
 * whether they come from talkStep, setEyeExpression or a blink. Blinking is a pair of scheduler
 * tasks in which each run schedules the other.
 */
#include "apps/pebblewick/actor/actoranimationcontroller.h"

#include <cal3d/mixer.h>
#include <cal3d/model.h>

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/submesh.h"

namespace quarn::pebblewick {

namespace {

// Fades this short count as instant, which also keeps deltaTime / fadeIn away from a division by
// zero.
constexpr double MINIMUM_FADE = 1e-5;
constexpr double BLINK_CLOSED = 0.12;

// Stops the animation's Cal3D action. This Cal3D has no stopAction; taking
// the action out of the mixer ends it the same way, at once.
void stopAction(quarn::cal3d::Cal3DAnimation& animation)
{
    // With no guard, model or mixer there is no action to end, and the call does nothing.
    quarn::cal3d::Cal3DModelGuard* guard = animation.getModelGuard();
    CalModel* model = guard ? guard->getModel() : nullptr;
    if (model && model->getMixer())
        model->getMixer()->removeAction(animation.getAnimationID());
}

} // namespace

quarn::math::Random& ActorAnimationController::random()
{
    return actorAnimationRandom();
}

// Slots keep the order of Cal3D's animations and point to them without owning them. Without a
// Cal3D controller the list stays empty, and findAnimation then throws for any name.
ActorAnimationController::ActorAnimationController(Actor* actor) : m_actor(actor)
{
    quarn::cal3d::Cal3DAnimationController* cal3d = actor ? actor->getCal3DAnimationController() : nullptr;
    if (!cal3d)
        return;
    for (std::size_t i = 0; i < cal3d->getAnimations().size(); ++i) {
        AnimationSlot slot;
        slot.animation = cal3d->animationAt(i);
        m_slots.push_back(slot);
    }
}

// The copy refers to the same actor, Cal3D animations and facial controllers as the source, so
// weights set through one show in the other. The Controller base starts fresh. Blink tasks stay
// with the source: the copy blinks only after its own startBlinking.
ActorAnimationController::ActorAnimationController(const ActorAnimationController& other)
    : quarn::core::Controller(),
      ActorController(),
      m_actor(other.m_actor),
      m_eyeAnimations(other.m_eyeAnimations),
      m_mouthAnimations(other.m_mouthAnimations),
      m_facialAnimations(other.m_facialAnimations),
      m_lookAtTarget(other.m_lookAtTarget),
      m_lookAtMode(other.m_lookAtMode),
      m_slots(other.m_slots),
      m_eyeExpression(other.m_eyeExpression),
      m_mouthExpression(other.m_mouthExpression),
      m_talkText(other.m_talkText),
      m_talkTimer(other.m_talkTimer),
      m_talking(other.m_talking)
{
}

// Waiting blink tasks hold a plain pointer to this object, so they have to leave the scheduler
// before it is gone.
ActorAnimationController::~ActorAnimationController()
{
    stopBlinking();
}

std::string ActorAnimationController::mouthShapeFor(char) const
{
    return std::string();
}

std::string ActorAnimationController::blinkExpression() const
{
    return std::string();
}

// The name is stored as well as shown, because a closing blink reads it back through
// currentEyeExpression to know what to restore.
void ActorAnimationController::setEyeExpression(const std::string& name)
{
    m_eyeExpression = name;
    selectFacialAnimation(m_eyeAnimations, name);
}

// Matches the exact name and returns the first hit. The reference points into m_slots and is good
// only until that vector changes size.
AnimationSlot& ActorAnimationController::findAnimation(const std::string& name)
{
    for (AnimationSlot& slot : m_slots) {
        if (slot.animation && slot.animation->getName() == name)
            return slot;
    }
    QUARN_THROW(quarn::core::Exception, "Animation " + name + " not found!");
}

// A name that is asked for twice and lacking is listed twice. Lacking "walk" and "run" are logged
// as "walk, run"; nothing is thrown, so the caller decides how to go on.
std::vector<std::string> ActorAnimationController::checkAnimations(const std::vector<std::string>& names) const
{
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        bool found = false;
        for (const AnimationSlot& slot : m_slots)
            found = found || (slot.animation && slot.animation->getName() == name);
        if (!found)
            missing.push_back(name);
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& name : missing)
            list += (list.empty() ? "" : ", ") + name;
        QUARN_LOG(LOG_ERROR) << "Actor '" << (m_actor ? m_actor->getName() : std::string())
                             << "': the model lacks the animations " << list << std::endl;
    }
    return missing;
}

// First ends whatever loop or pervasive action was playing, then starts the new animation as a
// loop held by its weight or as a triggered action with fades.
void ActorAnimationController::playAnimation(const std::string& name, bool loop)
{
    for (AnimationSlot& slot : m_slots) {
        if (!slot.looping && !slot.pervasive)
            continue;
        slot.looping = false;
        // The mark makes the fade-out pass in evaluate skip this slot, whose weight is already 0.
        slot.marked = true;
        slot.animation->setWeight(0.0f);
        stopAction(*slot.animation);
    }
    // An empty name just stops loops and pervasive actions; ordinary actions are left to play out.
    if (name.empty())
        return;
    // An unknown name throws here, when the previous loop has already been stopped.
    AnimationSlot& slot = findAnimation(name);
    // No action is triggered for a loop: evaluate holds its weight at 1 until the next
    // playAnimation clears the flag.
    if (loop) {
        slot.looping = true;
        slot.marked = true;
        slot.animation->setWeight(1.0f);
        return;
    }
    // A pervasive action plays alone, so the actions of all slots are ended first, its own earlier
    // run included.
    if (slot.pervasive) {
        for (AnimationSlot& other : m_slots)
            stopAction(*other.animation);
    }
    slot.animation->trigger(float(slot.fadeIn), float(slot.fadeOut), slot.pervasive);
}

// Raises the weight by deltaTime / fadeIn, capped at the target. With a fadeIn of 0.1 and a
// deltaTime of 0.016 a call adds 0.16, so a weight of 0 reaches 1 on the seventh call. A weight
// already above the target drops to it at once.
void ActorAnimationController::fadeInAnimation(AnimationSlot& slot, double deltaTime, float targetWeight)
{
    float weight = targetWeight;
    if (slot.fadeIn > MINIMUM_FADE)
        weight = std::min(targetWeight, float(slot.animation->getWeight() + deltaTime / slot.fadeIn));
    // Without the mark, evaluate would lower the weight again in the same frame.
    slot.marked = true;
    slot.animation->setWeight(weight);
}

// Reads keys such as "<prefix>.animations.<name>.easein" for each slot. A key that is absent
// leaves the slot's present value alone, and one easein value sets both fades.
void ActorAnimationController::loadAnimationSettings(const std::string& prefix)
{
    settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    for (AnimationSlot& slot : m_slots) {
        const std::string key = prefix + ".animations." + slot.animation->getName();
        if (registry.hasValue(key + ".easein")) {
            slot.fadeIn = registry.getFloatValue(key + ".easein");
            slot.fadeOut = slot.fadeIn;
        }
        if (registry.hasValue(key + ".pervasive"))
            slot.pervasive = registry.getBoolValue(key + ".pervasive");
    }
}

// While a slot loops, the other slots that are not pervasive are silenced. Otherwise slots that
// nobody marked since the last pass fade towards 0. Talk and the facial controllers advance in
// both cases.
void ActorAnimationController::evaluate(double time, double deltaTime)
{
    AnimationSlot* looping = nullptr;
    for (AnimationSlot& slot : m_slots) {
        if (slot.looping) {
            looping = &slot;
            break;
        }
    }
    if (looping) {
        looping->marked = true;
        looping->animation->setWeight(1.0f);
        for (AnimationSlot& slot : m_slots) {
            // Pervasive slots keep the weight they have, here and in the fade-out below.
            if (slot.pervasive || slot.looping)
                continue;
            slot.marked = true;
            slot.animation->setWeight(0.0f);
            slot.marked = false;
        }
    } else {
        for (AnimationSlot& slot : m_slots) {
            if (slot.marked || slot.pervasive)
                continue;
            // With a fadeIn of 0.1 and a deltaTime of 0.016 a weight of 1 falls to 0.84 in one
            // pass. The floor of 0 stops a long frame from making it negative.
            float weight = 0.0f;
            if (slot.fadeIn > MINIMUM_FADE)
                weight = std::max(0.0f, float(slot.animation->getWeight() - deltaTime / slot.fadeIn));
            slot.animation->setWeight(weight);
            slot.marked = true;
        }
        // A mark counts for one pass, so a slot that is no longer claimed starts to fade in the
        // next one.
        for (AnimationSlot& slot : m_slots)
            slot.marked = false;
    }
    // say sets the timer to 0, so the first frame with a positive deltaTime mouths the first
    // letter. At most one letter is taken per frame, however long the frame was.
    m_talkTimer -= deltaTime;
    if (m_talkTimer < 0.0)
        talkStep();
    for (const auto& facial : m_facialAnimations)
        facial->evaluate(time, deltaTime);
}

void ActorAnimationController::talkStep()
{
    // The last letter gets its shape and its time like the others; the
    // mouth comes to rest one step after it.
    if (m_talkText.empty()) {
        // The resting mouth is selected once, when talk ends. Later calls with no text find
        // m_talking false and leave the mouth alone.
        if (m_talking)
            selectFacialAnimation(m_mouthAnimations, m_mouthExpression);
        m_talking = false;
        return;
    }
    m_talking = true;
    // The pause is set afresh, not added to what is left: a random value of 0.5 gives 0.075.
    m_talkTimer = 0.05 + 0.05 * random().next();
    const std::string name = mouthShapeFor(m_talkText.front());
    m_talkText.erase(0, 1);
    // A letter without a shape keeps the previous one on the mouth but still uses up its pause.
    if (!name.empty())
        selectFacialAnimation(m_mouthAnimations, name);
}

// The controller ends up in two lists: m_eyeAnimations for choosing expressions and
// m_facialAnimations for being evaluated. The returned pointer stays valid as long as these lists
// hold it.
quarn::animate::TileSheetAnimationController* ActorAnimationController::addEyeAnimation(const std::string& meshName,
                                                                                        int columns)
{
    quarn::animate::TileSheetAnimationController* controller = createFacialAnimation(meshName, columns, 2);
    m_eyeAnimations.emplace_back(controller);
    return controller;
}

quarn::animate::TileSheetAnimationController*
ActorAnimationController::addMouthAnimation(const std::string& meshName, int columns, int rows)
{
    quarn::animate::TileSheetAnimationController* controller = createFacialAnimation(meshName, columns, rows);
    m_mouthAnimations.emplace_back(controller);
    return controller;
}

// Gives the named mesh its own shader with a texture matrix that the new controller drives. If the
// mesh or its shader can't be found, the controller is still listed and returned, but moves no
// picture.
quarn::animate::TileSheetAnimationController*
ActorAnimationController::createFacialAnimation(const std::string& meshName, int columns, int rows)
{
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> controller =
        new quarn::animate::TileSheetAnimationController(columns, rows);
    quarn::cal3d::Cal3DAnimationController* cal3d = m_actor ? m_actor->getCal3DAnimationController() : nullptr;
    quarn::objects::SubMesh* subMesh = cal3d ? cal3d->findSubMesh(meshName) : nullptr;
    quarn::graphics::Material* material = subMesh ? subMesh->getMaterial() : nullptr;
    quarn::graphics::Shader* source = material ? material->shader() : nullptr;
    if (source) {
        // Each face animates a copy of its own.
        quarn::core::RefPtr<quarn::graphics::Shader> copy = source->clone();
        copy->addController(controller.get());
        // A copied shader shares its states with the source: the program
        // state is copied too, or every face would drive one uniform.
        quarn::core::RefPtr<quarn::graphics::ShaderProgramState> state;
        if (quarn::graphics::ShaderProgramState* shared = copy->getShaderProgramState()) {
            state = new quarn::graphics::ShaderProgramState(*shared);
            copy->setShaderProgramState(state.get());
        } else {
            state = copy->getOrCreateShaderProgramState();
        }
        // The inherited uniform has to go first, so that the only textureMatrix in this state is
        // the one the controller writes.
        if (quarn::graphics::Uniform* old = state->getVertexUniformByName("textureMatrix"))
            state->removeVertexUniform(quarn::graphics::UniformRefPtr(old));
        quarn::core::RefPtr<quarn::graphics::uniforms::MatrixUniform> uniform =
            new quarn::graphics::uniforms::MatrixUniform(quarn::math::Matrix(), "textureMatrix");
        state->addVertexUniform(quarn::graphics::UniformRefPtr(uniform.get()));
        controller->setTextureMatrixUniform(uniform.get());
        copy->setRenderStateSlot(source->getRenderState(3), 3);
        subMesh->setMaterial(copy.get());
    }
    m_facialAnimations.push_back(controller);
    return controller.get();
}

void ActorAnimationController::selectFacialAnimation(const FacialList& list, const std::string& name)
{
    for (const auto& controller : list)
        selectTileAnimation(*controller, name);
}

// Exactly the animations with this name get weight 1. A name the sheet doesn't have sets all
// weights to 0.
void ActorAnimationController::selectTileAnimation(quarn::animate::TileSheetAnimationController& controller,
                                                   const std::string& name)
{
    for (const auto& animation : controller.getAnimations())
        animation->setWeight(animation->getName() == name ? 1.0f : 0.0f);
}

void ActorAnimationController::startBlinking()
{
    // Clearing first keeps a second call from running two blink chains at once.
    stopBlinking();
    if (Scheduler* scheduler = m_actor ? m_actor->getScheduler() : nullptr)
        scheduler->addTask(new BlinkTaskCloseEyes(this), 0.0);
}

void ActorAnimationController::stopBlinking()
{
    Scheduler* scheduler = m_actor ? m_actor->getScheduler() : nullptr;
    if (!scheduler)
        return;
    // Only this face's tasks: the scheduler is the actor's, but a copy of
    // the controller shares the actor.
    scheduler->removeTasksIf([this](BaseTask& task) {
        auto* facial = dynamic_cast<FacialTask*>(&task);
        return facial && facial->getTarget() == this &&
               (dynamic_cast<BlinkTaskCloseEyes*>(facial) || dynamic_cast<BlinkTaskResetEyes*>(facial));
    });
}

void BlinkTaskCloseEyes::run()
{
    ActorAnimationController* face = getTarget();
    // The current expression has to be captured before the next line, which overwrites it with the
    // blink's.
    quarn::core::RefPtr<BlinkTaskResetEyes> reset = new BlinkTaskResetEyes(face, face->currentEyeExpression());
    face->setEyeExpression(face->blinkExpression());
    if (Scheduler* scheduler = face->getActor() ? face->getActor()->getScheduler() : nullptr)
        scheduler->addTask(reset.get(), BLINK_CLOSED);
}

// Restores the expression saved at closing and queues the next blink: a random value of 0.5 gives
// a wait of 2.5. Without a scheduler the chain ends here.
void BlinkTaskResetEyes::run()
{
    ActorAnimationController* face = getTarget();
    quarn::core::RefPtr<BlinkTaskCloseEyes> close = new BlinkTaskCloseEyes(face);
    face->setEyeExpression(m_expression);
    if (Scheduler* scheduler = face->getActor() ? face->getActor()->getScheduler() : nullptr)
        scheduler->addTask(close.get(), 1.0 + 3.0 * ActorAnimationController::random().next());
}

} // namespace quarn::pebblewick
