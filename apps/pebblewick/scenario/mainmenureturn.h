#pragma once

namespace quarn::pebblewick {

// The title menu as a cutscene that ends on it sees it: the menu stage,
// which sits far above the director, implements this face (header-only), and
// the step that brings the menu back finds it by the stage name "MainMenu".
class MainMenuReturn
{
public:
    virtual ~MainMenuReturn() = default;

    // The menu's button and drawn cursor shown and enabled again, the
    // pointer on the focused element.
    virtual void showMenuAgain() = 0;
};

} // namespace quarn::pebblewick
