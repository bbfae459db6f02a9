#include "quarn/modules/gui/view/hyperlinktext.h"

#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

HyperlinkText::HyperlinkText() { addEventType(commandevents::EVT_HYPERLINK); }

void HyperlinkText::colour(const quarn::graphics::Color& color)
{
    if (m_text)
        m_text->setColor(color);
}

void HyperlinkText::build()
{
    StaticText::build();
    // Unlike a label, a link is a window the cursor hits where its model
    // lies; its rectangle is there to be hit and writes no colour. A window's
    // unlit fill shows its vertex colour whatever the fill colour's alpha, so
    // a see-through fill colour would still paint a white box under the text.
    if (m_rectangle) {
        m_rectangle->getFillShader()->getOrCreateFillState()->setColorMask(0);
        setHidden(false);
    }
    colour(GuiManager::linkColor());
}

void HyperlinkText::onMouseEnter()
{
    if (m_state == 0 || m_state == 2) {
        m_state += 1;
        colour(GuiManager::defaultHighlightColor());
    }
}

void HyperlinkText::onMouseLeave()
{
    if (m_state == 1 || m_state == 3) {
        m_state -= 1;
        colour(GuiManager::linkColor());
    }
}

void HyperlinkText::onLeftDown()
{
    if (m_state == 1) {
        m_state = 3;
        colour(GuiManager::defaultHighlightColor());
    }
}

void HyperlinkText::onLeftUp()
{
    if (m_state == 3) {
        dispatchEvent(commandevents::EVT_HYPERLINK, CommandEvent());
        m_state = 1;
        colour(GuiManager::defaultHighlightColor());
    } else if (m_state == 2) {
        m_state = 0;
        colour(GuiManager::linkColor());
    }
}

void HyperlinkText::onEnabledChanged() { colour(isEnabled() ? GuiManager::linkColor() : GuiManager::disabledColor()); }

} // namespace quarn::gui
