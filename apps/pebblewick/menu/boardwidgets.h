#pragma once

#include <string>

#include "quarn/core/identifier.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {
class Level;
namespace pellix {
class Pellix;
class PlayerProgress;
} // namespace pellix
} // namespace quarn::pebblewick

namespace quarn::pebblewick::boardwidgets {

// The open display's height in pixels; 0 without one.
float displayHeight();

// The stage manager's active level, or null.
Level* activeLevel();
// The player of the level's world, or null.
pellix::Pellix* playerOf(Level* level);
// The progress of the active level's player; without one, an empty
// progress kept for the life of the program.
pellix::PlayerProgress* activePlayerProgress();

// The picture of an asset key; null (no picture) when the key is missing.
quarn::graphics::Texture* texture(const std::string& key);

// A borderless window of the name and caption, its size in pixels.
quarn::gui::WindowRefPtr createPicture(const std::string& name, const std::string& caption, float width,
                                       float height);
// The same as a push button.
quarn::gui::ButtonRefPtr createPictureButton(const std::string& name, const std::string& caption, float width,
                                             float height);

// Binds the window's event to a call of the target's reflected method.
void bindCall(quarn::gui::Window& window, const quarn::core::Identifier& event, const quarn::reflect::Value& target,
              const std::string& method);

// A wide text as the GUI's text (characters of the basic plane).
std::u16string toGuiText(const std::wstring& text);
std::u16string toGuiText(const std::string& text);

// All three faces of a button from one picture.
void setButtonPicture(quarn::gui::Button& button, const std::string& key);

} // namespace quarn::pebblewick::boardwidgets
