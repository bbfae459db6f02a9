#pragma once

#include <cstdint>
#include <string>

#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/modalwindow.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;
class MenuWindow;

// The texture the asset manager holds under the key; null when missing (the
// window then shows no picture).
quarn::graphics::Texture* menuTexture(const std::string& key);

// Every factory here makes a borderless widget with a new window model of
// the given name, caption and size in pixels.

quarn::core::RefPtr<MenuWindow> createMenuWindow(const std::string& name, const std::string& caption,
                                                 float width, float height);
quarn::core::RefPtr<quarn::gui::ModalWindow>
createModalWindow(const std::string& name, const std::string& caption, float width, float height);
quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height);
// The same with its box of the given size showing the checked and unchecked
// pictures (files, loaded through the asset manager; a missing one throws).
quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height, float boxWidth, float boxHeight,
                                          const std::string& checkedPicture,
                                          const std::string& uncheckedPicture);
// The select button only when asked for.
quarn::gui::ChoiceRefPtr createChoice(const std::string& name, const std::string& caption, float width,
                                      float height, bool selectButton = true);
quarn::gui::SliderRefPtr createSlider(const std::string& name, const std::string& caption, float width,
                                      float height);

// The menus' check box: 64 x 64 units, without border or fill, ticked and
// unticked pictures of the common menu textures, added to the parent.
quarn::gui::CheckBoxRefPtr createMenuCheckBox(const std::string& name, quarn::gui::Window* parent);

// A 256 x 256 unit button at (x, y) units on the parent with the common
// pictures of its name and a sticker of the same name on it; its mouse-over
// plays the menu's sound. The caller binds "evtbutton".
quarn::gui::ButtonRefPtr createStickerButton(BaseMenu* menu, const std::string& name,
                                             quarn::gui::Window* parent, float x, float y);

// "  1024 x 768".
std::u16string formatResolution(std::uint32_t width, std::uint32_t height);
// Reads the two numbers back; a text without them leaves 0.
void parseResolution(const std::u16string& text, std::uint32_t& width, std::uint32_t& height);

} // namespace quarn::pebblewick
