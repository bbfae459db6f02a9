#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/logic/action.h"

namespace quarn::gui {
class Event;
class Menu;
class MenuBar;
class Window;
} // namespace quarn::gui
namespace quarn::input {
class KeyInputBinding;
}
namespace quarn::render {
class RenderPass;
}
namespace quarn::scene {
class Scene;
}

namespace quarn::pebblewick {

class DeveloperGuiLevel;

// The developer GUI a level draws over the game in its own pass
// "DevGuiPass": a menu bar to switch debug passes, change level, look
// through cutscene cameras and play cutscenes. F5 opens and closes it
// outside retail mode.
class GuiIntegration
{
public:
    // The names of the render passes, in the order of the level's passes.
    static const char* const PASS_NAMES[19];
    static constexpr const char* PASS_NAME = "DevGuiPass";
    static constexpr const char* PLAY_ALL = "--- Play all cutscenes ---";
    static constexpr const char* START_NEXT = "--- Start next cutscene ---";

    GuiIntegration();
    virtual ~GuiIntegration();

    // Builds the GUI for the level: font, menus, cursor, the disabled pass
    // and, outside retail mode, the F5 binding. The menus are filled once.
    void init(DeveloperGuiLevel* level);
    // Takes the binding and the pass away again.
    void deinit(DeveloperGuiLevel* level);

    static quarn::gui::MenuBar* createMenuBar(const std::string& name, const std::string& label, float width,
                                              float height);
    static quarn::gui::Menu* createMenu(const std::string& name, const std::string& label);

    // The menus' handlers; the event carries the chosen item's label.
    void menuCutscenesClicked(const quarn::gui::Event& event);
    void menuCamerasClicked(const quarn::gui::Event& event);
    void menuLevelClicked(const quarn::gui::Event& event);
    void menuDebugPassesClicked(const quarn::gui::Event& event);

    quarn::input::KeyInputBinding* getKeyBinding() const { return m_keyBinding.get(); }
    quarn::scene::Scene* getScene() const { return m_scene.get(); }
    quarn::gui::Window* getCursor() const { return m_cursor.get(); }
    quarn::gui::MenuBar* getMenuBar() const { return m_menuBar.get(); }
    quarn::render::RenderPass* getRenderPass() const { return m_renderPass.get(); }

private:
    quarn::gui::Menu* addMenu(const std::string& name, const char* handler);
    void playNextQueued();

    DeveloperGuiLevel* m_level = nullptr;
    quarn::core::RefPtr<quarn::input::KeyInputBinding> m_keyBinding;
    quarn::core::RefPtr<quarn::scene::Scene> m_scene;
    quarn::core::RefPtr<quarn::gui::Window> m_cursor;
    quarn::core::RefPtr<quarn::gui::MenuBar> m_menuBar;
    quarn::core::RefPtr<quarn::render::RenderPass> m_renderPass;
};

// Opens or closes the developer GUI of the active level, unless it is paused.
void toggleDeveloperGui(quarn::render::RenderPass* pass);

// The F5 key's action: toggles the developer GUI with its pass.
class ShowPropertyPanelAction : public quarn::logic::Action
{
public:
    explicit ShowPropertyPanelAction(quarn::render::RenderPass* pass) : m_pass(pass) {}

    void perform() override { toggleDeveloperGui(m_pass); }
    quarn::render::RenderPass* getPass() const { return m_pass; }

private:
    quarn::render::RenderPass* m_pass;
};

} // namespace quarn::pebblewick
