/*
 * Gives menu screens a null-tolerant path from stage manager to level, world, player and progress,
 * and short forms for creating, texturing and binding GUI windows. The lookups chain, each passing
 * null on to the next, until the progress lookup ends the chain with an empty object. That object
 * is the one thing kept here between calls.
 */
#include "apps/pebblewick/menu/boardwidgets.h"

#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::pebblewick::boardwidgets {

using quarn::gui::Window;
using quarn::gui::WindowRectangle;

float displayHeight()
{
    // The display is asked for its height only once it exists; a caller that divides by the result
    // must handle 0 first.
    return quarn::graphics::Display::displayCreated() ? float(quarn::graphics::Display::instance().height()) : 0.0f;
}

Level* activeLevel()
{
    StageManager* stages = StageManager::instance();
    // dynamic_cast turns both a null and an object of another type into null, so callers need one
    // check.
    return stages ? dynamic_cast<Level*>(stages->findActiveLevel()) : nullptr;
}

pellix::Pellix* playerOf(Level* level)
{
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    return world ? dynamic_cast<pellix::Pellix*>(world->getPellix()) : nullptr;
}

pellix::PlayerProgress* activePlayerProgress()
{
    if (pellix::Pellix* player = playerOf(activeLevel()))
        if (pellix::PlayerProgress* progress = player->getPlayerProgress())
            return progress;
    // Made at the first call that finds no progress and shared by later ones, so whatever is
    // written to it shows up again there. The static reference keeps the returned raw pointer
    // valid.
    static const quarn::core::RefPtr<pellix::PlayerProgress> empty(new pellix::PlayerProgress());
    return empty.get();
}

quarn::graphics::Texture* texture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

quarn::gui::WindowRefPtr createPicture(const std::string& name, const std::string& caption, float width,
                                       float height)
{
    return quarn::gui::WindowRefPtr(
        Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, name, caption, width, height));
}

quarn::gui::ButtonRefPtr createPictureButton(const std::string& name, const std::string& caption, float width,
                                             float height)
{
    return quarn::gui::ButtonRefPtr(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, name, caption, width, height));
}

void bindCall(quarn::gui::Window& window, const quarn::core::Identifier& event, const quarn::reflect::Value& target,
              const std::string& method)
{
    window.bind(event, quarn::gui::GuiManager::createCallAction(target, method));
}

std::u16string toGuiText(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::u16string toGuiText(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // Each byte becomes the character of the same number: 0xE9 gives U+00E9. Without the cast, a
    // signed char would extend its sign and give U+FFE9.
    for (char c : text)
        wide.push_back(char16_t(static_cast<unsigned char>(c)));
    return wide;
}

void setButtonPicture(quarn::gui::Button& button, const std::string& key)
{
    quarn::graphics::Texture* picture = texture(key);
    button.setTextures(picture, picture, picture);
}

} // namespace quarn::pebblewick::boardwidgets
