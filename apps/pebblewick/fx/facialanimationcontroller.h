#pragma once

#include <algorithm>
#include <vector>

#include "apps/pebblewick/fx/facialanimation.h"
#include "quarn/animate/animationcontroller.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::pebblewick {

// The facial animations of a face uniform, for scripts and data; nothing
// of the running game evaluates them (faces play tile sheets), so an
// evaluation leaves the uniform alone.
class FacialAnimationController
    : public quarn::animate::AnimationController<FacialAnimation, quarn::graphics::uniforms::VectorUniform>
{
public:
    FacialAnimationController() = default;
    FacialAnimationController(const FacialAnimationController& other) = default;

    void evaluate(double, double) override {}
    quarn::core::Controller* clone() const override { return new FacialAnimationController(*this); }

    // The list, typed.
    std::vector<FacialAnimationRefPtr> getFacialAnimations() const
    {
        std::vector<FacialAnimationRefPtr> animations;
        for (std::size_t i = 0; i < m_animations.size(); ++i)
            animations.emplace_back(animationAt(i));
        return animations;
    }
    // The first entry holding the animation.
    void removeAnimation(FacialAnimation* animation)
    {
        const auto found = std::find_if(m_animations.begin(), m_animations.end(),
                                        [animation](const auto& each) { return each.get() == animation; });
        if (found != m_animations.end())
            m_animations.erase(found);
    }
    void clearAnimations() { m_animations.clear(); }
};

using FacialAnimationControllerRefPtr = quarn::core::RefPtr<FacialAnimationController>;

} // namespace quarn::pebblewick
