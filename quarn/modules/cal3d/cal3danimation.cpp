/*
 * Maps weight, duration and one-shot playback of an animation onto the mixer of the guarded model.
 * Each access to the model goes through isPlayable() first, since the identifier can change after
 * construction; an unusable one reads as 0 or does nothing in the mixer.
 */
#include "quarn/modules/cal3d/cal3danimation.h"

#include <algorithm>
#include <string>

#include <cal3d/animation.h>
#include <cal3d/animation_action.h>
#include <cal3d/coreanimation.h>
#include <cal3d/coremodel.h>
#include <cal3d/mixer.h>
#include <cal3d/model.h>

namespace quarn::cal3d {

Cal3DAnimation::Cal3DAnimation(Cal3DModelGuard* guard, int animationID)
    : m_animationID(animationID), m_guard(guard)
{
    Animation::setWeight(0.0f);
    std::string name;
    if (isPlayable()) {
        m_guard->getModel()->getMixer()->clearCycle(animationID, 0.0f);
        name = m_guard->getCoreModel()->getCoreAnimation(animationID)->getName();
    }
    // An identifier that is not playable also ends up here with its number as the name.
    setName(name.empty() ? std::to_string(animationID) : name);
}

bool Cal3DAnimation::isPlayable() const
{
    // Scripts may set any identifier; Cal3D's mixer indexes without checks.
    return m_guard && m_guard->getModel() && m_guard->getModel()->getMixer() && m_animationID >= 0 &&
           m_animationID < m_guard->getCoreModel()->getCoreAnimationCount();
}

float Cal3DAnimation::getWeight() const
{
    if (!isPlayable())
        return 0.0f;
    CalMixer* mixer = m_guard->getModel()->getMixer();
    CalCoreAnimation* core = m_guard->getCoreModel()->getCoreAnimation(m_animationID);
    // Actions know their core animation but not its index, hence the pointer comparison. While one
    // plays, its weight hides that of the cycle.
    for (CalAnimationAction* action : mixer->getAnimationActionList())
        if (action->getCoreAnimation() == core)
            return action->getWeight();
    // The vector is indexed by identifier and holds null where no cycle is active.
    const std::vector<CalAnimation*>& cycles = mixer->getAnimationVector();
    if (static_cast<std::size_t>(m_animationID) < cycles.size() && cycles[m_animationID])
        return cycles[m_animationID]->getWeight();
    return 0.0f;
}

float Cal3DAnimation::getDuration() const
{
    if (!isPlayable())
        return 0.0f;
    return m_guard->getCoreModel()->getCoreAnimation(m_animationID)->getDuration();
}

void Cal3DAnimation::setWeightWithDelay(float weight, float delay)
{
    weight = std::clamp(weight, 0.0f, 1.0f);
    // The base call is qualified because the override calls this method and would recurse forever.
    Animation::setWeight(weight);
    if (!isPlayable())
        return;
    CalMixer* mixer = m_guard->getModel()->getMixer();
    if (weight > 0.0f)
        mixer->blendCycle(m_animationID, weight, delay);
    else
        mixer->clearCycle(m_animationID, delay);
}

bool Cal3DAnimation::trigger(float fadeIn, float fadeOut, bool /*keepComposition*/)
{
    if (!isPlayable())
        return false;
    // The last argument leaves the action unlocked, so it fades out at its end instead of holding
    // its last frame.
    return m_guard->getModel()->getMixer()->executeAction(m_animationID, fadeIn, fadeOut, 1.0f, false);
}

} // namespace quarn::cal3d
