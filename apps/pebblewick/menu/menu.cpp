/*
 * Builds the windows of the setup menu and carries the player's choices into the options layer of
 * the settings. initLevel fetches sounds and fonts, then builds the credits, options, logo and
 * intro windows; buildOptions writes defaults, creates the widgets and finally reads the options
 * file over them. Widgets call the handlers by name, and the option handlers change only the layer
 * in memory until optionsBackHandler saves it. Moves between windows are requested by raising
 * m_animate flags. Without a display the windows are still built, with sizes of zero where the
 * display would give them.
 */
#include "apps/pebblewick/menu/menu.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/optionsfile.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/outputchannel.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/input/inputmanager.h"
#include "quarn/logic/script.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/choiceselectionwindow.h"
#include "quarn/modules/gui/view/windowrectangle.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::Color;
using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowModel;
using quarn::gui::WindowRectangle;

quarn::graphics::Texture* scriptedMenuTexture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

template <class T> T* menuResource(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<T>(key);
}

// One layer step. Depths in this menu are multiples of it, so stacking follows the GUI's own child
// offset if that changes.
float menuDepth()
{
    return GuiManager::childZOffset();
}

// Ordinary alpha blending: a pixel with alpha 0.25 gives a quarter of its own colour and three
// quarters of what lies behind. A rectangle without a fill shader is left as it is.
void blendMenuRectangle(WindowRectangle* rectangle)
{
    if (!rectangle || !rectangle->getFillShader())
        return;
    quarn::graphics::AlphaBlendState* state = rectangle->getFillShader()->getOrCreateAlphaBlendState();
    state->setEnabled(true);
    state->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    state->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
}

quarn::gui::WindowRefPtr makeMenuWindow(WindowRectangle::Style style, const std::string& name, float width,
                                        float height)
{
    return quarn::gui::WindowRefPtr(Window::createWindowWidthStyle(style, name, name, width, height));
}

// The window's picture, blended over what lies behind.
void dressMenuWindow(Window& window, const std::string& key, bool blended)
{
    window.setTexture(scriptedMenuTexture(key));
    if (blended)
        blendMenuRectangle(window.getRectangle());
}

// A sound still playing is not restarted, so a quick second click adds nothing. A sound that was
// not found is skipped, which lets the handlers call this unchecked.
void playMenuSound(quarn::audio::Sound* sound)
{
    if (!sound)
        return;
    if (quarn::audio::OutputChannel* channel = sound->getChannel(); channel && !channel->isPlaying())
        channel->play();
}

// For a check box the box's own state counts; an event from another kind of window is read as a
// number, with anything but 0 meaning on.
bool menuBoxChecked(const quarn::gui::CommandEvent& event)
{
    if (const auto* box = dynamic_cast<const quarn::gui::CheckBox*>(event.getWindow()))
        return box->isChecked();
    return event.getInteger() != 0;
}

// Characters outside ASCII become '?', one for each UTF-16 unit, so a surrogate pair gives two.
// Resolution entries are plain ASCII and pass unchanged.
std::string narrowMenuEntry(const std::u16string& text)
{
    std::string result;
    for (char16_t c : text)
        result += c < 128 ? static_cast<char>(c) : '?';
    return result;
}

// resolutionHandler takes this text apart at its blanks, and showSettingsInForce selects an entry
// by it, so a change of format has to be made in all three places.
std::u16string menuResolutionEntry(std::uint32_t width, std::uint32_t height)
{
    return quarn::gui::widenLabel(std::to_string(width) + " x " + std::to_string(height));
}

// Display::instance() is used in this menu only after this test has passed.
bool menuHasDisplay()
{
    return quarn::graphics::Display::displayCreated();
}

} // namespace

Menu::Menu(const std::string& name, const std::string& script)
    : SetupStage(name, script, DIALOG_WIDTH, DIALOG_HEIGHT)
{
}

Menu::~Menu() = default;

void Menu::init()
{
    // Fetched before the base init runs, so that the layer is there for whatever that goes on to
    // build. A null layer is allowed: the option code tests for it and then stores nothing.
    m_options = kernel::Settings::instance().getOptionsLayer();
    SetupStage::init();
}

