/*
 * The mouse callbacks move the button through the states held in m_visualState, and setVisualState
 * turns the state into a fill colour and a texture on the window's rectangle. The texture setters
 * and build go through the same function, so the face follows both the state and the textures now
 * set. The label is a child window that layoutLabel centres again after a build, a resize or a
 * text change.
 */
#include "quarn/modules/gui/view/button.h"

#include <cmath>

#include "quarn/graphics/texturestate.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

Button::Button(Style style) : Window(style) { addEventType(commandevents::EVT_BUTTON); }

// Applying the current state again shows the new texture at once if that state uses it. Before
// there is a rectangle the texture is only stored, and build applies it later.
void Button::setUnpressedTexture(quarn::graphics::Texture* texture)
{
    m_unpressedTexture = texture;
    setVisualState(m_visualState);
}

void Button::setMouseOverTexture(quarn::graphics::Texture* texture)
{
    m_mouseOverTexture = texture;
    setVisualState(m_visualState);
}

void Button::setPressedTexture(quarn::graphics::Texture* texture)
{
    m_pressedTexture = texture;
    setVisualState(m_visualState);
}

void Button::setTextures(quarn::graphics::Texture* unpressed, quarn::graphics::Texture* mouseOver,
                         quarn::graphics::Texture* pressed)
{
    m_unpressedTexture = unpressed;
    m_mouseOverTexture = mouseOver;
    m_pressedTexture = pressed;
    setVisualState(m_visualState);
}

void Button::face(const quarn::graphics::Color& color, quarn::graphics::Texture* texture)
{
    m_rectangle->setFillColor(color);
    m_rectangle->getFillShader()->getOrCreateTextureState()->setTexture(0, texture);
}

void Button::setVisualState(std::int32_t state)
{
    if (!m_rectangle)
        return;
    m_visualState = state;
    switch (state) {
    case STATE_NORMAL:
        face(GuiManager::defaultFillColor(), m_unpressedTexture.get());
        break;
    case STATE_OVER:
        face(GuiManager::defaultHighlightColor(), m_mouseOverTexture.get());
        break;
    case STATE_PRESSED_OFF:
        // With no pressed texture this face is the plain highlight colour, even when a mouse-over
        // texture is set.
        face(GuiManager::defaultHighlightColor(), m_pressedTexture ? m_mouseOverTexture.get() : nullptr);
        break;
    case STATE_PRESSED:
        face(GuiManager::defaultInUseColor(), m_pressedTexture.get());
        break;
    default:
        break;
    }
}

void Button::build()
{
    Window::build();
    if (!getWindowModel())
        return;
    if (!m_label) {
        m_label = createStaticText(getWindowModel()->getName(), getWindowModel()->getLabel());
        // An empty label still gets its window, left detached, so that setLabel has something to
        // attach later.
        if (!getWindowModel()->getLabel().empty())
            addChild(m_label.get());
    }
    layoutLabel();
    setVisualState(STATE_NORMAL);
}

void Button::setSize(float width, float height)
{
    Window::setSize(width, height);
    layoutLabel();
}

void Button::setLabel(const std::u16string& text)
{
    if (!getWindowModel() || !m_label)
        return;
    getWindowModel()->setLabel(text);
    m_label->setText(text);
    if (text.empty())
        removeChild(m_label.get());
    else
        addChild(m_label.get());
    layoutLabel();
}

void Button::layoutLabel()
{
    const WindowModel* model = getWindowModel();
    const GuiText* text = m_label ? m_label->getGuiText() : nullptr;
    if (!model || !text)
        return;
    // A 100 by 30 model with text 40 by 15 gives x = 30 and y = (30 - 15 + 5) * -0.5 = -10; floor
    // keeps both whole.
    const float tw = float(text->textWidth(text->getText()));
    const float th = text->textHeight(text->getText());
    m_label->setTranslationXYZ(std::floor((model->getWidth() - tw) * 0.5f),
                               std::floor((model->getHeight() - th + 5.0f) * -0.5f), GuiManager::childZOffset());
}

void Button::onMouseEnter()
{
    if (m_visualState == STATE_NORMAL)
        setVisualState(STATE_OVER);
    else if (m_visualState == STATE_PRESSED_OFF)
        setVisualState(STATE_PRESSED);
}

void Button::onMouseLeave()
{
    if (m_visualState == STATE_OVER)
        setVisualState(STATE_NORMAL);
    else if (m_visualState == STATE_PRESSED)
        setVisualState(STATE_PRESSED_OFF);
}

void Button::onLeftDown()
{
    // A press starts only from the hovered state, so one that arrives in STATE_NORMAL, as after
    // onEnabledChanged, is ignored until the cursor enters again.
    if (m_visualState == STATE_OVER && m_rectangle)
        setVisualState(STATE_PRESSED);
}

void Button::onLeftUp()
{
    if (m_visualState == STATE_PRESSED) {
        // The state changes before the event goes out, so a handler reads STATE_OVER and can set
        // another state without it being overwritten here.
        setVisualState(STATE_OVER);
        dispatchEvent(commandevents::EVT_BUTTON, CommandEvent());
    } else if (m_visualState == STATE_PRESSED_OFF) {
        setVisualState(STATE_NORMAL);
    }
}

void Button::onEnabledChanged()
{
    if (m_label) {
        // Only the DISABLED_SELF bit changes; the label's other disabled flags are kept.
        std::uint32_t flags = m_label->getDisabledFlags();
        m_label->setDisabledFlags(isEnabled() ? flags & ~DISABLED_SELF : flags | DISABLED_SELF);
        m_label->updateEnabledState();
    }
    setVisualState(STATE_NORMAL);
}

} // namespace quarn::gui
