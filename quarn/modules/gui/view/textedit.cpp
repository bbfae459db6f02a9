#include "quarn/modules/gui/view/textedit.h"

#include <algorithm>

#include "quarn/graphics/shader.h"
#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/input/modifierkeys.h"

namespace quarn::gui {

namespace {

constexpr char16_t LINE_FEED = u'\n';

// The share of the room the offset takes; no room means the start.
float share(float offset, float room) { return room > 0.0f ? std::clamp(offset / room, 0.0f, 1.0f) : 0.0f; }

// Resizing rebuilds a rectangle's mesh: only on a change.
void resize(WindowRectangle& rectangle, float width, float height)
{
    if (rectangle.getWidth() != width)
        rectangle.setWidth(width);
    if (rectangle.getHeight() != height)
        rectangle.setHeight(height);
}

void resize(Window& window, float width, float height)
{
    const WindowModel* model = window.getWindowModel();
    if (model && (model->getWidth() != width || model->getHeight() != height))
        window.setSize(width, height);
}

bool isLetter(std::int32_t key) { return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'); }

} // namespace

TextEdit::TextEdit() : Window(WindowRectangle::NORMAL_BORDER)
{
    addEventType(commandevents::EVT_TEXT);
    addEventType(commandevents::EVT_TEXTENTER);
}

float TextEdit::lineHeight() const
{
    return m_text && m_text->getFont() ? float(m_text->getFont()->getSize()) : 0.0f;
}

std::u16string TextEdit::getText() const
{
    return getWindowModel() ? getWindowModel()->getLabel() : std::u16string();
}

ScrollBar* TextEdit::makeBar(const char* name, bool horizontal, const char* handler)
{
    ScrollBarRefPtr bar = new ScrollBar;
    if (horizontal)
        bar->setOrientation(ScrollBar::ORIENTATION_HORIZONTAL);
    WindowModelRefPtr model = new WindowModel;
    model->setName(name);
    bar->setWindowModel(model.get());
    bar->bind(scrollevents::EVT_SCROLL, GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    // Not a child until the text needs it; the caller takes it over.
    return bar.handOver();
}

void TextEdit::build()
{
    Window::build();
    WindowModel* model = getWindowModel();
    if (!model)
        return;
    m_rectangle->setFillColor(GuiManager::defaultEditFillColor());
    const float z = GuiManager::childZOffset();
    if (!m_textNode) {
        m_textNode = createTextNode(this, model->getLabel(), nullptr);
        m_textNode->setTranslationXYZ(0.0f, 0.0f, z);
        m_text = dynamic_cast<GuiText*>(m_textNode->getVisual());
    }
    // The bars exist before the first text is laid out; all parts are made
    // once and later builds only lay them out again.
    if (!m_verticalBar)
        m_verticalBar = makeBar("VerticalScrollBar", false, "verticalScrollingHandler");
    if (!m_horizontalBar)
        m_horizontalBar = makeBar("HorizontalScrollBar", true, "horizontalScrollingHandler");
    if (!m_cursorNode) {
        m_cursorNode = new quarn::objects::Node;
        WindowRectangleRefPtr bar = new WindowRectangle(WindowRectangle::NORMAL_BORDER);
        bar->setWidth(2.0f);
        // Reaches from the node, on the line's bottom, up to the line's top.
        bar->setHeight(1.0f - lineHeight());
        m_cursorNode->setVisual(bar.get());
        addChild(m_cursorNode.get());
        setText(model->getLabel());
    }
    setSize(model->getWidth(), model->getHeight());
    updateScrollBars();
}

void TextEdit::setSize(float width, float height)
{
    Window::setSize(width, height);
    updateLayout();
}

bool TextEdit::setText(const std::u16string& text)
{
    WindowModel* model = getWindowModel();
    if (!model)
        return false;
    model->setLabel(text);
    if (Validator* validator = getValidator()) {
        validator->setValid(true);
        if (!validator->readFromWindow())
            return false;
        validator->setValid(validator->validate());
        if (!validator->writeToWindow())
            return false;
    }
    if (!m_text)
        return true;
    m_text->setText(text);
    m_text->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    m_text->notifyChange();
    updateCursorNode();
    CommandEvent event;
    event.setString(m_text->getText());
    dispatchEvent(commandevents::EVT_TEXT, event);
    updateLayout();
    return true;
}

void TextEdit::updateLabel()
{
    if (!m_text || !getWindowModel())
        return;
    m_text->setText(getWindowModel()->getLabel());
    m_text->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    m_text->notifyChange();
    m_cursorIndex = 0;
    updateCursorNode();
}

void TextEdit::insert(char16_t c)
{
    std::u16string copy = shown();
    copy.insert(std::size_t(m_cursorIndex), 1, c);
    if (setText(copy)) {
        ++m_cursorIndex;
        updateColumn();
    }
}

bool TextEdit::onKey(std::int32_t key)
{
    if (!m_text || m_readOnly)
        return false;
    m_cursorIndex = std::clamp(m_cursorIndex, 0, std::int32_t(shown().size()));
    const bool shift = ModifierKeys::shift;
    if (isLetter(key)) {
        insert(char16_t(shift ? key - 32 : key));
    } else if (key >= '0' && key <= '9') {
        insert(char16_t(!shift ? key : key == '0' ? '=' : key - 16));
    } else {
        switch (key) {
        case KEY_BACKSPACE:
            if (m_cursorIndex > 0) {
                std::u16string copy = shown();
                copy.erase(std::size_t(m_cursorIndex - 1), 1);
                if (setText(copy)) {
                    --m_cursorIndex;
                    updateColumn();
                    updateCursorNode();
                }
            }
            break;
        case KEY_RETURN:
            if (m_multiline) {
                insert(LINE_FEED);
            } else {
                CommandEvent event;
                event.setString(shown());
                dispatchEvent(commandevents::EVT_TEXTENTER, event);
            }
            break;
        case KEY_SPACE: insert(u' '); break;
        case KEY_MINUS: insert(shift ? u'_' : u'-'); break;
        case KEY_PERIOD: insert(shift ? u':' : u'.'); break;
        case KEY_DELETE:
            // Whenever a character follows the cursor, the last one too.
            if (std::size_t(m_cursorIndex) < shown().size()) {
                std::u16string copy = shown();
                copy.erase(std::size_t(m_cursorIndex), 1);
                setText(copy);
            }
            break;
        case KEY_UP: cursorUp(); break;
        case KEY_DOWN: cursorDown(); break;
        case KEY_RIGHT:
            if (std::size_t(m_cursorIndex) < shown().size()) {
                ++m_cursorIndex;
                updateColumn();
            }
            break;
        case KEY_LEFT:
            if (m_cursorIndex > 0) {
                --m_cursorIndex;
                updateColumn();
            }
            break;
        default: break;
        }
    }
    scrollToCursor();
    return true;
}

void TextEdit::updateColumn()
{
    m_column = 0;
    if (!m_text)
        return;
    const std::u16string& text = shown();
    for (std::int32_t i = m_cursorIndex; i > 0 && text[std::size_t(i - 1)] != LINE_FEED; --i)
        ++m_column;
}

void TextEdit::moveToColumn()
{
    const std::u16string& text = shown();
    for (std::int32_t k = 0;
         k < m_column && std::size_t(m_cursorIndex) < text.size() && text[std::size_t(m_cursorIndex)] != LINE_FEED; ++k)
        ++m_cursorIndex;
}

void TextEdit::cursorUp()
{
    if (!m_text)
        return;
    const std::u16string& text = shown();
    const std::size_t cursor = std::size_t(m_cursorIndex);
    // The start of the cursor's line; on the first line nothing happens.
    const std::size_t feed = cursor == 0 ? std::u16string::npos : text.rfind(LINE_FEED, cursor - 1);
    if (feed == std::u16string::npos)
        return;
    const std::size_t previous = feed == 0 ? std::u16string::npos : text.rfind(LINE_FEED, feed - 1);
    m_cursorIndex = previous == std::u16string::npos ? 0 : std::int32_t(previous + 1);
    moveToColumn();
}

void TextEdit::cursorDown()
{
    if (!m_text)
        return;
    // The line after the next line feed; on the last line nothing happens.
    const std::size_t feed = shown().find(LINE_FEED, std::size_t(m_cursorIndex));
    if (feed == std::u16string::npos)
        return;
    m_cursorIndex = std::int32_t(feed + 1);
    moveToColumn();
}

void TextEdit::updateCursorNode()
{
    if (!m_text || !m_cursorNode || !m_rectangle)
        return;
    const quarn::math::Vector p = m_text->cursorPosition(m_cursorIndex);
    m_cursorNode->setTranslationXYZ(p.x, p.y, 2.0f * GuiManager::childZOffset());
    const bool inside = 0.0f <= p.x && p.x <= m_rectangle->getWidth() && 0.0f <= -p.y &&
        -p.y <= m_rectangle->getHeight();
    GuiManager* manager = GuiManager::instanceIfExists();
    if (inside && manager && manager->getFocusWindow() == this)
        addChild(m_cursorNode.get());
    else
        removeChild(m_cursorNode.get());
}

void TextEdit::scrollToCursor()
{
    if (!m_text || !m_rectangle)
        return;
    const quarn::math::Vector p = m_text->cursorPosition(m_cursorIndex);
    const float w = m_rectangle->getWidth();
    const float h = m_rectangle->getHeight();
    const float l = lineHeight();
    if (p.x < 1.0f)
        m_text->setClippingPositionX(m_text->getClippingPositionX() + p.x - 1.0f);
    if (p.x > w - 2.0f)
        m_text->setClippingPositionX(m_text->getClippingPositionX() + p.x - w + 2.0f);
    if (p.y > -l)
        m_text->setClippingPositionY(m_text->getClippingPositionY() - p.y - l);
    if (p.y < -h)
        m_text->setClippingPositionY(m_text->getClippingPositionY() - p.y - h);
    updateLayout();
}

void TextEdit::updateLayout()
{
    if (!m_text || !m_rectangle)
        return;
    updateCursorNode();
    const Extent extent = measure();
    updateScrollBars(extent);
    const float w = m_rectangle->getWidth();
    const float h = m_rectangle->getHeight();
    // A new clipping size remakes the text's material: only on a change.
    if (m_text->getClippingWidth() != w)
        m_text->setClippingWidth(w);
    if (m_text->getClippingHeight() != h)
        m_text->setClippingHeight(h);
    const float textHeight = extent.height;
    if (h + m_text->getClippingPositionY() > textHeight)
        m_text->setClippingPositionY(textHeight - h);
    m_verticalBar->setPosition(share(m_text->getClippingPositionY(), textHeight - h));
    const float textWidth = extent.width;
    if (w + m_text->getClippingPositionX() > textWidth)
        m_text->setClippingPositionX(textWidth - w);
    m_horizontalBar->setPosition(share(m_text->getClippingPositionX(), textWidth - w));
}

TextEdit::Extent TextEdit::measure()
{
    // Measuring walks the whole text; a key runs several layouts.
    if (!m_measured || m_measuredText != shown()) {
        m_measuredText = shown();
        m_extent = {float(m_text->textWidth(m_measuredText)), m_text->textHeight(m_measuredText)};
        m_measured = true;
    }
    return m_extent;
}

void TextEdit::updateScrollBars()
{
    if (m_text)
        updateScrollBars(measure());
}

void TextEdit::updateScrollBars(const Extent& extent)
{
    const WindowModel* model = getWindowModel();
    if (!m_text || !m_rectangle || !model || !m_verticalBar)
        return;
    const float t = extent.height;
    const float w = extent.width;
    const float mw = model->getWidth();
    const float mh = model->getHeight();
    const float vw = m_verticalBar->getWindowModel()->getWidth();
    const float hh = m_horizontalBar->getWindowModel()->getHeight();
    bool needV = false;
    bool needH = false;
    // A bar narrows the field the other way, which may then need its bar.
    float width = m_rectangle->getWidth();
    float height = m_rectangle->getHeight();
    if (t > mh) {
        width = mw - vw;
        needV = true;
        if (w > width) {
            height = mh - hh;
            needH = true;
        }
    }
    if (w > mw) {
        height = mh - hh;
        needH = true;
        if (t > height) {
            width = mw - vw;
            needV = true;
        }
    }
    resize(*m_rectangle, width, height);
    m_rectangle->updateMeshIfDirty();
    if (needV) {
        addChild(m_verticalBar.get());
        m_verticalBar->setTranslationXYZ(mw - vw, 0.0f, 0.0f);
        resize(*m_verticalBar, ScrollBar::BREADTH, mh - (needH ? hh : 0.0f));
        m_verticalBar->setTotal(t);
        m_verticalBar->setVisible(m_rectangle->getHeight());
        m_verticalBar->layout();
    } else {
        removeChild(m_verticalBar.get());
    }
    if (needH) {
        addChild(m_horizontalBar.get());
        m_horizontalBar->setTranslationXYZ(0.0f, -(mh - hh), 0.0f);
        resize(*m_horizontalBar, mw - (needV ? vw : 0.0f), ScrollBar::BREADTH);
        m_horizontalBar->setTotal(w);
        m_horizontalBar->setVisible(m_rectangle->getWidth());
        m_horizontalBar->layout();
    } else {
        removeChild(m_horizontalBar.get());
    }
}

void TextEdit::verticalScrollingHandler(const ScrollEvent& event)
{
    if (!m_text || !m_rectangle)
        return;
    m_text->setClippingPositionY(event.getPosition() * (measure().height - m_rectangle->getHeight()));
    updateCursorNode();
}

void TextEdit::horizontalScrollingHandler(const ScrollEvent& event)
{
    if (!m_text || !m_rectangle)
        return;
    m_text->setClippingPositionX(event.getPosition() * (measure().width - m_rectangle->getWidth()));
    updateCursorNode();
}

void TextEdit::onLeftDown()
{
    GuiManager& manager = GuiManager::getInstance();
    manager.setFocusWindow(this);
    if (m_readOnly || !m_text)
        return;
    const quarn::math::Vector& cursor = manager.getHoverOffset();
    m_cursorIndex = std::clamp(m_text->hitTest(cursor.x, cursor.y), 0, std::int32_t(shown().size()));
    updateColumn();
    scrollToCursor();
}

void TextEdit::onFocus(bool focused)
{
    if (!m_cursorNode)
        return;
    if (focused && !m_readOnly)
        addChild(m_cursorNode.get());
    else
        removeChild(m_cursorNode.get());
}

void TextEdit::onEnabledChanged()
{
    if (!m_text)
        return;
    if (isEnabled()) {
        m_text->setColor(GuiManager::defaultTextColor());
        if (GuiManager::getInstance().getFocusWindow() == this)
            addChild(m_cursorNode.get());
    } else {
        m_text->setColor(GuiManager::disabledColor());
        removeChild(m_cursorNode.get());
    }
}

void TextEdit::clip(ClipRectangle rectangle)
{
    Window::clip(rectangle);
    if (m_text && m_text->getMaterial())
        if (quarn::graphics::Shader* shader = m_text->getMaterial()->shader())
            WindowRectangle::clipShader(*shader, getClipRectangle());
}

void TextEdit::unclip()
{
    Window::unclip();
    if (m_text)
        m_text->clearStateFlags();
}

} // namespace quarn::gui
