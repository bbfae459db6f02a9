#pragma once

#include <string>
#include <vector>

#include "quarn/animate/animation.h"
#include "quarn/core/controller.h"

namespace quarn::animate {

// A controller holding an ordered list of shared animations.
class BaseAnimationController : public quarn::core::Controller
{
public:
    using AnimationList = std::vector<AnimationRefPtr>;

    BaseAnimationController() = default;
    BaseAnimationController(const BaseAnimationController& other) = default;

    void addAnimation(Animation* animation) { m_animations.emplace_back(animation); }
    // The first animation of exactly that name, or null.
    virtual Animation* getAnimationByName(const std::string& name) const;
    const AnimationList& getAnimations() const { return m_animations; }

protected:
    AnimationList m_animations;
};

using BaseAnimationControllerRefPtr = quarn::core::RefPtr<BaseAnimationController>;

// Ties the list to one kind of animation A played on one kind of object T.
template <class A, class T>
class AnimationController : public BaseAnimationController
{
public:
    AnimationController() = default;
    AnimationController(const AnimationController& other) = default;

    // The controlled object, or null.
    T* getControlled() const { return dynamic_cast<T*>(getControllable()); }
    A* animationAt(std::size_t index) const { return static_cast<A*>(m_animations[index].get()); }
    void addAnimation(A* animation) { BaseAnimationController::addAnimation(animation); }
};

} // namespace quarn::animate
