/*
 * Gives a light its place in the scene tree: a culling visitor meets the light first and its
 * children after it. The world position and direction come from Node's lazily refreshed matrices,
 * and alignCameraToLight turns them, with the cone and shadow settings, into a camera.
 */
#include "quarn/objects/light.h"

#include "quarn/objects/camera.h"
#include "quarn/objects/visitor.h"

namespace quarn::objects {

using quarn::math::Vector;

Light::Light() = default;

Light::Light(const Light& other)
    : Node(other), m_type(other.m_type), m_target(other.m_target), m_diffuseColor(other.m_diffuseColor),
      m_ambientColor(other.m_ambientColor), m_specularColor(other.m_specularColor),
      m_attenuation(other.m_attenuation), m_cutOff(other.m_cutOff), m_enabled(other.m_enabled),
      m_width(other.m_width), m_height(other.m_height), m_shadowFarPlane(other.m_shadowFarPlane)
{
}

Light::~Light() = default;

void Light::traverseCull(Visitor& visitor, const quarn::math::Frustum& frustum)
{
    accept(visitor, 1);
    for (const NodeRefPtr& child : getChildren())
        child->traverseCull(visitor, frustum);
}

void Light::accept(Visitor& visitor, int code) { visitor.visitLight(this, code); }

Light* Light::clone() const { return new Light(*this); }

// Observers hear of the change while the old target is still set. The target is held weakly, so
// the light does not keep that node alive.
void Light::setTarget(Node* node)
{
    if (node == m_target.get())
        return;
    if (hasObservers("target"))
        announce("target", quarn::core::Any(m_target.get()), quarn::core::Any(node));
    m_target = node;
}

Vector Light::direction()
{
    const quarn::math::Matrix& m = matrixAbsolute();
    return Vector(m.elements[8], m.elements[9], m.elements[10], 1.0f);
}

// For example 1.0 is kept, -0.2 becomes 0, and 1.6, just past a quarter turn, becomes NO_CONE.
void Light::setCutOff(float cutOff)
{
    if (cutOff < 0.0f)
        m_cutOff = 0.0f;
    else if (cutOff > 1.5707964f)
        m_cutOff = NO_CONE;
    else
        m_cutOff = cutOff;
}

void alignCameraToLight(Camera& camera, Light& light)
{
    const Vector position = light.translationAbsolute();
    camera.setTranslationXYZ(position.x, position.y, position.z);
    const quarn::math::Quaternion rotation = light.rotationAbsolute();
    camera.setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    if (light.getType() == Light::DIRECTIONAL) {
        camera.setParallel(true);
    } else {
        camera.setParallel(false);
        // The cut-off runs from the axis to the edge of the cone, so the view needs twice that:
        // 0.4 gives a field of view of 0.8.
        camera.setFov(2.0f * light.getCutOff());
    }
    camera.setWidth(light.getWidth());
    camera.setHeight(light.getHeight());
    camera.setFarPlane(light.getShadowFarPlane());
}

} // namespace quarn::objects
