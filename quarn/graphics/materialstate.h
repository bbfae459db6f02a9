/*
 * Keeps the surface colours, shininess and reflection under ID_MATERIAL. Setters hand the field
 * and the new value to the inherited change() instead of assigning, and getters return references
 * into the state, which show later changes and must not outlive it.
 */
#pragma once

#include "quarn/graphics/color.h"
#include "quarn/graphics/renderstate.h"

namespace quarn::graphics {

// The fixed-function surface colours.
class MaterialState : public RenderState
{
public:
    const Color& getAmbient() const { return m_ambient; }
    void setAmbient(const Color& color) { change(m_ambient, color); }
    const Color& getDiffuse() const { return m_diffuse; }
    void setDiffuse(const Color& color) { change(m_diffuse, color); }
    const Color& getSpecular() const { return m_specular; }
    void setSpecular(const Color& color) { change(m_specular, color); }
    const Color& getEmission() const { return m_emission; }
    void setEmission(const Color& color) { change(m_emission, color); }
    // The colour of vertices that carry none.
    const Color& getVertexColor() const { return m_vertexColor; }
    void setVertexColor(const Color& color) { change(m_vertexColor, color); }
    float getShininess() const { return m_shininess; }
    // No range is enforced in this class; the value is handed on as given, as with reflection.
    void setShininess(float shininess) { change(m_shininess, shininess); }
    float getReflection() const { return m_reflection; }
    void setReflection(float reflection) { change(m_reflection, reflection); }

    bool differs(const RenderState& current) const override;
    void merge(const RenderState& other) override;

protected:
    explicit MaterialState(RenderStateCache* cache) : RenderState(ID_MATERIAL, cache) {}
    MaterialState(const MaterialState&) = default;
    MaterialState& operator=(const MaterialState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    // By default ambient and diffuse add up to full white, 0.2 + 0.8 = 1.0 per channel, while
    // specular and emission are black and add nothing. All five colours start opaque.
    Color m_ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Color m_diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Color m_specular{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_emission{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_vertexColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_shininess = 0.0f;
    float m_reflection = 0.0f;
};

using MaterialStateRefPtr = quarn::core::RefPtr<MaterialState>;

} // namespace quarn::graphics
