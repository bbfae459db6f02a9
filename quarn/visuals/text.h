#pragma once

#include <string>

#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

// A line or block of text laid out with a bitmap font: one textured quad per
// character in the XY plane, one unit per font pixel. The buffers grow with
// the text and never shrink; the index range limits what is drawn.
class Text : public quarn::objects::Visual
{
public:
    enum Alignment : std::int32_t { CENTER = 0, LEFT = 1, RIGHT = 2 };

    // Dynamic buffers written by the layout.
    static constexpr Usage USAGE = quarn::graphics::DisplayBuffer::USAGE_DYNAMIC_DRAW;
    // Position and one texture-coordinate set.
    static constexpr std::uint32_t FORMAT_FLAGS = 0x101;

    Text();
    Text(const Text& other);

    const quarn::scene::IntersectionList& intersect(const quarn::math::Ray& ray,
                                                             quarn::objects::Node* node) override;
    void updateMesh() override;
    float boundingSphereRadius() override;
    quarn::math::Vector boundingSphereCenter() override;
    // Writes x and y of both corners only.
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new Text(*this); }

    const std::u16string& getText() const { return m_text; }
    void setText(const std::u16string& text);
    quarn::graphics::Font* getFont() const { return m_font.get(); }
    void setFont(quarn::graphics::Font* font);
    const quarn::graphics::Color& getColor() const { return m_color; }
    void setColor(const quarn::graphics::Color& color);
    Alignment getAlignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    float getSpacing() const { return m_spacing; }
    void setSpacing(float spacing);

    // The laid-out block, valid after the layout ran.
    const quarn::math::Vector& getCenter() const { return m_center; }
    float getHalfWidth() const { return m_halfWidth; }
    float getHalfHeight() const { return m_halfHeight; }

protected:
    // A sprite material of the font's texture and the colour.
    void makeMaterial();

private:
    void changed();
    // Writes the quads and answers how many were written.
    std::uint32_t writeQuads(float x0, float fontHeight);
    void writeIndices(std::uint32_t quads);

    quarn::math::Vector m_center{0.0f, 0.0f, 0.0f, 1.0f};
    std::u16string m_text;
    std::string m_bytes;
    quarn::graphics::FontRefPtr m_font;
    quarn::graphics::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    Alignment m_alignment = LEFT;
    float m_spacing = 0.0f;
};

using TextRefPtr = quarn::core::RefPtr<Text>;

} // namespace quarn::visuals