void Menu::initAssets()
{
    SetupStage::initAssets();
    // Only the engine's own exception type is caught; any other exception leaves initAssets.
    try {
        quarn::logic::Script::runScript("menupreloader.lua");
    } catch (const quarn::core::Exception& error) {
        // The menu still works without its pictures and sounds.
        QUARN_LOG(LOG_WARNING) << "Menu preloader not run: " << error.getMessage() << std::endl;
    }
}

void Menu::initLevel(const std::string& scriptFilename)
{
    SetupStage::initLevel(scriptFilename);
    m_introOutroSound = menuResource<quarn::audio::Sound>("sounds.introOutro");
    m_startSound = menuResource<quarn::audio::Sound>("sounds.click5");
    m_backSound = menuResource<quarn::audio::Sound>("sounds.click3");
    m_optionsSound = menuResource<quarn::audio::Sound>("sounds.click4");
    m_creditsSound = menuResource<quarn::audio::Sound>("sounds.click5");
    m_propertyFont = menuResource<quarn::graphics::Font>("fonts.property");
    m_menuFont = menuResource<quarn::graphics::Font>("fonts.menu");
    m_captionFont = menuResource<quarn::graphics::Font>("fonts.caption");
    // Set before the windows are built, so that widgets created below can pick it up as their
    // default.
    if (m_menuFont)
        GuiManager::setDefaultFont(m_menuFont.get());
    buildCredits();
    buildOptions();
    buildLogoAndIntro();
}

void Menu::buildCredits()
{
    // With no display both sizes are 0. On a 1920 by 1080 display the window is 960 by 1080 and
    // its origin lies at x = 960.
    const quarn::graphics::Display* display =
        menuHasDisplay() ? &quarn::graphics::Display::instance() : nullptr;
    const float width = display ? float(display->width()) : 0.0f;
    const float height = display ? float(display->height()) : 0.0f;
    m_creditsMenu = makeMenuWindow(WindowRectangle::NO_BORDER, "Credits", width / 2.0f, height);
    m_creditsMenu->setTranslationXYZ(width / 2.0f, 0.0f, 260.0f * menuDepth());
    // Moving the vertices shifts the picture 256 to the left while the window's origin stays put,
    // so children such as the back balloon keep their place.
    if (WindowRectangle* rectangle = m_creditsMenu->getRectangle()) {
        WindowRectangle::VectorList vertices = rectangle->getVertices();
        for (quarn::math::Vector& vertex : vertices)
            vertex.x -= 256.0f;
        rectangle->setVertices(vertices);
    }
    dressMenuWindow(*m_creditsMenu, "textures.credits", true);
    addBackBalloon(*m_creditsMenu, "creditsBackHandler", 175.0f, -200.0f, 1.0f);
    m_creditsMenu->hide(true, true);
}

