/*
 * Builds a hidden modal window with two picture buttons and turns a click on either into a call on
 * the handler, found by a method name. The constructor makes the window first, because makeButton
 * adds each button to it as a child. makeButton also registers the button with the Navigable base,
 * whose stepFocus does the work of navigate.
 */
#include "apps/pebblewick/menu/yesnodialog.h"

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick {

namespace {

using quarn::gui::GuiManager;

} // namespace

YesNoDialog::YesNoDialog(quarn::objects::Node* parent, const quarn::reflect::Value& handler, BaseMenu* menu,
                         const std::string& textureKey, const quarn::math::Vector& position,
                         const std::string& name)
    : m_menu(menu), m_parent(parent), m_handler(handler), m_textureKey(textureKey), m_position(position),
      m_name(name)
{
    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();
    m_window = createModalWindow("YesNo", "YesNo", 1024.0f * s, 512.0f * s);
    // The position is in menu units on all three axes, so its depth is scaled too; the depth given
    // to makeButton is used unscaled.
    m_window->setTranslationXYZ(m_position.x * s, m_position.y * s, m_position.z * s);
    m_window->setTexture(menuTexture(m_textureKey));
    m_window->hide(true, true);
    // Without a parent the window is still built, held only by m_window until the owner places it.
    if (m_parent)
        m_parent->addChild(m_window.get());

    m_yesButton = makeButton("Yes", 200.0f, -220.0f, 100.0f * z, "yes", "Yes");
    m_noButton = makeButton("No", 490.0f, -210.0f, z, "no", "No");
}

YesNoDialog::~YesNoDialog()
{
    m_noButton = nullptr;
    m_yesButton = nullptr;
    m_window = nullptr;
}

quarn::gui::ButtonRefPtr YesNoDialog::makeButton(const std::string& label, float x, float y, float depth,
                                                 const std::string& picture, const std::string& answer)
{
    const float s = BaseMenu::unit();
    quarn::gui::ButtonRefPtr button(quarn::gui::Window::createButtonWidthStyle(
        quarn::gui::WindowRectangle::NO_BORDER, label, "", 256.0f * s, 256.0f * s));
    // Without a menu the button gets no mouse-over call; the click binding below does not depend
    // on it.
    if (m_menu)
        button->bind(quarn::gui::mouseevents::ENTER_WINDOW,
                     GuiManager::createCallAction(quarn::reflect::Value(m_menu), "buttonOver"));
    button->setTranslationXYZ(x * s, y * s, depth);
    quarn::graphics::Texture* plain = menuTexture("textures.menu.dialogs." + picture + "inactive");
    button->setTextures(plain, menuTexture("textures.menu.dialogs." + picture + "active"), plain);
    button->hide(true, true);
    // The method name is joined as text: a dialog named "Quit" calls "selectQuitYes" or
    // "selectQuitNo".
    button->bind(quarn::gui::commandevents::EVT_BUTTON,
                 GuiManager::createCallAction(m_handler, "select" + m_name + answer));
    m_window->addChild(button.get());
    addElement(button.get());
    return button;
}

void YesNoDialog::navigate(int direction)
{
    stepFocus(direction);
}

} // namespace quarn::pebblewick
