/*
 * Declares a stage that is both a set of GUI windows and the object a stage script drives.
 * Handlers turn widget events into state kept here or in the base class, such as the four animate
 * flags; the script reads that state through the getters and hands its own windows, render passes
 * and shader in through the setters. Windows, widgets, fonts, sounds, passes and the shader are
 * held by counted pointers, while the options container is only pointed to.
 */
#pragma once

#include <string>

#include "apps/pebblewick/stage/setupstage.h"
#include "quarn/audio/sound.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/render/renderpass.h"

namespace quarn::pebblewick {

namespace settings {
// A forward declaration is enough because this header only stores and returns a pointer; code that
// calls into the container through getOptions() needs the full definition.
class SettingsContainer;
}

// The scripted, animated title menu the start kernel shows in place of the
// start dialog when the game is the demo. Its stage script supplies the
// background, main and loading windows, the render passes and the
// animation shader and animates on the four requests the handlers raise;
// the menu builds the logo, intro, credits and options windows, writes the
// options to options.txt and tells the kernel whether the player started.
class Menu : public SetupStage
{
public:
    // Together with the height this makes a 16:9 dialog: 1024 / 576 = 1.78. getDialogWidth() and
    // getDialogHeight() return what the base class reports instead, so the two pairs need not
    // agree.
    static constexpr int DIALOG_WIDTH = 1024;
    static constexpr int DIALOG_HEIGHT = 576;
    static constexpr const char* OPTIONS_FILE = "options.txt";

    Menu(const std::string& name, const std::string& script);
    ~Menu() override;

    void init() override;
    void deinit() override;
    void initLevel(const std::string& scriptFilename) override;
    void initAssets() override;

    // ---- the widgets' handlers ----
    void startHandler(const quarn::gui::CommandEvent& event);
    // addCheckBox and addBackBalloon take their handler as a string, so renaming a handler also
    // means changing the text that names it.
    void optionsHandler(const quarn::gui::CommandEvent& event);
    void optionsBackHandler(const quarn::gui::CommandEvent& event);
    void creditsHandler(const quarn::gui::CommandEvent& event);
    void creditsBackHandler(const quarn::gui::CommandEvent& event);
    void quitHandler(const quarn::gui::CommandEvent& event);
    void fullscreenHandler(const quarn::gui::CommandEvent& event);
    void resolutionHandler(const quarn::gui::CommandEvent& event);
    void shadowsHandler(const quarn::gui::CommandEvent& event);
    void soundHandler(const quarn::gui::CommandEvent& event);
    void musicHandler(const quarn::gui::CommandEvent& event);
    void vSyncHandler(const quarn::gui::CommandEvent& event);
    void mouseInvertedHandler(const quarn::gui::CommandEvent& event);

    // Keeps no flag of its own: the inherited isStart() decides.
    bool isStarted() const { return isStart(); }
    int getDialogWidth() const { return getWindowWidth(); }
    int getDialogHeight() const { return getWindowHeight(); }

    // ---- as the script sees them ----
    quarn::gui::Window* getBackground() const { return m_background.get(); }
    // The raw pointer goes into a counted one, so the menu shares ownership of the window, and
    // setting another gives up its hold on the earlier one. The getters lend a plain pointer
    // without adding a reference: a caller that may outlive the menu's hold needs a RefPtr of its
    // own.
    void setBackground(quarn::gui::Window* window) { m_background = window; }
    quarn::gui::Window* getMainMenu() const { return m_mainMenu.get(); }
    void setMainMenu(quarn::gui::Window* window) { m_mainMenu = window; }
    quarn::gui::Window* getCreditsMenu() const { return m_creditsMenu.get(); }
    void setCreditsMenu(quarn::gui::Window* window) { m_creditsMenu = window; }
    quarn::gui::Window* getOptionsMenu() const { return m_optionsMenu.get(); }
    void setOptionsMenu(quarn::gui::Window* window) { m_optionsMenu = window; }
    quarn::gui::Window* getLoadingMenu() const { return m_loadingMenu.get(); }
    void setLoadingMenu(quarn::gui::Window* window) { m_loadingMenu = window; }
    quarn::gui::Window* getLogoMenu() const { return m_logoMenu.get(); }
    void setLogoMenu(quarn::gui::Window* window) { m_logoMenu = window; }
    quarn::gui::Window* getIntroMenu() const { return m_introMenu.get(); }
    void setIntroMenu(quarn::gui::Window* window) { m_introMenu = window; }
    bool getAnimateToOptions() const { return m_animateToOptions; }
    // A request is a plain bool, not a queue: raising it twice before it is read counts once.
    // Reading does not clear it, so whoever acts on it has to set it back to false.
    void setAnimateToOptions(bool value) { m_animateToOptions = value; }
    bool getAnimateFromOptionsToMenu() const { return m_animateFromOptionsToMenu; }
    void setAnimateFromOptionsToMenu(bool value) { m_animateFromOptionsToMenu = value; }
    bool getAnimateToCredits() const { return m_animateToCredits; }
    void setAnimateToCredits(bool value) { m_animateToCredits = value; }
    bool getAnimateFromCreditsToMenu() const { return m_animateFromCreditsToMenu; }
    void setAnimateFromCreditsToMenu(bool value) { m_animateFromCreditsToMenu = value; }
    quarn::render::RenderPass* getQuadRenderPass() const { return m_quadRenderPass.get(); }
    void setQuadRenderPass(quarn::render::RenderPass* pass) { m_quadRenderPass = pass; }
    quarn::render::RenderPass* getDefaultRenderPass() const { return m_defaultRenderPass.get(); }
    void setDefaultRenderPass(quarn::render::RenderPass* pass) { m_defaultRenderPass = pass; }
    quarn::graphics::Shader* getAnimationShader() const { return m_animationShader.get(); }
    void setAnimationShader(quarn::graphics::Shader* shader) { m_animationShader = shader; }
    int getMenuStep() const { return m_menuStep; }
    void setMenuStep(int step) { m_menuStep = step; }
    bool getShowIntroScreens() const { return m_showIntroScreens; }
    void setShowIntroScreens(bool show) { m_showIntroScreens = show; }

