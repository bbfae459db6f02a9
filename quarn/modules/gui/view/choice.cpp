/*
 * Shows the selected entry in a field and opens a list window under it. A press and release over
 * the field takes m_state from closed through pressed to open, when the list becomes a child of
 * the choice and the modal window. The list reports back through setState and setSelection, and
 * setSelection refreshes the text and fires the event. build reads the entries, the selection and
 * the text colour as they stand at that moment.
 */
#include "quarn/modules/gui/view/choice.h"

#include <algorithm>

#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/choiceselectionwindow.h"
#include "quarn/modules/gui/view/statictext.h"

namespace quarn::gui {

Choice::Choice(Style style)
    : Window(style), m_highlightColor(GuiManager::defaultHighlightColor()),
      m_textColor(GuiManager::defaultTextColor()), m_fillColor(GuiManager::defaultFillColor())
{
    addEventType(commandevents::EVT_CHOICE);
}

Choice::~Choice() = default;

ChoiceSelectionWindow* Choice::getSelectionWindow() const { return m_selectionWindow.get(); }

void Choice::setSelectionWindow(ChoiceSelectionWindow* window) { m_selectionWindow = window; }

void Choice::build()
{
    Window::build();
    const WindowModel* model = getWindowModel();
    if (!model)
        return;
    m_rectangle->setFillColor(GuiManager::defaultEditFillColor());
    const float z = GuiManager::childZOffset();
    if (!m_selectButton && !m_noSelectButton) {
        WindowModelRefPtr buttonModel = new WindowModel;
        buttonModel->setWidth(SELECT_BUTTON_WIDTH);
        buttonModel->setHeight(model->getHeight());
        buttonModel->setName("selectButton");
        m_selectButton = new Window(WindowRectangle::NORMAL_BORDER);
        m_selectButton->setWindowModel(buttonModel.get());
        // The arrow is part of the field: a press on it reaches the choice.
        m_selectButton->setPickable(false);
        StaticTextRefPtr arrow = createStaticText("V", u"V");
        arrow->setTranslationXYZ(0.0f, 0.0f, z);
        m_selectButton->addChild(arrow.get());
        addChild(m_selectButton.get());
    }
    if (!m_textNode) {
        // m_selection is in range whenever there are entries: it starts at 0, setSelection stores
        // only valid indexes, and entries are added but not removed.
        const std::u16string shown = m_entries.empty() ? std::u16string() : m_entries[std::size_t(m_selection)];
        m_textNode = createTextNode(this, shown, nullptr);
        m_textNode->setTranslationXYZ(0.0f, 0.0f, z);
        m_text = dynamic_cast<GuiText*>(m_textNode->getVisual());
        m_text->setColor(m_textColor);
    }
    if (m_selectButton)
        m_selectButton->setTranslationXYZ(model->getWidth() - SELECT_BUTTON_WIDTH, 0.0f, z);
    // The list's constructor copies the entries into its text and takes its size from this
    // window's model. Entries added afterwards are missing from it until the list updates its text
    // or a build replaces it.
    m_selectionWindow = new ChoiceSelectionWindow(this, WindowRectangle::NORMAL_BORDER, 99);
}

void Choice::setColor(const quarn::graphics::Color& color)
{
    Window::setColor(color);
    if (m_selectionWindow)
        m_selectionWindow->setColor(color);
}

void Choice::setSize(float width, float height)
{
    Window::setSize(width, height);
    // Keeps the button flush with the right edge: a width of 200 puts it at 175.
    if (m_selectButton && getWindowModel())
        m_selectButton->setTranslationXYZ(getWindowModel()->getWidth() - SELECT_BUTTON_WIDTH, 0.0f,
                                          GuiManager::childZOffset());
    if (m_selectionWindow)
        m_selectionWindow->setSize(width, height);
}

void Choice::addChoice(const std::u16string& text)
{
    if (std::find(m_entries.begin(), m_entries.end(), text) == m_entries.end())
        m_entries.push_back(text);
}

void Choice::setSelection(std::int32_t index, bool silent)
{
    if (index >= 0 && std::size_t(index) < m_entries.size())
        m_selection = index;
    // Before build the index is stored without a text change or an event, and build then shows
    // that entry.
    if (!m_textNode || !m_text)
        return;
    const std::u16string shown = m_entries.empty() ? std::u16string() : m_entries[std::size_t(m_selection)];
    m_text->setText(shown);
    m_text->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    m_text->notifyChange();
    if (silent)
        return;
    CommandEvent event;
    event.setString(shown);
    event.setInteger(m_selection);
    dispatchEvent(commandevents::EVT_CHOICE, event);
}

void Choice::selectText(const std::u16string& text, bool silent)
{
    const auto found = std::find(m_entries.begin(), m_entries.end(), text);
    // Without a match index 0 goes in; if there are no entries at all, setSelection rejects it and
    // shows an empty text.
    setSelection(found == m_entries.end() ? 0 : std::int32_t(found - m_entries.begin()), silent);
}

void Choice::recreate()
{
    m_rectangle = nullptr;
    if (m_selectButton) {
        removeChild(m_selectButton.get());
        m_selectButton = nullptr;
    }
    // m_textNode is a plain pointer, so it must not outlive the node's place among the children.
    // build makes a new text only when it is null.
    if (m_textNode) {
        removeChild(m_textNode);
        m_textNode = nullptr;
        m_text = nullptr;
    }
    build();
}

void Choice::removeDecoration()
{
    // Set before recreate, because build reads the flag to leave the button out.
    m_noSelectButton = true;
    recreate();
}

void Choice::onMouseEnter()
{
    if (m_state == STATE_PRESSED_OFF)
        m_state = STATE_PRESSED;
}

void Choice::onMouseLeave()
{
    if (m_state == STATE_PRESSED)
        m_state = STATE_PRESSED_OFF;
}

void Choice::onLeftDown()
{
    if (m_state == STATE_CLOSED) {
        m_state = STATE_PRESSED;
    } else if (m_state == STATE_OPEN) {
        // An open list closes on the press. The release that follows finds STATE_CLOSED and does
        // nothing, so the same click does not open the list again.
        m_state = STATE_CLOSED;
        if (m_selectionWindow)
            m_selectionWindow->close();
    }
}

void Choice::onLeftUp()
{
    if (m_state == STATE_PRESSED) {
        m_state = STATE_OPEN;
        if (m_selectionWindow) {
            // The list has to be a child of the choice before it can be closed, since its close
            // returns early under another parent.
            addChild(m_selectionWindow.get());
            GuiManager::getInstance().setModalWindow(m_selectionWindow.get());
        }
    } else if (m_state == STATE_PRESSED_OFF || m_state == STATE_OPEN) {
        m_state = STATE_CLOSED;
        if (m_selectionWindow)
            m_selectionWindow->close();
    }
}

} // namespace quarn::gui
