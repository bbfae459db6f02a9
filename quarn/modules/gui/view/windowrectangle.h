#pragma once

#include <cstdint>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/vector.h"
#include "quarn/modules/gui/view/cliprectangle.h"
#include "quarn/objects/visual.h"

namespace quarn::gui {

// How a window looks: a filled quad from its top-left corner to the right
// and downward, with an outline lifted in front of it by the child z
// offset. The quad and the outline each have a shader of their own; the
// fill shader is the visual's material and carries the texture.
class WindowRectangle : public quarn::objects::Visual
{
public:
    enum Style : std::int32_t { NORMAL_BORDER = 0, NO_BORDER = 1 };

    using VectorList = std::vector<quarn::math::Vector>;

    static constexpr Usage USAGE = quarn::graphics::DisplayBuffer::USAGE_DYNAMIC_DRAW;

    WindowRectangle();
    explicit WindowRectangle(Style style);
    WindowRectangle(float width, float height, Style style = NORMAL_BORDER);
    // Shares both shaders with the other rectangle.
    WindowRectangle(const WindowRectangle& other);

    void updateMesh() override;
    // The vertex fill: four corners, and four more for the outline.
    void updateVertices() override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new WindowRectangle(*this); }
    // Switches the clip planes off on both shaders.
    virtual void unclip();

    float getWidth() const { return m_width; }
    void setWidth(float width);
    float getHeight() const { return m_height; }
    void setHeight(float height);
    float getBorderWidth() const { return m_borderWidth; }
    void setBorderWidth(float width);
    const VectorList& getVertices() const { return m_vertices; }
    void setVertices(const VectorList& vertices);
    const VectorList& getTextureCoordinates() const { return m_textureCoordinates; }
    void setTextureCoordinates(const VectorList& coordinates);
    const quarn::graphics::Color& getBorderColor() const { return m_borderColor; }
    void setBorderColor(const quarn::graphics::Color& color);
    const quarn::graphics::Color& getFillColor() const { return m_fillColor; }
    void setFillColor(const quarn::graphics::Color& color);
    Style getStyle() const { return m_style; }

    quarn::graphics::Shader* getFillShader() const { return m_fillShader.get(); }
    quarn::graphics::Shader* getBorderShader() const { return m_borderShader.get(); }
    // Unit 0 of the fill shader, clamped to the edge.
    void setTexture(quarn::graphics::Texture* texture);
    // Unit 0's texture; makes the texture state when missing.
    quarn::graphics::Texture* getTexture();

    // Clip planes 0 to 3 of the shader keep left ≤ x ≤ right and
    // top ≤ −y ≤ bottom of the shader's space; unclipShader switches them off.
    static void clipShader(quarn::graphics::Shader& shader, const ClipRectangle& rectangle);
    static void unclipShader(quarn::graphics::Shader& shader);

private:
    void setUpShaders();
    void computeCorners();
    void verticesChanged();

    float m_width;
    float m_height;
    float m_borderWidth = 1.0f;
    VectorList m_vertices;
    VectorList m_textureCoordinates;
    quarn::graphics::Color m_borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::graphics::ShaderRefPtr m_borderShader;
    quarn::graphics::Color m_fillColor{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::graphics::ShaderRefPtr m_fillShader;
    Style m_style;
};

using WindowRectangleRefPtr = quarn::core::RefPtr<WindowRectangle>;

} // namespace quarn::gui