    // The three boxes and the choice have no setter, so outside code can use but not replace them.
    // The pointers start empty; test for null before the options window is built.
    quarn::gui::CheckBox* getFullscreenBox() const { return m_fullscreenBox.get(); }
    quarn::gui::CheckBox* getVSyncBox() const { return m_vsyncBox.get(); }
    quarn::gui::CheckBox* getMouseInvertedBox() const { return m_mouseInvertedBox.get(); }
    quarn::gui::Choice* getResolutionChoice() const { return m_resolutionChoice.get(); }
    // Can be null: the pointer starts that way and is lent without any ownership.
    settings::SettingsContainer* getOptions() const { return m_options; }

private:
    void buildCredits();
    void buildOptions();
    void buildLogoAndIntro();
    void buildResolutionChoice(quarn::gui::Window& balloon);
    // Returns a counted pointer so that the caller can keep the box in a member and reach it
    // later.
    quarn::gui::CheckBoxRefPtr addCheckBox(quarn::gui::Window& parent, const std::string& checkedKey,
                                           const std::string& uncheckedKey, const std::string& handler,
                                           bool checked, float x, float y);
    // Depth in steps of the GUI's child offset.
    void addBackBalloon(quarn::gui::Window& parent, const std::string& handler, float x, float y,
                        float depth);
    void loadOptionsFile();
    void showSettingsInForce();
    // Takes a bool, so it serves on/off options; a width or height needs another way into the
    // container.
    void setOption(const std::string& key, bool value);
    void saveOptions();

    // Members are destroyed in reverse order and before the SetupStage part: the shader and render
    // passes let go first, then sounds, fonts and widgets, and the background window last.
    quarn::gui::WindowRefPtr m_background;
    quarn::gui::WindowRefPtr m_mainMenu;
    quarn::gui::WindowRefPtr m_creditsMenu;
    quarn::gui::WindowRefPtr m_optionsMenu;
    quarn::gui::WindowRefPtr m_loadingMenu;
    quarn::gui::WindowRefPtr m_logoMenu;
    quarn::gui::WindowRefPtr m_introMenu;
    quarn::gui::CheckBoxRefPtr m_fullscreenBox;
    quarn::gui::CheckBoxRefPtr m_vsyncBox;
    quarn::gui::CheckBoxRefPtr m_mouseInvertedBox;
    quarn::gui::ChoiceRefPtr m_resolutionChoice;
    quarn::graphics::FontRefPtr m_propertyFont;
    quarn::graphics::FontRefPtr m_menuFont;
    quarn::graphics::FontRefPtr m_captionFont;
    // A plain pointer among counted ones: it does not keep the container alive and must not be
    // used after the container is gone.
    settings::SettingsContainer* m_options = nullptr;
    bool m_animateToOptions = false;
    bool m_animateFromOptionsToMenu = false;
    bool m_animateToCredits = false;
    bool m_animateFromCreditsToMenu = false;
    bool m_showIntroScreens = true;
    // The setter stores any number unchecked, so keeping the step in range is up to the code that
    // counts it.
    int m_menuStep = 0;
    quarn::audio::SoundRefPtr m_introOutroSound;
    quarn::audio::SoundRefPtr m_startSound;
    quarn::audio::SoundRefPtr m_backSound;
    quarn::audio::SoundRefPtr m_optionsSound;
    quarn::audio::SoundRefPtr m_creditsSound;
    quarn::render::RenderPassRefPtr m_quadRenderPass;
    quarn::render::RenderPassRefPtr m_defaultRenderPass;
    quarn::graphics::ShaderRefPtr m_animationShader;
};

using MenuRefPtr = quarn::core::RefPtr<Menu>;

} // namespace quarn::pebblewick
