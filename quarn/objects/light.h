#pragma once

#include "quarn/core/weakptr.h"
#include "quarn/graphics/color.h"
#include "quarn/objects/node.h"

namespace quarn::objects {

class Camera;

// A point, spot or directional light in the fixed-function style. A light
// is never culled: a culling walk always visits it as inside and culls its
// children normally.
class Light : public Node
{
public:
    enum Type : std::int32_t
    {
        OMNI = 0,
        SPOT = 1,
        DIRECTIONAL = 2
    };

    static constexpr float NO_CONE = 3.14159265358979f;

    Light();
    Light(const Light& other);
    Light& operator=(const Light&) = delete;
    ~Light() override;

    void traverseCull(Visitor& visitor, const quarn::math::Frustum& frustum) override;
    void accept(Visitor& visitor, int code) override;
    Light* clone() const override;

    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }
    Node* getTarget() const { return m_target.get(); }
    void setTarget(Node* node);
    // The third column of the world matrix, neither normalised nor negated.
    quarn::math::Vector direction();
    const quarn::graphics::Color& getDiffuseColor() const { return m_diffuseColor; }
    void setDiffuseColor(const quarn::graphics::Color& color) { m_diffuseColor = color; }
    const quarn::graphics::Color& getAmbientColor() const { return m_ambientColor; }
    void setAmbientColor(const quarn::graphics::Color& color) { m_ambientColor = color; }
    const quarn::graphics::Color& getSpecularColor() const { return m_specularColor; }
    void setSpecularColor(const quarn::graphics::Color& color) { m_specularColor = color; }
    float getAttenuation() const { return m_attenuation; }
    void setAttenuation(float attenuation) { m_attenuation = attenuation; }
    float getCutOff() const { return m_cutOff; }
    // Below 0 becomes 0; beyond a quarter turn means no cone at all.
    void setCutOff(float cutOff);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    float getWidth() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float getHeight() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    float getShadowFarPlane() const { return m_shadowFarPlane; }
    void setShadowFarPlane(float farPlane) { m_shadowFarPlane = farPlane; }

private:
    Type m_type = OMNI;
    quarn::core::WeakPtr<Node> m_target;
    quarn::graphics::Color m_diffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
    quarn::graphics::Color m_ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::graphics::Color m_specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_attenuation = 0.0f;
    float m_cutOff = NO_CONE;
    bool m_enabled = true;
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_shadowFarPlane = 1000.0f;
};

using LightRefPtr = quarn::core::RefPtr<Light>;

// Puts a (root) camera on the light, looking the way a shadow map of the
// light needs.
void alignCameraToLight(Camera& camera, Light& light);

} // namespace quarn::objects
