/*
 * Registers the camera shake controller and the three layers of facial animation: frames, an
 * animation made of frames, and a controller holding animations. Frames and animations are
 * collections, so their properties are extended with container functions that let reflection add,
 * remove and clear elements through the owner's own methods. Registration goes from the innermost
 * type outwards, each layer being known before the next one uses it as an element.
 */
#include <vector>

#include "apps/pebblewick/fx/camerashakecontroller.h"
#include "apps/pebblewick/fx/facialanimation.h"
#include "apps/pebblewick/fx/facialanimationcontroller.h"
#include "apps/pebblewick/fx/facialanimationframe.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

namespace {

using quarn::assetsreflectors::makeContainer;
using quarn::pebblewick::CameraShakeController;
using quarn::pebblewick::FacialAnimation;
using quarn::pebblewick::FacialAnimationController;
using quarn::pebblewick::FacialAnimationFrame;
using quarn::pebblewick::FacialAnimationRefPtr;
using quarn::reflect::Reflector;

} // namespace

quarn::reflect::Type* reflectCameraShakeController()
{
    return Reflector<CameraShakeController>("quarn::pebblewick::CameraShakeController")
        .base<quarn::core::Controller>()
        .property("amplitude", &CameraShakeController::getAmplitude, &CameraShakeController::setAmplitude)
        .method("createCameraShakeUniform", &CameraShakeController::createCameraShakeUniform)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectFacialAnimationFrame()
{
    // A frame is a plain value: its properties point straight at data members instead of
    // accessors, and it has no ref-pointer support. The second constructor takes u and v as floats
    // but time as a double.
    return Reflector<FacialAnimationFrame>("quarn::pebblewick::FacialAnimationFrame")
        .constructor<>()
        .constructor<float, float, double>({"u", "v", "time"})
        .property("u", &FacialAnimationFrame::u)
        .property("v", &FacialAnimationFrame::v)
        .property("time", &FacialAnimationFrame::time)
        .type();
}

quarn::reflect::Type* reflectFacialAnimation()
{
    Reflector<FacialAnimation> reflector("quarn::pebblewick::FacialAnimation");
    reflector.base<quarn::animate::Animation>()
        .constructor<>()
        .constructor<const std::string&>({"name"})
        .property("frames", &FacialAnimation::getFrames);
    // lastProperty picks out the frames property registered just above, so another property added
    // in between would receive these functions instead. The four lambdas are read by position:
    // get, add, remove, clear.
    makeContainer<FacialAnimation, FacialAnimationFrame>(
        reflector.lastProperty(),
        {[](FacialAnimation& owner) { return owner.getFrames(); },
         [](FacialAnimation& owner, const FacialAnimationFrame& frame) { owner.addFrame(frame); },
         [](FacialAnimation& owner, const FacialAnimationFrame& frame) { owner.removeFrame(frame); },
         [](FacialAnimation& owner) { owner.clearFrames(); }});
    reflector.refPtr();
    return reflector.type();
}

quarn::reflect::Type* reflectFacialAnimationController()
{
    using Base = quarn::animate::AnimationController<FacialAnimation, quarn::graphics::uniforms::VectorUniform>;
    // The controller's base is a template instance, which needs a registration of its own before
    // it can link FacialAnimationController to BaseAnimationController. Its name is spelled out by
    // hand with both template arguments and no space after the comma; a lookup has to use exactly
    // that spelling.
    Reflector<Base>(
        "quarn::animate::AnimationController<quarn::pebblewick::FacialAnimation,quarn::graphics::uniforms::VectorUniform>")
        .base<quarn::animate::BaseAnimationController>();
    Reflector<FacialAnimationController> reflector("quarn::pebblewick::FacialAnimationController");
    reflector.base<Base>().property("animations", &FacialAnimationController::getFacialAnimations);
    makeContainer<FacialAnimationController, FacialAnimationRefPtr>(
        reflector.lastProperty(),
        {[](FacialAnimationController& owner) { return owner.getFacialAnimations(); },
         [](FacialAnimationController& owner, const FacialAnimationRefPtr& animation) {
             // Elements are ref pointers on the reflection side, but the controller's method takes
             // a raw pointer, hence the get(). The caller's ref pointer keeps the animation alive
             // while the call runs.
             owner.addAnimation(animation.get());
         },
         [](FacialAnimationController& owner, const FacialAnimationRefPtr& animation) {
             owner.removeAnimation(animation.get());
         },
         [](FacialAnimationController& owner) { owner.clearAnimations(); }});
    reflector.refPtr();
    return reflector.type();
}

void reflectEffects()
{
    // Camera shake stands apart from the rest; the following three build on one another in this
    // order.
    reflectCameraShakeController();
    reflectFacialAnimationFrame();
    reflectFacialAnimation();
    reflectFacialAnimationController();
}

} // namespace quarn::pebblewickreflectors
