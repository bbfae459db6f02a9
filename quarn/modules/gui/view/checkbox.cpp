/*
 * Draws a small box and a text as parts of one window and toggles a flag when a press and its
 * release both happen over that window. m_visualState tracks the press while m_checked holds the
 * settled value, and setVisualState compares the two to decide whether an event is due. build
 * creates the parts that are missing, and recreate forces this by dropping them first. The box and
 * the label are scene nodes with their own visuals, so clip and onEnabledChanged treat each of
 * them separately.
 */
#include "quarn/modules/gui/view/checkbox.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

CheckBox::CheckBox(bool checked, Style style)
    : Window(style), m_visualState(checked ? STATE_CHECKED : STATE_UNCHECKED), m_checked(checked)
{
    addEventType(commandevents::EVT_CHECKBOX);
}

// m_checked is set before setVisualState runs, so the comparison there finds no change and
// dispatches nothing. With the two lines swapped, a changed value would fire the event.
void CheckBox::setChecked(bool checked)
{
    m_checked = checked;
    setVisualState(checked ? STATE_CHECKED : STATE_UNCHECKED);
}

// build tests m_boxNode and m_labelNode to decide what to create, so both must be null by then.
// The rectangle and text pointers are cleared with them so that no detached part is updated.
void CheckBox::recreate()
{
    m_rectangle = nullptr;
    if (m_boxNode)
        removeChild(m_boxNode.get());
    if (m_labelNode)
        removeChild(m_labelNode.get());
    m_boxNode = nullptr;
    m_boxRectangle = nullptr;
    m_labelNode = nullptr;
    m_labelText = nullptr;
    build();
}

void CheckBox::removeDecoration()
{
    if (m_labelNode) {
        removeChild(m_labelNode.get());
        // With both label pointers gone, clip and onEnabledChanged skip the label.
        m_labelNode = nullptr;
        m_labelText = nullptr;
    }
    if (m_boxNode)
        m_boxNode->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    // The box was built at the size it had then; it takes the one it has now.
    if (m_boxRectangle) {
        m_boxRectangle->setWidth(boxWidth);
        m_boxRectangle->setHeight(boxHeight);
        m_boxRectangle->updateMeshIfDirty();
    }
    setSize(boxWidth, boxHeight);
}

