#include "apps/pebblewick/menu/navigable.h"

#include "quarn/graphics/display.h"
#include "quarn/input/genericdevices.h"
#include "quarn/input/inputmanager.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick {

Navigable::~Navigable() = default;

quarn::gui::Window* Navigable::getCurrentElement() const
{
    if (m_current < 0 || std::size_t(m_current) >= m_elements.size())
        return nullptr;
    return m_elements[std::size_t(m_current)];
}

void Navigable::stepFocus(int direction)
{
    if (direction == DOWN || direction == RIGHT)
        ++m_current;
    else if (direction == UP || direction == LEFT)
        --m_current;
    const int count = static_cast<int>(m_elements.size());
    if (m_current < 0)
        m_current = count - 1;
    // Past the end, and anywhere in an empty list: the first.
    if (m_current >= count || m_current < 0)
        m_current = 0;
    focusCurrent();
}

// GUI y grows upwards from the screen's top edge and a window's position is
// its top-left corner, so the vertical centre lies half the height below -y.
void Navigable::pointerPosition(const quarn::gui::Window& window, int& x, int& y)
{
    const quarn::math::Matrix& world = const_cast<quarn::gui::Window&>(window).matrixAbsolute();
    const quarn::math::Vector origin = world.translationVector();
    const quarn::gui::WindowModel* model = window.getWindowModel();
    const float width = model ? model->getWidth() : 0.0f;
    const float height = model ? model->getHeight() : 0.0f;
    x = static_cast<int>(origin.x) -
        static_cast<int>(static_cast<float>(static_cast<int>(width)) * (-2.0f / 3.0f));
    y = static_cast<int>(height) / 2 - static_cast<int>(origin.y);
}

// A menu laid out for another window height is shown scaled by its GUI
// camera; the pointer goes where the element is seen.
void Navigable::toScreen(int& x, int& y)
{
    const quarn::objects::Camera* camera = quarn::gui::GuiManager::getInstance().getGuiCamera();
    if (!camera || camera->getHeight() <= 0.0f || !quarn::graphics::Display::displayCreated())
        return;
    const float shown = float(quarn::graphics::Display::instance().height());
    if (shown <= 0.0f || shown == camera->getHeight())
        return;
    const float factor = shown / camera->getHeight();
    x = static_cast<int>(float(x) * factor);
    y = static_cast<int>(float(y) * factor);
}

void Navigable::focusCurrent()
{
    // A negative index counts as past the list too: nothing to show.
    quarn::gui::Window* element = getCurrentElement();
    if (!element)
        return;
    int x = 0;
    int y = 0;
    pointerPosition(*element, x, y);
    toScreen(x, y);

    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    input.setCursorPosition(x, y);
    // Subscribers such as the menu input controller see an ordinary move.
    if (quarn::input::GenericMouse* mouse = input.getGenericMouse())
        mouse->move(x, y);
    // The GUI hovers the element now, not at the next real motion: the
    // toolkit's pick updates the hovered window, then places its cursor.
    quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
    int width = 0;
    int height = 0;
    gui.screenSize(width, height);
    gui.handleMouseMove(x, y, width, height);
}

} // namespace quarn::pebblewick
