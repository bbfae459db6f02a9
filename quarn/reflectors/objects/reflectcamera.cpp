/*
 * Registers Camera and Light as kinds of scene Node, each with a default constructor and with
 * settings that can be reached by name. Many properties are given a getter and a setter, so a
 * change made through reflection runs the same setter as a call from C++. Others are given a
 * single member and no setter beside it.
 */
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/objects/objectsreflectors.h"

namespace quarn::objectsreflectors {

using quarn::objects::Camera;
using quarn::objects::Light;

quarn::reflect::Type* reflectCamera()
{
    // viewMatrix, projectionMatrix, right, up, direction and aspectRatio are the properties
    // without a setter here; target, the planes, the field of view and the size have one.
    return quarn::reflect::Reflector<Camera>("quarn::objects::Camera")
        .base<quarn::objects::Node>()
        .constructor<>()
        .method("rotate", &Camera::rotate)
        .method("move", &Camera::move)
        .method("lookAt", &Camera::lookAt)
        .method("observe", &Camera::observe)
        .method("targetRotateLeftRight", &Camera::targetRotateLeftRight)
        .method("targetRotateUpDown", &Camera::targetRotateUpDown)
        .method("getFrustum", &Camera::getFrustum)
        .property("viewMatrix", &Camera::viewMatrix)
        .property("projectionMatrix", &Camera::projectionMatrix)
        .property("right", &Camera::right)
        .property("up", &Camera::up)
        .property("direction", &Camera::direction)
        .property("target", &Camera::getTarget, &Camera::setTarget)
        .property("fov", &Camera::getFov, &Camera::setFov)
        .property("nearPlane", &Camera::getNearPlane, &Camera::setNearPlane)
        .property("farPlane", &Camera::getFarPlane, &Camera::setFarPlane)
        .property("aspectRatio", &Camera::aspectRatio)
        .property("parallel", &Camera::isParallel, &Camera::setParallel)
        .property("width", &Camera::getWidth, &Camera::setWidth)
        .property("height", &Camera::getHeight, &Camera::setHeight)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectLight()
{
    quarn::reflect::Reflector<Light> reflector("quarn::objects::Light");
    reflector.base<quarn::objects::Node>().constructor<>();
    // Added through the light's own reflector, so the three kinds are registered together with the
    // light and need no step of their own in the start-up order, unlike Spline::Loop, which has a
    // separate function.
    reflector.enumeration<Light::Type>("quarn::objects::Light::Type",
                                       {{"OMNI", Light::OMNI}, {"SPOT", Light::SPOT}, {"DIRECTIONAL", Light::DIRECTIONAL}});
    // Of target and direction, only target is registered with a setter, so it is the one to assign
    // when aiming a light through these properties.
    reflector.property("type", &Light::getType, &Light::setType)
        .property("target", &Light::getTarget, &Light::setTarget)
        .property("direction", &Light::direction)
        .property("diffuseColor", &Light::getDiffuseColor, &Light::setDiffuseColor)
        .property("ambientColor", &Light::getAmbientColor, &Light::setAmbientColor)
        .property("specularColor", &Light::getSpecularColor, &Light::setSpecularColor)
        .property("attenuation", &Light::getAttenuation, &Light::setAttenuation)
        .property("cutOff", &Light::getCutOff, &Light::setCutOff)
        .property("enabled", &Light::isEnabled, &Light::setEnabled)
        .property("width", &Light::getWidth, &Light::setWidth)
        .property("height", &Light::getHeight, &Light::setHeight)
        .refPtr();
    return reflector.type();
}

} // namespace quarn::objectsreflectors
