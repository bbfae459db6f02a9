/*
 * Dresses the base selection list in the menu's pictures and adds scroll buttons when the entries
 * outnumber the visible ones. All of it happens once, in the constructor, on the window, highlight
 * and choice that the base class has already set up. A click on a button comes back by method
 * name; scrollUp moves the base's first visible entry itself, while scrollDown leaves the step and
 * its limit to the base.
 */
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::Texture;
using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowRectangle;

// The menus' unit: the display height over 1536 pixels.
float menuUnit()
{
    if (!quarn::graphics::Display::displayCreated())
        return 0.0f;
    // A display 768 pixels high gives 0.5, so a 50 unit button is 25 pixels wide. Without a
    // display the unit is 0 and the sizes scaled by it vanish.
    return static_cast<float>(quarn::graphics::Display::instance().height()) / 1536.0f;
}

quarn::graphics::TextureRefPtr picture(const char* file) { return Texture::loadFromFileWithFlags(file, 0); }

} // namespace

PebblewickChoiceSelection::PebblewickChoiceSelection(quarn::gui::Choice* choice)
    : ChoiceSelectionWindow(choice, WindowRectangle::NO_BORDER, VISIBLE_ENTRIES)
{
    decorate();
}

PebblewickChoiceSelection::~PebblewickChoiceSelection()
{
    m_scrollDownButton = nullptr;
    m_scrollUpButton = nullptr;
}

void PebblewickChoiceSelection::scrollUp(const quarn::gui::CommandEvent&)
{
    // The index is unsigned, so stepping back from 0 would wrap round to a huge value; hence the
    // early return.
    const std::uint32_t first = getFirstVisible();
    if (first == 0)
        return;
    setFirstVisible(first - 1);
    updateEntries();
}

void PebblewickChoiceSelection::scrollDown(const quarn::gui::CommandEvent&) { ChoiceSelectionWindow::scrollDown(); }

void PebblewickChoiceSelection::decorate()
{
    const float s = menuUnit();
    const float z = GuiManager::childZOffset();
    const float height = getWindowModel()->getHeight();
    const float width = getWindowModel()->getWidth();

    // The background repeats every 512 pixels of height.
    if (WindowRectangle* background = getRectangle()) {
        background->setHeight(height + 5.0f);
        // The lower edge's texture coordinate counts repeats: a list 768 pixels high gets 1.5, so
        // the stripes keep their size instead of stretching.
        const float t = height / 512.0f;
        background->setTextureCoordinates({quarn::math::Vector(0, 0, 0, 1), quarn::math::Vector(0, 1, 0, 1),
                                           quarn::math::Vector(0, 0, t, 1), quarn::math::Vector(0, 1, t, 1)});
        background->updateMeshIfDirty();
    }

    quarn::gui::WindowRefPtr line(Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "line", "line", width, 12.0f));
    line->setPickable(false);
    line->setTranslationXYZ(0.0f, 5.0f, z);
    line->setTexture(picture("setup_streifenlinie.png").get());
    addChild(line.get());

    if (WindowRectangle* marker = getHighlight()->getRectangle()) {
        marker->setTexture(picture("setup_streifen_marker.png").get());
        marker->setWidth(350.0f * s);
        marker->setHeight(40.0f * s);
        marker->updateMeshIfDirty();
    }

    // Loaded before the entry count is tested, so a missing scroll picture throws even for a list
    // too short to get buttons.
    picture("setup_scrollup_a.png");
    picture("setup_scrollup_n.png");
    picture("setup_scrolldown_a.png");
    picture("setup_scrolldown_n.png");
    if (getChoice()->getEntries().size() <= VISIBLE_ENTRIES)
        return;
    m_scrollUpButton = makeScrollButton(0.0f, "scrollUp", "setup_scrollup_a.png", "setup_scrollup_n.png");
    m_scrollDownButton = makeScrollButton(-50.0f * s, "scrollDown", "setup_scrolldown_a.png", "setup_scrolldown_n.png");
}

// y is taken as already scaled, while the x position and the size are scaled in here. The second
// button's -50 units equal one button height, so the two adjoin without overlapping.
quarn::gui::ButtonRefPtr PebblewickChoiceSelection::makeScrollButton(float y, const char* method,
                                                                     const char* mouseOverPicture,
                                                                     const char* plainPicture)
{
    const float s = menuUnit();
    quarn::gui::ButtonRefPtr button(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, method, "", 50.0f * s, 50.0f * s));
    button->setTranslationXYZ(290.0f * s, y, 5.0f * GuiManager::childZOffset());
    // The method is looked up by its name, so the string must match the handler's; the same string
    // also names the button.
    button->bind(quarn::gui::commandevents::EVT_BUTTON,
                 GuiManager::createCallAction(quarn::reflect::Value(this), method));
    quarn::graphics::TextureRefPtr plain = picture(plainPicture);
    button->setTextures(plain.get(), picture(mouseOverPicture).get(), plain.get());
    addChild(button.get());
    return button;
}

} // namespace quarn::pebblewick
