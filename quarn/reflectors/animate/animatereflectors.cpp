/*
 * Registers the animation classes, their controllers and the keyframers with the reflection
 * system, and installs the serializer for keyframers. reflectAnimate runs three local functions in
 * turn: the animation bases, the flip book classes built on those bases, then the keyframer
 * family. Abstract steps of a hierarchy get a name and a base, while the classes meant to be
 * created also get constructors and a pointer type.
 */
#include "quarn/reflectors/animate/animatereflectors.h"

#include "quarn/animate/animationcontroller.h"
#include "quarn/animate/flipbookshadercontroller.h"
#include "quarn/animate/keyframer.h"
#include "quarn/animate/keyframerserializer.h"
#include "quarn/reflect/linkannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"

namespace quarn::animatereflectors {

namespace {

using namespace quarn::animate;
using quarn::reflect::Reflector;

void reflectAnimations()
{
    // Duration has a getter alone and is therefore read-only, while weight and name can be set. No
    // constructor is registered here; FlipBookAnimation below supplies one for its own class.
    Reflector<Animation>("quarn::animate::Animation")
        .base<quarn::core::RefCounted>()
        .property("weight", &Animation::getWeight, &Animation::setWeight)
        .property("name", &Animation::getName, &Animation::setName)
        .property("duration", &Animation::getDuration)
        .refPtr();
    Reflector<BaseAnimationController>("quarn::animate::BaseAnimationController")
        .base<quarn::core::Controller>()
        .method("getAnimationByName", &BaseAnimationController::getAnimationByName);
    // Registers the pointer type under a name spelled out here, where other classes in this file
    // call refPtr() in the chain without giving one.
    quarn::reflect::registerRefPtr<BaseAnimationController>("quarn::animate::BaseAnimationControllerPtr");
}

void reflectFlipBooks()
{
    Reflector<FlipBookAnimation>("quarn::animate::FlipBookAnimation")
        .base<Animation>()
        .constructor<>()
        .method("uploadToDisplayBuffers", &FlipBookAnimation::uploadToDisplayBuffers)
        .refPtr();
    using Base = AnimationController<FlipBookAnimation, quarn::graphics::Shader>;
    // The template instance is registered as a link between BaseAnimationController and
    // FlipBookShaderController. Its name is a plain string, so a change to the template arguments
    // in the alias above does not carry over to it.
    Reflector<Base>("quarn::animate::AnimationController<quarn::animate::FlipBookAnimation,quarn::graphics::Shader>")
        .base<BaseAnimationController>();
    Reflector<FlipBookShaderController>("quarn::animate::FlipBookShaderController")
        .base<Base>()
        .constructor<>()
        .constructor<FlipBookAnimation*>({"parameter1"})
        .refPtr();
}

void reflectKeyframers()
{
    // Both annotations belong to "spline" because they directly follow its property call. A
    // property inserted between them would draw the later annotation to itself.
    Reflector<Keyframer>("quarn::animate::Keyframer")
        .base<quarn::core::Controller>()
        .property("spline", &Keyframer::getSpline, &Keyframer::setSpline)
        // The setter copies the spline: a loader destroys the one it made.
        .annotateProperty(new quarn::reflect::LinkAnnotation(true))
        // Files carry the keys with the keyframer instead.
        .annotateProperty(new quarn::serialize::SerializationAnnotation(true));
    // A middle step without constructor or pointer type; the translation, rotation and scale
    // keyframers below name it as their base.
    Reflector<NodeKeyframer>("quarn::animate::NodeKeyframer").base<Keyframer>();
    Reflector<NodeTranslationKeyframer>("quarn::animate::NodeTranslationKeyframer")
        .base<NodeKeyframer>()
        .constructor<>()
        .refPtr();
    Reflector<NodeRotationKeyframer>("quarn::animate::NodeRotationKeyframer")
        .base<NodeKeyframer>()
        .constructor<>()
        .refPtr();
    // Named too, so that scenes carrying them can be saved and loaded again.
    Reflector<NodeScaleKeyframer>("quarn::animate::NodeScaleKeyframer")
        .base<NodeKeyframer>()
        .constructor<>()
        .refPtr();
    // Derives from Keyframer directly, not from NodeKeyframer, and adds propertyName to the
    // inherited spline.
    Reflector<GenericKeyframer>("quarn::animate::GenericKeyframer")
        .base<Keyframer>()
        .constructor<>()
        .property("propertyName", &GenericKeyframer::getPropertyName, &GenericKeyframer::setPropertyName)
        .refPtr();
    // Makes the serializer class known by name. The instance registered below is created directly
    // with new and does not come from this registration.
    Reflector<KeyframerSerializer>("quarn::animate::KeyframerSerializer")
        .base<quarn::serialize::DefaultSerializer>()
        .constructor<>();
    // Keyframers travel in scene files with the nodes they drive, each with
    // its spline's keys.
    quarn::serialize::Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<Keyframer>(),
                                                     new KeyframerSerializer);
}

} // namespace

void reflectAnimate()
{
    // Goes first because reflectFlipBooks names Animation and BaseAnimationController as bases.
    reflectAnimations();
    reflectFlipBooks();
    reflectKeyframers();
}

} // namespace quarn::animatereflectors
