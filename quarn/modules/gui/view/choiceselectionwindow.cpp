/*
 * Shows a choice's entries as one multi-line text with a highlight bar that follows the cursor.
 * The constructor lays everything out from the choice, onMouseMove turns the cursor position into
 * m_hoverRow, and a release leads to close, which hands the row to the choice. A hidden highlight
 * doubles as the sign that there is nothing to select.
 */
#include "quarn/modules/gui/view/choiceselectionwindow.h"

#include <algorithm>
#include <cmath>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/choice.h"

namespace quarn::gui {

ChoiceSelectionWindow::ChoiceSelectionWindow(Choice* choice, Style style, std::uint32_t rows)
    : ModalWindow(style), m_choice(choice), m_rows(rows)
{
    const float z = GuiManager::childZOffset();
    quarn::objects::NodeRefPtr textNode = createTextNode(choice, u"", nullptr);
    textNode->setTranslationXYZ(0.0f, 0.0f, 2.0f * z);
    m_text = dynamic_cast<GuiText*>(textNode->getVisual());
    // updateEntries needs m_text and fills m_shownText, from which the height and the width are
    // then measured, so it has to run between the two.
    updateEntries();
    m_height = m_text->textHeight(m_shownText);
    m_text->setColor(choice->getTextColor());
    const float choiceWidth = choice->getWindowModel() ? choice->getWindowModel()->getWidth() : 0.0f;
    const float width = std::max(choiceWidth, float(m_text->textWidth(m_shownText)));
    WindowModelRefPtr model = new WindowModel;
    model->setWidth(width);
    model->setHeight(m_height);
    model->setName("selectionWindow");
    setWindowModel(model.get());
    addChild(textNode.get());
    const float choiceHeight = choice->getWindowModel() ? choice->getWindowModel()->getHeight() : 0.0f;
    // The list hangs from the choice's lower edge: a choice 20 high gives y = -20.
    setTranslationXYZ(0.0f, -choiceHeight, 200.0f * z);
    m_highlight = createWindowWidthStyle(WindowRectangle::NO_BORDER, "highlight", "", 150.0f, 19.0f);
    // The cursor passes through the highlight to the list.
    m_highlight->setPickable(false);
    addChild(m_highlight.get());
    m_highlightRectangle = m_highlight->getRectangle();
    // Replaces the provisional 150 by 19 highlight with the list's width and line height; it needs
    // the model set above.
    layoutHighlight();
}

float ChoiceSelectionWindow::lineHeight() const
{
    return m_text && m_text->getFont() ? float(m_text->getFont()->getSize()) : 0.0f;
}

void ChoiceSelectionWindow::build()
{
    Window::build();
    if (m_rectangle)
        m_rectangle->setFillColor(m_choice->getFillColor());
}

void ChoiceSelectionWindow::updateEntries()
{
    const std::vector<std::u16string>& entries = m_choice->getEntries();
    m_shownText.clear();
    for (std::size_t i = m_firstVisible; i < entries.size() && i < std::size_t(m_firstVisible) + m_rows; ++i) {
        // The break goes before each entry but the first, so the text does not end in an empty
        // line. With m_firstVisible 2 and m_rows 3, entries 2, 3 and 4 are shown.
        if (i > m_firstVisible)
            m_shownText += u'\n';
        m_shownText += entries[i];
    }
    m_text->setText(m_shownText);
    m_text->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    m_text->notifyChange();
}

void ChoiceSelectionWindow::scrollDown()
{
    // With 10 entries and 4 rows, m_firstVisible stops at 6, where the last entry is in view.
    if (std::size_t(m_firstVisible) + m_rows < m_choice->getEntries().size()) {
        ++m_firstVisible;
        updateEntries();
    }
}

void ChoiceSelectionWindow::layoutHighlight()
{
    if (!m_highlightRectangle || !getWindowModel())
        return;
    const float l = lineHeight();
    m_highlightRectangle->setWidth(getWindowModel()->getWidth());
    m_highlightRectangle->setHeight(l);
    m_highlightRectangle->updateMeshIfDirty();
    m_hoverRow = std::uint32_t(std::max(m_choice->getSelection(), 0));
    m_highlight->setTranslationXYZ(0.0f, -(l * float(m_hoverRow)), GuiManager::childZOffset());
}

void ChoiceSelectionWindow::setSize(float width, float)
{
    // The requested height is ignored; m_height stays as the constructor measured it.
    Window::setSize(std::max(width, float(m_text->textWidth(m_shownText))), m_height);
    layoutHighlight();
}

void ChoiceSelectionWindow::onMouseMove(float x, float y)
{
    const WindowModel* model = getWindowModel();
    const float l = lineHeight();
    if (model && l > 0.0f && 0.0f < x && x < model->getWidth() && -model->getHeight() < y && y < 0.0f) {
        // y is negative below the top edge: at a line height of 16, y = -40 gives 40 / 16 = row 2.
        m_hoverRow = std::uint32_t(std::floor(-y)) / std::uint32_t(l);
        m_highlight->setTranslationXYZ(0.0f, -(l * float(m_hoverRow)), GuiManager::childZOffset());
        m_highlight->hide(false, true);
    } else {
        // Hiding the highlight makes a later close leave the selection alone.
        m_highlight->hide(true, true);
    }
}

void ChoiceSelectionWindow::onLeftUp()
{
    m_choice->setState(Choice::STATE_CLOSED);
    close();
}

void ChoiceSelectionWindow::close()
{
    // Closed already: a second close must not select again.
    if (getParent() != m_choice)
        return;
    m_choice->removeChild(this);
    GuiManager& manager = GuiManager::getInstance();
    manager.clearLastIntersectedWindow();
    manager.setModalWindow(nullptr);
    // The selection comes last, so an event handler runs with the list already detached and the
    // modal window released.
    if (!m_highlight->isHidden())
        m_choice->setSelection(std::int32_t(m_firstVisible + m_hoverRow), false);
}

} // namespace quarn::gui