void Menu::buildOptions()
{
    m_optionsMenu = makeMenuWindow(WindowRectangle::NORMAL_BORDER, "Options", 1024.0f, 600.0f);
    m_optionsMenu->setTranslationXYZ(0.0f, 0.0f, menuDepth());
    blendMenuRectangle(m_optionsMenu->getRectangle());
    if (WindowRectangle* rectangle = m_optionsMenu->getRectangle())
        rectangle->setFillColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    m_optionsMenu->setTexture(scriptedMenuTexture("textures.emptyButton"));

    quarn::gui::WindowRefPtr balloon = makeMenuWindow(WindowRectangle::NO_BORDER, "Ballon", 512.0f, 512.0f);
    balloon->setTranslationXYZ(228.0f, 0.0f, 240.0f * menuDepth());
    dressMenuWindow(*balloon, "textures.options", true);
    m_optionsMenu->addChild(balloon.get());
    buildResolutionChoice(*balloon);
    addBackBalloon(*m_optionsMenu, "optionsBackHandler", 650.0f, -350.0f, 250.0f);

    // Defaults first: the file, when there is one, overrides them.
    if (m_options) {
        if (menuHasDisplay()) {
            // The first listed mode gives the default size. With no display or an empty list no
            // size is written, and whatever the layer holds stays.
            const std::vector<quarn::graphics::DisplayMode>& modes =
                quarn::graphics::Display::instance().getDisplayModes();
            if (!modes.empty()) {
                m_options->setValue("display.width", std::to_string(modes.front().width));
                m_options->setValue("display.height", std::to_string(modes.front().height));
            }
        }
        // Written each time the options are built, replacing the values in the layer;
        // loadOptionsFile at the end brings the player's own back. Without a file these stand.
        m_options->setValue("display.fullscreen", "true");
        m_options->setValue("display.vsync", "false");
        m_options->setValue("input.invertMouse", "false");
    }

    // Read after the defaults are in the layer, so the starting states of the boxes can take them
    // into account.
    const quarn::graphics::DisplayMode& inForce =
        kernel::Settings::instance().getDisplaySettings().getDisplayMode();
    m_fullscreenBox = addCheckBox(*balloon, "textures.fullscreenOn", "textures.fullscreenOff",
                                  "fullscreenHandler", inForce.isFullscreen(), 274.0f, -177.0f);
    m_mouseInvertedBox =
        addCheckBox(*balloon, "textures.musicOn", "textures.musicOff", "mouseInvertedHandler",
                    kernel::Settings::registryMutable().getBoolValue("input.invertMouse"), 275.0f, -247.0f);
    m_vsyncBox = addCheckBox(*balloon, "textures.vsyncOn", "textures.vsyncOff", "vSyncHandler",
                             inForce.vsync != quarn::graphics::DisplayMode::VSYNC_OFF, 225.0f, -295.0f);
    m_optionsMenu->hide(true, true);
    // Must come last: it can end in showSettingsInForce, which uses the three boxes and the
    // resolution list without testing them for null.
    loadOptionsFile();
}

void Menu::buildResolutionChoice(Window& balloon)
{
    m_resolutionChoice = new quarn::gui::Choice(WindowRectangle::NO_BORDER);
    m_resolutionChoice->setNoSelectButton(true);
    m_resolutionChoice->setWindowModel(WindowModel::create("Resolution", u"", 150.0f, 22.0f, 0.0f, 0.0f));
    m_resolutionChoice->setTranslationXYZ(260.0f, -220.0f, 200.0f * menuDepth());
    m_resolutionChoice->setHighlightColor(Color(0.38f, 0.68f, 0.58f, 0.5f));
    m_resolutionChoice->setTextColor(Color(0.77f, 0.77f, 0.74f, 1.0f));
    m_resolutionChoice->setFillColor(Color(0.12f, 0.12f, 0.12f, 0.75f));
    m_resolutionChoice->setColor(Color(0.12f, 0.12f, 0.12f, 0.5f));
    dressMenuWindow(*m_resolutionChoice, "textures.emptyButton", true);
    if (quarn::gui::ChoiceSelectionWindow* list = m_resolutionChoice->getSelectionWindow())
        dressMenuWindow(*list, "textures.black", true);
    if (menuHasDisplay())
        for (const quarn::graphics::DisplayMode& mode :
             quarn::graphics::Display::instance().getDisplayModes()) {
            // Modes that differ in something other than size give the same text, so the search
            // keeps one entry each: 1920 x 1080 at two refresh rates is listed once.
            const std::u16string entry = menuResolutionEntry(mode.width, mode.height);
            const std::vector<std::u16string>& entries = m_resolutionChoice->getEntries();
            if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                m_resolutionChoice->addChoice(entry);
        }
    // Bound after the list is filled, so nothing that happens while entries are added reaches
    // resolutionHandler.
    m_resolutionChoice->bind(quarn::gui::commandevents::EVT_CHOICE,
                             GuiManager::createCallAction(quarn::reflect::Value(this), "resolutionHandler"));
    balloon.addChild(m_resolutionChoice.get());
}

