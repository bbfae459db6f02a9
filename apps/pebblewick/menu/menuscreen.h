#pragma once

#include <functional>
#include <utility>

#include "apps/pebblewick/menu/navigable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::gui {
class Window;
}

namespace quarn::pebblewick {

// A sub-screen as the menu holds it: the screen object (a reference-counted
// Navigable with one root window), its focus list, its root window, and what
// the menu does to it when opening it and when going back from it.
struct MenuScreen
{
    quarn::core::RefPtr<quarn::core::RefCounted> screen;
    Navigable* navigable = nullptr;
    std::function<quarn::gui::Window*()> window;
    // Run before the window joins the panel (e.g. reloading from settings).
    std::function<void()> beforeOpen;
    // Run before the window leaves the panel on back (e.g. applying changes).
    std::function<void()> beforeBack;

    explicit operator bool() const { return screen.get() != nullptr; }
    quarn::gui::Window* getWindow() const { return screen && window ? window() : nullptr; }
    // The screen as its own class, or null.
    template <class T> T* as() const { return dynamic_cast<T*>(screen.get()); }

    // Any screen class with getWindow(): menu.m_teamScreen = MenuScreen::of(new Team(this)).
    template <class T> static MenuScreen of(T* object)
    {
        MenuScreen made;
        made.screen = object;
        made.navigable = object;
        made.window = [object] { return object->getWindow(); };
        return made;
    }
    MenuScreen& onOpen(std::function<void()> action)
    {
        beforeOpen = std::move(action);
        return *this;
    }
    MenuScreen& onBack(std::function<void()> action)
    {
        beforeBack = std::move(action);
        return *this;
    }
};

} // namespace quarn::pebblewick
