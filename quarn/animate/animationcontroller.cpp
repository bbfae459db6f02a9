/*
 * Each lookup scans the list and reads every entry's name until one matches, so entries must be
 * non-null.
 */
#include "quarn/animate/animationcontroller.h"

namespace quarn::animate {

Animation* BaseAnimationController::getAnimationByName(const std::string& name) const
{
    for (const AnimationRefPtr& animation : m_animations)
        if (animation->getName() == name)
            return animation.get();
    return nullptr;
}

} // namespace quarn::animate
