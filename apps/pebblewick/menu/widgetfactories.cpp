/*
 * Makes the menu's widgets without a border and returns them as counted pointers. The plain
 * factories create the widget, set its options and give it a model from widgetModel; placing it is
 * left to the caller. createMenuCheckBox and createStickerButton go further: they scale by
 * BaseMenu::unit(), add pictures by resource key and attach the result to a parent if there is
 * one. The last two functions turn a display size into list text and back.
 */
#include "apps/pebblewick/menu/widgetfactories.h"

#include <algorithm>

#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/menuwindow.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowModel;
using quarn::gui::WindowRectangle;

quarn::gui::WindowModel* widgetModel(const std::string& name, const std::string& caption, float width,
                                     float height)
{
    return WindowModel::create(name, quarn::gui::widenLabel(caption), width, height, 0.0f, 0.0f);
}

} // namespace

// Returns a bare pointer, so the caller gets no reference of its own from this call.
quarn::graphics::Texture* menuTexture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

quarn::core::RefPtr<MenuWindow> createMenuWindow(const std::string& name, const std::string& caption,
                                                 float width, float height)
{
    quarn::core::RefPtr<MenuWindow> window(new MenuWindow(WindowRectangle::NO_BORDER));
    window->setWindowModel(widgetModel(name, caption, width, height));
    return window;
}

quarn::core::RefPtr<quarn::gui::ModalWindow>
createModalWindow(const std::string& name, const std::string& caption, float width, float height)
{
    quarn::core::RefPtr<quarn::gui::ModalWindow> window(
        new quarn::gui::ModalWindow(WindowRectangle::NO_BORDER));
    window->setWindowModel(widgetModel(name, caption, width, height));
    return window;
}

quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height)
{
    quarn::gui::CheckBoxRefPtr box(new quarn::gui::CheckBox(false, WindowRectangle::NO_BORDER));
    box->setWindowModel(widgetModel(name, caption, width, height));
    return box;
}

// Width and height size the whole widget, boxWidth and boxHeight the box in it. The pictures are
// file names here, not the resource keys that menuTexture takes.
quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height, float boxWidth, float boxHeight,
                                          const std::string& checkedPicture,
                                          const std::string& uncheckedPicture)
{
    quarn::gui::CheckBoxRefPtr box(new quarn::gui::CheckBox(false, WindowRectangle::NO_BORDER));
    box->boxWidth = boxWidth;
    box->boxHeight = boxHeight;
    box->setCheckedTexture(quarn::graphics::Texture::loadFromFileWithFlags(checkedPicture, 0).get());
    box->setUncheckedTexture(quarn::graphics::Texture::loadFromFileWithFlags(uncheckedPicture, 0).get());
    box->setWindowModel(widgetModel(name, caption, width, height));
    return box;
}

quarn::gui::ChoiceRefPtr createChoice(const std::string& name, const std::string& caption, float width,
                                      float height, bool selectButton)
{
    quarn::gui::ChoiceRefPtr choice(new quarn::gui::Choice(WindowRectangle::NO_BORDER));
    // The GUI's flag is the negative one, hence the inversion.
    choice->setNoSelectButton(!selectButton);
    choice->setWindowModel(widgetModel(name, caption, width, height));
    return choice;
}

quarn::gui::SliderRefPtr createSlider(const std::string& name, const std::string& caption, float width,
                                      float height)
{
    quarn::gui::SliderRefPtr slider(new quarn::gui::Slider());
    // The slider's constructor is given no style, unlike the other widgets here, so the border is
    // turned off separately.
    slider->setStyle(WindowRectangle::NO_BORDER);
    slider->setWindowModel(widgetModel(name, caption, width, height));
    return slider;
}

// Size and position are menu units times the scale: with a unit of 0.5 the box is 32 wide and
// stands at 410, -560. Without a parent the caller has to attach it.
quarn::gui::CheckBoxRefPtr createMenuCheckBox(const std::string& name, quarn::gui::Window* parent)
{
    const float s = BaseMenu::unit();
    quarn::gui::CheckBoxRefPtr box = createCheckBox(name, "", 64.0f * s, 64.0f * s);
    box->boxWidth = 64.0f * s;
    box->boxHeight = 64.0f * s;
    box->removeDecoration();
    box->setTranslationXYZ(820.0f * s, -1120.0f * s, GuiManager::childZOffset());
    box->setCheckedTexture(menuTexture("textures.menu.common.boxyes"));
    box->setUncheckedTexture(menuTexture("textures.menu.common.boxno"));
    if (parent)
        parent->addChild(box.get());
    return box;
}

// Takes x and y unscaled. The name is also part of the texture keys: "back" needs
// textures.menu.common.backinactive and textures.menu.common.backactive. Without a menu the button
// works but reports no mouse entry.
quarn::gui::ButtonRefPtr createStickerButton(BaseMenu* menu, const std::string& name,
                                             quarn::gui::Window* parent, float x, float y)
{
    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();
    quarn::gui::ButtonRefPtr button(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, name, "", 256.0f * s, 256.0f * s));
    if (menu)
        button->bind(quarn::gui::mouseevents::ENTER_WINDOW,
                     GuiManager::createCallAction(quarn::reflect::Value(menu), "buttonOver"));
    // Two steps in front of the parent leave room for the sticker, which goes one step back from
    // the button: 2z - z = z, so it lies between the two.
    button->setTranslationXYZ(x * s, y * s, 2.0f * z);
    quarn::graphics::Texture* plain = menuTexture("textures.menu.common." + name + "inactive");
    button->setTextures(plain, menuTexture("textures.menu.common." + name + "active"), plain);
    if (parent)
        parent->addChild(button.get());

    // The sticker behind the button; the button's own pictures carry its word.
    quarn::gui::WindowRefPtr sticker(Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "sticker",
                                                                    "sticker", 256.0f * s, 256.0f * s));
    sticker->setTranslationXYZ(0.0f, 0.0f, -z);
    sticker->setTexture(menuTexture("textures.menu.common.stickerreset"));
    button->addChild(sticker.get());
    return button;
}

// Indents by two blanks; parseResolution skips them, however many there are.
std::u16string formatResolution(std::uint32_t width, std::uint32_t height)
{
    return quarn::gui::widenLabel("  " + std::to_string(width) + " x " + std::to_string(height));
}

// Both results are 0 unless both numbers can be read. In "  1280 x 1024" the first number ends at
// index 6, three characters are skipped without a look at them, and the second starts at 9. Text
// after the second number is ignored.
void parseResolution(const std::u16string& text, std::uint32_t& width, std::uint32_t& height)
{
    width = height = 0;
    std::size_t at = 0;
    auto readNumber = [&](std::uint32_t& out) {
        while (at < text.size() && text[at] == u' ')
            ++at;
        std::uint64_t value = 0;
        // Tells a written 0 from no digits at all.
        bool any = false;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            // The value is at most 0xffffffff before each step, so ten times it plus a digit fits
            // into 64 bits and the test below sees the true number.
            value = value * 10 + std::uint64_t(text[at] - u'0');
            any = true;
            // A number past 32 bits is no display size.
            if (value > 0xffffffffu)
                return false;
            ++at;
        }
        if (any)
            out = std::uint32_t(value);
        return any;
    };
    std::uint32_t first = 0;
    if (!readNumber(first))
        return;
    // min keeps the index within the text when it ends right after the first number; the second
    // read then finds no digit and fails.
    at = std::min(text.size(), at + 3);
    std::uint32_t second = 0;
    if (!readNumber(second))
        return;
    width = first;
    height = second;
}

} // namespace quarn::pebblewick