void CheckBox::build()
{
    Window::build();
    WindowModel* model = getWindowModel();
    if (!model || !m_rectangle)
        return;
    m_rectangle->getFillShader()->getOrCreateLightState()->setEnabled(true);
    // The model grows to hold the box, never shrinks.
    if (model->getHeight() < boxHeight + 4.0f)
        model->setHeight(boxHeight + 4.0f);
    // With the default box of 8 the least size is 12, which leaves 2 units on either side of a box
    // placed at (2, -2). A model 10 wide becomes 12, one 40 wide stays 40.
    if (model->getWidth() < boxWidth + 4.0f)
        model->setWidth(boxWidth + 4.0f);
    if (!m_boxNode) {
        m_boxNode = new quarn::objects::Node;
        m_boxRectangle = new WindowRectangle(boxWidth, boxHeight, getStyle());
        // Drawn as the windows are, in their order over the window behind
        // it; with the depth test the window would paint over the box.
        quarn::graphics::Shader* fill = m_boxRectangle->getFillShader();
        fill->getOrCreateAlphaBlendState()->setEnabled(true);
        quarn::graphics::DepthBufferState* depth = fill->getOrCreateDepthBufferState();
        depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_ALWAYS);
        depth->setWritable(false);
        m_boxNode->setVisual(m_boxRectangle.get());
        addChild(m_boxNode.get());
        m_boxNode->setTranslationXYZ(2.0f, -2.0f, GuiManager::childZOffset());
        // Alpha 0 makes the window's own fill invisible, so the coloured face is that of the box
        // alone.
        m_rectangle->setFillColor(quarn::graphics::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
    if (!m_labelNode) {
        m_labelNode = createTextNode(this, model->getLabel(), nullptr);
        // For a box of 8 the label starts at x = 12, a gap of 2 after the box's right edge at 10.
        m_labelNode->setTranslationXYZ(m_boxRectangle->getWidth() + 4.0f, 0.0f, GuiManager::childZOffset());
        m_labelText = dynamic_cast<GuiText*>(m_labelNode->getVisual());
    }
    // The state and face come straight from the flag and not through setVisualState, so a build
    // fires no event; a press in progress is dropped.
    if (m_checked) {
        m_visualState = STATE_CHECKED;
        showFace(m_checkedTexture.get(), GuiManager::checkColor());
    } else {
        m_visualState = STATE_UNCHECKED;
        showFace(m_uncheckedTexture.get(), GuiManager::defaultEditFillColor());
    }
}

void CheckBox::showFace(quarn::graphics::Texture* texture, const quarn::graphics::Color& color)
{
    if (!m_boxRectangle)
        return;
    if (texture)
        m_boxRectangle->getFillShader()->getOrCreateTextureState()->setTexture(0, texture);
    else
        m_boxRectangle->setFillColor(color);
}

void CheckBox::fillOnly(const quarn::graphics::Color& color)
{
    if (m_boxRectangle && !m_uncheckedTexture)
        m_boxRectangle->setFillColor(color);
}

void CheckBox::setVisualState(std::int32_t state)
{
    m_visualState = state;
    switch (state) {
    case STATE_UNCHECKED:
        showFace(m_uncheckedTexture.get(), GuiManager::defaultEditFillColor());
        // The flag is updated before the event is dispatched, so a handler that calls isChecked
        // reads the new value. Setting the same state again fires nothing.
        if (m_checked) {
            m_checked = false;
            dispatchEvent(commandevents::EVT_CHECKBOX, CommandEvent());
        }
        break;
    case STATE_UNCHECKED_PRESSED_OFF:
        fillOnly(GuiManager::defaultEditFillColor());
        break;
    case STATE_UNCHECKED_PRESSED:
    case STATE_CHECKED_PRESSED:
        fillOnly(GuiManager::defaultHighlightColor());
        break;
    case STATE_CHECKED:
        showFace(m_checkedTexture.get(), GuiManager::checkColor());
        if (!m_checked) {
            m_checked = true;
            CommandEvent event;
            event.setInteger(1);
            dispatchEvent(commandevents::EVT_CHECKBOX, event);
        }
        break;
    case STATE_CHECKED_PRESSED_OFF:
        fillOnly(GuiManager::checkColor());
        break;
    default:
        break;
    }
}

void CheckBox::onMouseEnter()
{
    if (m_visualState == STATE_UNCHECKED_PRESSED_OFF)
        setVisualState(STATE_UNCHECKED_PRESSED);
    else if (m_visualState == STATE_CHECKED_PRESSED_OFF)
        setVisualState(STATE_CHECKED_PRESSED);
}

void CheckBox::onMouseLeave()
{
    if (m_visualState == STATE_UNCHECKED_PRESSED)
        setVisualState(STATE_UNCHECKED_PRESSED_OFF);
    else if (m_visualState == STATE_CHECKED_PRESSED)
        setVisualState(STATE_CHECKED_PRESSED_OFF);
}

void CheckBox::onLeftDown()
{
    if (m_visualState == STATE_UNCHECKED)
        setVisualState(STATE_UNCHECKED_PRESSED);
    else if (m_visualState == STATE_CHECKED)
        setVisualState(STATE_CHECKED_PRESSED);
}

// The place of the release settles the value: over the window it flips, off the window the old
// value returns. State 2 goes to 3 and fires 1; state 4 also goes to 3 but fires nothing, because
// m_checked is still true.
void CheckBox::onLeftUp()
{
    switch (m_visualState) {
    case STATE_UNCHECKED_PRESSED_OFF:
        setVisualState(STATE_UNCHECKED);
        break;
    case STATE_UNCHECKED_PRESSED:
    case STATE_CHECKED_PRESSED_OFF:
        setVisualState(STATE_CHECKED);
        break;
    case STATE_CHECKED_PRESSED:
        setVisualState(STATE_UNCHECKED);
        break;
    default:
        break;
    }
}

void CheckBox::clip(ClipRectangle rectangle)
{
    Window::clip(rectangle);
    // Into the check box's own space, as the window's clip does, then into
    // each part's.
    const quarn::math::Vector& own = getTranslation();
    // A part further down has a more negative y, while top and bottom grow downwards, hence the
    // opposite signs. With a translation of (2, -2), left 10 becomes 8 and top 10 becomes 8.
    rectangle.left -= own.x;
    rectangle.right -= own.x;
    rectangle.top += own.y;
    rectangle.bottom += own.y;
    auto local = [&rectangle](const quarn::objects::Node& node) {
        ClipRectangle r = rectangle;
        r.left -= node.getTranslation().x;
        r.right -= node.getTranslation().x;
        r.top += node.getTranslation().y;
        r.bottom += node.getTranslation().y;
        return r;
    };
    if (m_labelNode && m_labelText && m_labelText->getMaterial())
        if (quarn::graphics::Shader* shader = m_labelText->getMaterial()->shader())
            WindowRectangle::clipShader(*shader, local(*m_labelNode));
    if (m_boxNode && m_boxRectangle) {
        // Fill and border have separate shaders, so each one needs the rectangle.
        const ClipRectangle box = local(*m_boxNode);
        WindowRectangle::clipShader(*m_boxRectangle->getFillShader(), box);
        WindowRectangle::clipShader(*m_boxRectangle->getBorderShader(), box);
    }
}

void CheckBox::onEnabledChanged()
{
    const bool enabled = isEnabled();
    if (m_boxRectangle) {
        m_boxRectangle->setBorderColor(enabled ? GuiManager::defaultBorderColor() : GuiManager::disabledColor());
        // An unchecked box keeps the same fill whether enabled or not, so only its border and
        // label show the disabled look. m_checked and m_visualState are left alone.
        if (m_checked)
            m_boxRectangle->setFillColor(enabled ? GuiManager::checkColor() : GuiManager::disabledColor());
        else
            m_boxRectangle->setFillColor(GuiManager::defaultEditFillColor());
    }
    if (m_labelText)
        m_labelText->setColor(enabled ? GuiManager::defaultTextColor() : GuiManager::disabledColor());
}

} // namespace quarn::gui
