#pragma once

#include <cstdint>

#include "quarn/modules/gui/view/statictext.h"

namespace quarn::gui {

// A static text in link colour that lights up under the cursor and fires
// "evthyperlink" when clicked.
class HyperlinkText : public StaticText
{
public:
    HyperlinkText();

    void build() override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    void onLeftDown() override;
    void onLeftUp() override;
    void onEnabledChanged() override;

    // 0 normal, 1 cursor over, 2 pressed with the cursor off, 3 pressed over.
    std::int32_t getState() const { return m_state; }

private:
    void colour(const quarn::graphics::Color& color);

    std::int32_t m_state = 0;
};

} // namespace quarn::gui
