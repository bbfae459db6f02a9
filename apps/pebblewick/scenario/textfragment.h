#pragma once

#include <string>

#include "apps/pebblewick/scenario/bubblefragment.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/gui/view/guitext.h"

namespace quarn::pebblewick {

class BubbleTextRow;

// A run of text of a bubble row in the row's current size and colour.
class TextFragment : public BubbleFragment
{
public:
    TextFragment(const std::wstring& text, BubbleTextRow* row);
    // The run in that font and colour (drawn five times as bright), scaled
    // by the screen scale.
    TextFragment(const std::wstring& text, quarn::graphics::Font* font, const quarn::graphics::Color& color,
                 float scale);
    ~TextFragment() override;

    float width() const override { return m_width; }
    float height() const override { return m_height; }
    bool isComplete() const override;
    void showNext() override;

    const std::wstring& getString() const { return m_string; }
    quarn::gui::GuiText* getText() const { return m_visual.get(); }

private:
    void build(const std::wstring& shown);

    std::wstring m_string;
    int m_revealed = 0;
    quarn::core::RefPtr<quarn::gui::GuiText> m_visual;
    float m_scale = 1.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

} // namespace quarn::pebblewick