// The checked texture's key also becomes the widget's name, so two boxes sharing that picture
// would share a name. The handler is given as text and has to match a method's name exactly.
quarn::gui::CheckBoxRefPtr Menu::addCheckBox(Window& parent, const std::string& checkedKey,
                                             const std::string& uncheckedKey, const std::string& handler,
                                             bool checked, float x, float y)
{
    quarn::gui::CheckBoxRefPtr box(new quarn::gui::CheckBox(false, WindowRectangle::NO_BORDER));
    // The same 128 by 32 as the window model below, so the box picture covers the whole widget.
    box->boxWidth = 128.0f;
    box->boxHeight = 32.0f;
    box->setCheckedTexture(scriptedMenuTexture(checkedKey));
    box->setUncheckedTexture(scriptedMenuTexture(uncheckedKey));
    box->setWindowModel(WindowModel::create(checkedKey, u"", 128.0f, 32.0f, 0.0f, 0.0f));
    blendMenuRectangle(box->getRectangle());
    blendMenuRectangle(box->getBoxRectangle());
    if (WindowRectangle* rectangle = box->getRectangle())
        rectangle->setFillColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    // The flag first, so that showing it fires nothing.
    box->setChecked(checked);
    box->setVisualState(checked ? quarn::gui::CheckBox::STATE_CHECKED
                                : quarn::gui::CheckBox::STATE_UNCHECKED);
    // Bound only after the starting state is set, so building the menu does not write an option
    // through the handler.
    box->bind(quarn::gui::commandevents::EVT_CHECKBOX,
              GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    box->setTranslationXYZ(x, y, 15.0f * menuDepth());
    parent.addChild(box.get());
    return box;
}

// The Back button is a child of the balloon, itself a child of the parent, so all three move
// together and x and y place only the balloon. No member keeps either of them: after the return
// they live through the child lists.
void Menu::addBackBalloon(Window& parent, const std::string& handler, float x, float y, float depth)
{
    quarn::gui::WindowRefPtr balloon =
        makeMenuWindow(WindowRectangle::NO_BORDER, "BackBallon", 128.0f, 128.0f);
    balloon->setTranslationXYZ(x, y, depth * menuDepth());
    dressMenuWindow(*balloon, "textures.backBallon", true);
    parent.addChild(balloon.get());

    quarn::gui::ButtonRefPtr back(
        Window::createButtonWidthStyle(WindowRectangle::NO_BORDER, "Back", "", 64.0f, 32.0f));
    back->setTranslationXYZ(35.0f, -35.0f, 10.0f * menuDepth());
    back->setTextures(scriptedMenuTexture("textures.backNormal"), scriptedMenuTexture("textures.backOver"),
                      scriptedMenuTexture("textures.backNormal"));
    blendMenuRectangle(back->getRectangle());
    back->bind(quarn::gui::commandevents::EVT_BUTTON,
               GuiManager::createCallAction(quarn::reflect::Value(this), handler));
    balloon->addChild(back.get());
}

// A file the settings reader would only half understand is kept beside the
// one the menu will write, so the player's other settings are not lost.
void Menu::loadOptionsFile()
{
    const std::string path = kernel::filesystem::findUserDataFile(OPTIONS_FILE);
    // With no file in the user's data the defaults from buildOptions stand, and the widgets
    // already show their starting state.
    if (path.empty() || !m_options)
        return;
    // The copy is made before the file is read, and so before a later save can replace it. An
    // earlier .bak is overwritten. Because an error code is passed, a failed copy is reported in
    // the log and loading goes on.
    if (const int malformed = countMalformedSettingsLines(path); malformed > 0) {
        std::error_code error;
        std::filesystem::copy_file(path, path + ".bak", std::filesystem::copy_options::overwrite_existing,
                                   error);
        QUARN_LOG(LOG_WARNING) << path << " has " << malformed << " malformed line(s); "
                               << (error ? "no copy could be kept: " + error.message()
                                         : "kept as " + path + ".bak")
                               << std::endl;
    }
    try {
        m_options->loadFromFile(path);
    } catch (const quarn::core::Exception& error) {
        QUARN_LOG(LOG_WARNING) << "Options not read from " << path << ": " << error.getMessage() << std::endl;
        // After a failed read the widgets are not refreshed and keep the states buildOptions gave
        // them.
        return;
    }
    showSettingsInForce();
}

void Menu::showSettingsInForce()
{
    // The widgets are set from the display settings, not from the text of the file, so they show
    // what those settings made of it.
    const quarn::graphics::DisplayMode& mode =
        kernel::Settings::instance().getDisplaySettings().getDisplayMode();
    const auto show = [](quarn::gui::CheckBox& box, bool checked) {
        // By now the boxes are bound to their handlers, so the order matters more than in
        // addCheckBox: the flag is set before the visual state, so that showing it does not fire
        // an event that writes the option back.
        box.setChecked(checked);
        box.setVisualState(checked ? quarn::gui::CheckBox::STATE_CHECKED
                                   : quarn::gui::CheckBox::STATE_UNCHECKED);
    };
    show(*m_fullscreenBox, mode.isFullscreen());
    show(*m_vsyncBox, mode.vsync != quarn::graphics::DisplayMode::VSYNC_OFF);
    // The text comes from the same helper as the list's entries, so a listed size matches
    // character for character.
    m_resolutionChoice->selectText(menuResolutionEntry(mode.width, mode.height), true);
    show(*m_mouseInvertedBox, kernel::Settings::registryMutable().getBoolValue("input.invertMouse"));
}

void Menu::deinit()
{
    SetupStage::deinit();
    GuiManager& manager = GuiManager::getInstance();
    // The hovered window gets its leave event while it still exists, and the manager then forgets
    // it, before the references below are dropped.
    if (Window* hovered = manager.getLastIntersectedWindow()) {
        hovered->fireLeaveWindow();
        manager.clearLastIntersectedWindow();
    }
    // The GUI manager outlives this menu, so its cursor, camera and scene are detached before the
    // menu lets go of its windows.
    manager.setCursor(nullptr);
    manager.setGuiCamera(nullptr);
    manager.setGuiScene(nullptr);
    manager.setActive(false);
    // The menu's free pointer ends here, and the mouse goes back to reporting relative movement.
    quarn::input::InputManager::getOrCreateInstance().setRelativeMouse(true);

    m_background = nullptr;
    m_mainMenu = nullptr;
    m_creditsMenu = nullptr;
    m_optionsMenu = nullptr;
    m_loadingMenu = nullptr;
    m_logoMenu = nullptr;
    m_introMenu = nullptr;
    m_fullscreenBox = nullptr;
    m_vsyncBox = nullptr;
    m_mouseInvertedBox = nullptr;
    m_resolutionChoice = nullptr;
    m_propertyFont = nullptr;
    m_menuFont = nullptr;
    m_captionFont = nullptr;
    m_introOutroSound = nullptr;
    m_startSound = nullptr;
    m_backSound = nullptr;
    m_optionsSound = nullptr;
    m_creditsSound = nullptr;
    m_quadRenderPass = nullptr;
    m_defaultRenderPass = nullptr;
    m_animationShader = nullptr;
    // From here on setOption, saveOptions and resolutionHandler do nothing, as each tests this
    // pointer first.
    m_options = nullptr;
}

void Menu::buildLogoAndIntro()
{
    const quarn::graphics::Display* display =
        menuHasDisplay() ? &quarn::graphics::Display::instance() : nullptr;
    const float width = display ? float(display->width()) : 0.0f;
    const float height = display ? float(display->height()) : 0.0f;
    // One unit larger than the display each way, with the origin at the top left of a centred
    // view: at 1920 by 1080 the window is 1921 by 1081 at (-960, 540). Both pictures are opaque,
    // so neither is blended.
    m_logoMenu = makeMenuWindow(WindowRectangle::NO_BORDER, "Logo", width + 1.0f, height + 1.0f);
    m_logoMenu->setTranslationXYZ(-width / 2.0f, height / 2.0f, menuDepth());
    dressMenuWindow(*m_logoMenu, "textures.fenwyr", false);
    m_introMenu = makeMenuWindow(WindowRectangle::NO_BORDER, "Intro", width + 1.0f, height + 1.0f);
    m_introMenu->setTranslationXYZ(-width / 2.0f, height / 2.0f, menuDepth());
    dressMenuWindow(*m_introMenu, "textures.introText", false);
    // Only the intro starts hidden; the logo is left showing.
    m_introMenu->hide(true, true);
}

// Changes the layer in memory only; the file is written by saveOptions.
void Menu::setOption(const std::string& key, bool value)
{
    if (m_options)
        m_options->setBoolValue(key, value);
}

// optionsBackHandler calls this on leaving the options, so any number of changes there costs one
// write.
void Menu::saveOptions()
{
    if (m_options)
        saveOptionsFile(*m_options);
}

void Menu::startHandler(const quarn::gui::CommandEvent&)
{
    playMenuSound(m_startSound.get());
    GuiManager::getInstance().setActive(false);
    if (Kernel* kernel = Kernel::instance())
        kernel->closeApp();
    // This is what tells Start from Quit: both close the app, but quitHandler leaves the start
    // flag alone.
    setStart(true);
}

void Menu::optionsHandler(const quarn::gui::CommandEvent&)
{
    playMenuSound(m_optionsSound.get());
    // The children are hidden one by one while the main menu window itself is not. The options
    // window is not shown here either; the flag raised below asks for the move.
    if (m_mainMenu)
        for (const quarn::objects::NodeRefPtr& child : m_mainMenu->getChildren())
            child->hide(true, true);
    m_animateToOptions = true;
}

void Menu::optionsBackHandler(const quarn::gui::CommandEvent&)
{
    playMenuSound(m_backSound.get());
    if (m_optionsMenu)
        m_optionsMenu->hide(true, true);
    // The flag asks for the way back to the main menu, and the choices are saved in the same step.
    m_animateFromOptionsToMenu = true;
    saveOptions();
}

void Menu::creditsHandler(const quarn::gui::CommandEvent&)
{
    playMenuSound(m_creditsSound.get());
    if (m_mainMenu)
        for (const quarn::objects::NodeRefPtr& child : m_mainMenu->getChildren())
            child->hide(true, true);
    m_animateToCredits = true;
}

void Menu::creditsBackHandler(const quarn::gui::CommandEvent&)
{
    playMenuSound(m_backSound.get());
    // Unlike optionsBackHandler this does not hide its window, and there is nothing to save.
    m_animateFromCreditsToMenu = true;
}

void Menu::quitHandler(const quarn::gui::CommandEvent&)
{
    if (Kernel* kernel = Kernel::instance())
        kernel->closeApp();
}

void Menu::fullscreenHandler(const quarn::gui::CommandEvent& event)
{
    setOption("display.fullscreen", menuBoxChecked(event));
}

// "1280 x 720": the width before the first blank, the height after the last.
void Menu::resolutionHandler(const quarn::gui::CommandEvent&)
{
    if (!m_resolutionChoice || !m_options)
        return;
    const std::vector<std::u16string>& entries = m_resolutionChoice->getEntries();
    const std::int32_t selection = m_resolutionChoice->getSelection();
    // A negative selection means nothing is chosen. That case, an index past the end and an empty
    // entry all leave the stored size untouched.
    if (selection < 0 || std::size_t(selection) >= entries.size() || entries[std::size_t(selection)].empty())
        return;
    const std::string text = narrowMenuEntry(entries[std::size_t(selection)]);
    // In "1280 x 720" the first blank is at 4, giving "1280", and the last at 6, so the height
    // starts at 7 and gives "720". Text without a blank would be stored whole as both values, so
    // entries need the form menuResolutionEntry writes.
    m_options->setValue("display.width", text.substr(0, text.find(' ')));
    m_options->setValue("display.height", text.substr(text.rfind(' ') + 1));
}

void Menu::shadowsHandler(const quarn::gui::CommandEvent& event)
{
    setOption("renderer.shadows", menuBoxChecked(event));
}
void Menu::soundHandler(const quarn::gui::CommandEvent& event)
{
    setOption("audio.enabled", menuBoxChecked(event));
}
void Menu::musicHandler(const quarn::gui::CommandEvent& event)
{
    setOption("audio.music", menuBoxChecked(event));
}
void Menu::vSyncHandler(const quarn::gui::CommandEvent& event)
{
    // Stored as a plain true or false, while the box shows every mode other than VSYNC_OFF as
    // checked.
    setOption("display.vsync", menuBoxChecked(event));
}
void Menu::mouseInvertedHandler(const quarn::gui::CommandEvent& event)
{
    setOption("input.invertMouse", menuBoxChecked(event));
}

} // namespace quarn::pebblewick
