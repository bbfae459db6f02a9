/*
 * Builds the options screen and carries what the player does there into the settings. Changes take
 * two ways: vsync, volumes, quality and brightness are written as soon as their widget reports
 * them, while resolution and fullscreen only enable the apply button and wait for
 * applyDisplaySettings. updateFromSettings goes the other way and fills the widgets. m_openDialog
 * tells navigate whether the confirmation dialog or the screen's own focus list gets the direction
 * keys. The options file is written on apply and on back.
 */
#include "apps/pebblewick/menu/options.h"

#include <cmath>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/basemenu.h"
#include "apps/pebblewick/menu/optionsfile.h"
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/settings/audiosettings.h"
#include "apps/pebblewick/settings/displaysettings.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/dragablewindow.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick {

namespace {

using quarn::gui::GuiManager;
using quarn::gui::Window;
using quarn::gui::WindowRectangle;

quarn::graphics::Texture* optionsTexture(const std::string& key)
{
    return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
}

// The method goes in as text: a name bound in the constructor has to match a method of Options,
// and the compiler does not check that.
quarn::logic::Action* callOnOptions(Options* options, const std::string& method)
{
    return GuiManager::createCallAction(quarn::reflect::Value(options), method);
}

// Sets the value and the look together; with only one of them set, the box could show the opposite
// of what isChecked() returns.
void showOptionsBox(quarn::gui::CheckBox& box, bool checked)
{
    box.setChecked(checked);
    box.setVisualState(checked ? quarn::gui::CheckBox::STATE_CHECKED : quarn::gui::CheckBox::STATE_UNCHECKED);
}

// The layer can be null, so callers test it before they write.
settings::SettingsContainer* optionsLayer()
{
    return kernel::Settings::instance().getOptionsLayer();
}

} // namespace

void setStickerButtonEnabled(quarn::gui::Button* button, bool enabled)
{
    if (!button)
        return;
    const std::uint32_t flags = button->getDisabledFlags();
    // Only the button's own bit changes; other reasons for being disabled stay in the flags, so
    // enabling here does not override them.
    button->setDisabledFlags(enabled ? flags & ~Window::DISABLED_SELF : flags | Window::DISABLED_SELF);
    button->updateEnabledState();
    const std::string& name = button->getName();
    auto* sticker = dynamic_cast<Window*>(button->findChild("sticker"));
    if (enabled) {
        // The texture keys are built from the button's name. For a button named "apply" the
        // enabled look is "applyinactive" with the sticker "stickerapply", the disabled look
        // "applydisabled" with "stickerapplydisabled". Renaming a button therefore needs textures
        // under the new keys.
        button->setUnpressedTexture(optionsTexture("textures.menu.common." + name + "inactive"));
        if (sticker)
            sticker->setTexture(optionsTexture("textures.menu.common.sticker" + name));
    } else {
        button->setUnpressedTexture(optionsTexture("textures.menu.common." + name + "disabled"));
        if (sticker)
            sticker->setTexture(optionsTexture("textures.menu.common.sticker" + name + "disabled"));
    }
}

// Truncates and does not clamp: 0.5 gives 50, 1.0 gives 100, and a volume above 1 gives more than
// 100.
std::int32_t Options::volumeToSlider(float volume)
{
    // In double: a stored 0.7 is a little less than 0.7 and shows 69.
    return static_cast<std::int32_t>(static_cast<double>(volume) * 100.0);
}

// Maps -0.2..0.2 onto 0..maximum, clamping first so that an outlying setting lands on an end of
// the slider. With maximum 10, brightness 0 gives 0.2 / 0.4 * 10 = 5. Rounding matters on the way
// back from a stored step: 0.08 as a float comes out just under 7, which truncation would turn
// into 6.
std::int32_t Options::brightnessToSlider(float brightness, std::int32_t maximum)
{
    double b = brightness;
    if (b < -0.2)
        b = -0.2;
    if (b > 0.2)
        b = 0.2;
    // The default rounding mode breaks ties toward even.
    return static_cast<std::int32_t>(std::nearbyint((b + 0.2) / 0.4 * double(maximum)));
}

// The inverse of brightnessToSlider. With maximum 10, 0 gives -0.2, 5 gives 0 and 7 gives 0.7 *
// 0.4 - 0.2 = 0.08, so one step is 0.04.
float Options::sliderToBrightness(std::int32_t value, std::int32_t maximum)
{
    // Avoids the division by zero; a slider without a range counts as standing at its lower end.
    if (maximum == 0)
        return -0.2f;
    return float(value) / float(maximum) * 0.4f + (-0.2f);
}

Options::Options(BaseMenu* menu) : m_menu(menu)
{
    // Positions and sizes below are written in layout units and multiplied by s, so a new widget
    // has to be scaled the same way.
    const float s = BaseMenu::unit();
    const float z = GuiManager::childZOffset();

    m_window = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Options", "Options", 2048.0f * s,
                                              2048.0f * s);
    m_window->setTranslationXYZ(0.0f, -200.0f * s, 10.0f);
    m_window->setTexture(optionsTexture("textures.menu.options.map"));

    quarn::gui::WindowRefPtr title(Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "Title",
                                                                  "Title", 1024.0f * s, 256.0f * s));
    title->setTranslationXYZ(100.0f * s, 0.0f, 1.0f);
    title->setTexture(optionsTexture("textures.menu.options.title"));
    m_window->addChild(title.get());

    m_backButton = createStickerButton(menu, "back", m_window.get(), 743.4f, -1087.5f);
    m_backButton->bind(quarn::gui::commandevents::EVT_BUTTON, callOnOptions(this, "back"));
    // The order of the addElement calls, including those inside addCheckBox, is the keyboard
    // order: back, fullscreen, vSync, apply. The sliders and the resolution choice are not in the
    // list.
    addElement(m_backButton.get());

    m_resolutionClip = Window::createWindowWidthStyle(WindowRectangle::NO_BORDER, "ResolutionClip",
                                                      "ResolutionClip", 512.0f * s, 64.0f * s);
    m_resolutionClip->setTranslationXYZ(637.0f * s, -516.1f * s, z);
    m_resolutionClip->setTexture(optionsTexture("textures.menu.common.combopaperclip"));
    m_window->addChild(m_resolutionClip.get());

    m_resolutionChoice = createChoice("Resolution", "Resolution", 320.0f * s, 64.0f * s, false);
    // The clip and the choice overlap, so they get different depths: one child step for the clip,
    // two for the choice.
    m_resolutionChoice->setTranslationXYZ(640.0f * s, -532.0f * s, 2.0f * z);
    // Filled before the handler is bound, while the apply button that resolutionHandler switches
    // on does not exist yet.
    fillResolutions();
    m_resolutionChoice->bind(quarn::gui::commandevents::EVT_CHOICE, callOnOptions(this, "resolutionHandler"));
    m_resolutionChoice->removeDecoration();
    m_window->addChild(m_resolutionChoice.get());
    // Missing pictures cost the choice its looks, not the whole menu: the
    // choice keeps the toolkit's own list then.
    try {
        m_resolutionChoice->setTexture(quarn::graphics::Texture::loadFromFileWithFlags("empty.png", 0).get());
        PebblewickChoiceSelectionRefPtr list(new PebblewickChoiceSelection(m_resolutionChoice.get()));
        list->setTranslationXYZ(-10.0f * s, -37.0f * s, 5.0f * z);
        m_resolutionChoice->setSelectionWindow(list.get());
        list->setTexture(optionsTexture("textures.menu.common.comboselection"));
    } catch (const quarn::core::Exception& error) {
        QUARN_LOG(LOG_WARNING) << "Resolution list without its pictures: " << error.getMessage() << std::endl;
    }

    m_fullscreenCheckBox = addCheckBox("Fullscreen", -585.0f, "fullscreen");
    m_musicSlider = addSlider("Music", 520.2f, -272.4f, 0, 100, "volumeMusic");
    // A starting value only; updateFromSettings puts the stored volume in its place.
    m_musicSlider->setValue(100, true);
    m_musicSlider->layout();
    // The slider reports value changes, its thumb the start and end of a drag. Binding the latter
    // separately lets a sample start when the thumb is grabbed and stop when it is let go. A
    // slider without a thumb merely goes without the sample.
    if (Window* thumb = m_musicSlider->getThumb()) {
        thumb->bind(quarn::gui::commandevents::EVT_STARTDRAG, callOnOptions(this, "startVolumeMusic"));
        thumb->bind(quarn::gui::commandevents::EVT_STOPDRAG, callOnOptions(this, "stopVolumeMusic"));
    }
    m_soundSlider = addSlider("Sound", 520.2f, -364.5f, 0, 100, "volumeSound");
    m_soundSlider->setValue(100, true);
    m_soundSlider->layout();
    if (Window* thumb = m_soundSlider->getThumb()) {
        thumb->bind(quarn::gui::commandevents::EVT_STARTDRAG, callOnOptions(this, "startVolumeSound"));
        thumb->bind(quarn::gui::commandevents::EVT_STOPDRAG, callOnOptions(this, "stopVolumeSound"));
    }
    m_vsyncCheckBox = addCheckBox("vSync", -680.0f, "vsync");
    // The range 1 to 3 is handed to setQuality unconverted, so changing it here changes the
    // quality levels that are asked for.
    m_qualitySlider = addSlider("Quality", 661.5f, -783.6f, 1, 3, "quality");
    m_brightnessSlider = addSlider("Brightness", 661.5f, -871.7f, 0, 10, "brightness");

    m_applyButton = createStickerButton(menu, "apply", m_window.get(), 935.0f, -475.0f);
    m_applyButton->bind(quarn::gui::commandevents::EVT_BUTTON, callOnOptions(this, "applyButton"));
    // Nothing is pending on a new screen. The button is in the focus list all the same; navigate
    // steps over it while it is disabled.
    setStickerButtonEnabled(m_applyButton.get(), false);
    addElement(m_applyButton.get());

    // The dialog gets this object as the target of its answers, which arrive in selectApplyYes and
    // selectApplyNo.
    m_applyDialog = new YesNoDialog(m_window.get(), quarn::reflect::Value(this), menu,
                                    "textures.menu.dialogs.reloadyesno",
                                    quarn::math::Vector(512.0f, -450.0f, 20.0f * z, 1.0f), "Apply");
    m_applyDialogWindow = m_applyDialog->getWindow();
}

Options::~Options()
{
    // m_openDialog only refers to the dialog held in m_applyDialog, so it is cleared first. The
    // focus list holds plain pointers and is emptied while the members that hold the widgets still
    // exist.
    m_openDialog = nullptr;
    m_applyDialog = nullptr;
    clearElements();
}

// One entry per size: the modes of one size at several rates or formats
// share it.
void Options::fillResolutions()
{
    // Without a display there is nothing to list, and the choice stays empty; chosenSize copes
    // with that.
    if (!quarn::graphics::Display::displayCreated())
        return;
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes;
    for (const quarn::graphics::DisplayMode& mode : display.getDisplayModes())
        sizes.emplace_back(mode.width, mode.height);
    // A window the screen does not list as a mode still has its size.
    if (quarn::graphics::Display::isDisplayOpen())
        sizes.emplace_back(display.width(), display.height());
    // Duplicates are found by comparing text, so 1920 x 1080 at 60 Hz and at 144 Hz make one
    // entry. The entries are fetched anew in each pass because addChoice changes them.
    for (const auto& [width, height] : sizes) {
        const std::u16string entry = formatResolution(width, height);
        const std::vector<std::u16string>& entries = m_resolutionChoice->getEntries();
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            m_resolutionChoice->addChoice(entry);
    }
}

// Takes x and y in layout units and scales them itself, so callers must not multiply by the unit.
// The slider joins the window but not the focus list.
quarn::gui::SliderRefPtr Options::addSlider(const std::string& name, float x, float y, std::int32_t minimum,
                                            std::int32_t maximum, const std::string& handler)
{
    const float s = BaseMenu::unit();
    quarn::gui::SliderRefPtr slider = createSlider(name, name, 512.0f * s, 64.0f * s);
    slider->setTranslationXYZ(x * s, y * s, GuiManager::childZOffset());
    slider->setTexture(optionsTexture("textures.menu.common.sliderline"));
    slider->setThumbTexture(optionsTexture("textures.menu.common.slider"));
    slider->hideBar();
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->hideLabels();
    slider->setThumbWidth(30.0f * s);
    slider->bind(quarn::gui::commandevents::EVT_SLIDER, callOnOptions(this, handler));
    m_window->addChild(slider.get());
    return slider;
}

// Takes y unscaled, like addSlider, while x is the same for each box. Unlike a slider, the box
// also joins the focus list, so the moment of the call decides its place in the keyboard order.
quarn::gui::CheckBoxRefPtr Options::addCheckBox(const std::string& name, float y, const std::string& handler)
{
    const float s = BaseMenu::unit();
    quarn::gui::CheckBoxRefPtr box = createCheckBox(name, "", 64.0f * s, 64.0f * s);
    box->boxWidth = 64.0f * s;
    box->boxHeight = 64.0f * s;
    box->setTranslationXYZ(637.0f * s, y * s, GuiManager::childZOffset());
    box->setCheckedTexture(optionsTexture("textures.menu.common.boxyes"));
    box->setUncheckedTexture(optionsTexture("textures.menu.common.boxno"));
    box->removeDecoration();
    box->bind(quarn::gui::commandevents::EVT_CHECKBOX, callOnOptions(this, handler));
    m_window->addChild(box.get());
    addElement(box.get());
    return box;
}

void Options::updateFromSettings(kernel::Settings& settings)
{
    const quarn::graphics::DisplayMode& mode = settings.getDisplaySettings().getDisplayMode();
    // The box shows the size the window has: the one asked for may not be
    // the one the window got.
    std::uint32_t width = mode.width;
    // If the settings ask for 1920 x 1080 but the open window is 1280 x 720, the choice shows 1280
    // x 720. Without an open display the settings' own size is shown.
    std::uint32_t height = mode.height;
    if (quarn::graphics::Display::isDisplayOpen()) {
        width = quarn::graphics::Display::instance().width();
        height = quarn::graphics::Display::instance().height();
    }
    m_resolutionChoice->selectText(formatResolution(width, height), true);
    showOptionsBox(*m_fullscreenCheckBox, mode.isFullscreen());
    showOptionsBox(*m_vsyncCheckBox, mode.isVSync());

    settings::RenderSettings& render = settings.getRenderSettings();
    m_qualitySlider->setValue(render.getQuality(), true);
    m_qualitySlider->layout();
    m_brightnessSlider->setValue(brightnessToSlider(render.getBrightness(), m_brightnessSlider->getMaximum()),
                                 true);
    m_brightnessSlider->layout();

    settings::AudioSettings& audio = settings.getAudioSettings();
    m_musicSlider->setValue(volumeToSlider(audio.getMusicVolume()), true);
    m_musicSlider->layout();
    m_soundSlider->setValue(volumeToSlider(audio.getSoundVolume()), true);
    m_soundSlider->layout();
    // Comes last: the widgets now show what is in force, so there is nothing to apply, even if
    // filling them had enabled the button.
    setStickerButtonEnabled(m_applyButton.get(), false);
}

// A valid selection wins, then the display's present size. With neither, both results stay 0.
void Options::chosenSize(std::uint32_t& width, std::uint32_t& height) const
{
    width = height = 0;
    const std::vector<std::u16string>& entries = m_resolutionChoice->getEntries();
    const std::int32_t selection = m_resolutionChoice->getSelection();
    if (selection >= 0 && std::size_t(selection) < entries.size()) {
        parseResolution(entries[std::size_t(selection)], width, height);
        return;
    }
    if (quarn::graphics::Display::displayCreated()) {
        width = quarn::graphics::Display::instance().width();
        height = quarn::graphics::Display::instance().height();
    }
}

void Options::applyButton(const quarn::gui::CommandEvent&)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    chosenSize(width, height);
    bool same = false;
    if (quarn::graphics::Display::displayCreated()) {
        const quarn::graphics::Display& display = quarn::graphics::Display::instance();
        // Compares with the window as it is, not with the settings. If size and fullscreen both
        // match, the display need not be changed, so the player is not asked. Without a display
        // the answer stays false and the dialog opens.
        same = width == display.width() && height == display.height() &&
               m_fullscreenCheckBox->isChecked() == display.getCurrentMode().isFullscreen();
    }
    if (same) {
        applyDisplaySettings();
        return;
    }
    // From here on navigate passes directions to the dialog, until one of its answers clears the
    // pointer again.
    m_openDialog = m_applyDialog;
    // Shown before the pointer moves onto it: the GUI hovers only what it
    // can see.
    m_applyDialogWindow->show();
    // A player using the mouse keeps the pointer where it is; focusCurrent would pull it away.
    if (m_menu && !m_menu->isPointerMode())
        m_applyDialog->focusCurrent();
}

void Options::selectApplyYes(const quarn::gui::CommandEvent&)
{
    // Cleared before the mode changes, because a successful change closes the menu and the screen
    // must not be left routing keys to a dialog.
    m_openDialog = nullptr;
    applyDisplaySettings();
}

// Only the dialog goes away. The chosen size and the fullscreen box keep their values and the
// apply button stays enabled, so the player can adjust them or press it again.
void Options::selectApplyNo(const quarn::gui::CommandEvent&)
{
    m_applyDialogWindow->close();
    m_openDialog = nullptr;
    if (m_menu && !m_menu->isPointerMode())
        focusCurrent();
}

void Options::showDisplayMode(std::uint32_t width, std::uint32_t height, bool fullscreen)
{
    m_resolutionChoice->selectText(formatResolution(width, height), true);
    showOptionsBox(*m_fullscreenCheckBox, fullscreen);
}

// The command line chose the mode of this start only: the player's choice
// replaces it for the rest of the run, as it does for later starts, or the
// reopened display would keep the command line's.
void Options::overrideCommandLineMode()
{
    settings::SettingsContainer* options = optionsLayer();
    settings::SettingsContainer* commandLine = kernel::Settings::instance().getCommandLineLayer();
    if (!options || !commandLine)
        return;
    // Copies from the options layer, so that layer has to be written first. Only keys the command
    // line did set are replaced: after a start with just a width given, height and fullscreen are
    // left out of its layer.
    for (const char* key : {"display.width", "display.height", "display.fullscreen"})
        if (commandLine->hasValue(key))
            commandLine->setValue(key, options->getValue(key));
}

// Writes the chosen mode to the options layer, the command line layer and the file, then asks the
// display for it. If the display refuses, the same three places get the old mode back and the
// widgets follow. The settings have to come first because the requested mode is read from them.
void Options::applyDisplaySettings()
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    chosenSize(width, height);
    const bool fullscreen = m_fullscreenCheckBox->isChecked();
    settings::SettingsContainer* options = optionsLayer();
    if (options) {
        options->setIntValue("display.width", int(width));
        options->setIntValue("display.height", int(height));
        options->setBoolValue("display.fullscreen", fullscreen);
    }
    overrideCommandLineMode();
    QUARN_LOG(LOG_INFO) << "width: " << width << " height: " << height
                        << " fullscreen: " << (fullscreen ? 1 : 0) << std::endl;
    saveOptionsFile();

    if (quarn::graphics::Display::displayCreated()) {
        quarn::graphics::Display& display = quarn::graphics::Display::instance();
        // Taken by value, like the old width and height, because changeMode may replace the
        // display's mode and the refusal branch needs the earlier one.
        const quarn::graphics::DisplayMode current = display.getCurrentMode();
        const std::uint32_t oldWidth = display.width();
        const std::uint32_t oldHeight = display.height();
        if (width != oldWidth || height != oldHeight || fullscreen != current.isFullscreen()) {
            settings::DisplaySettings& displaySettings = kernel::Settings::instance().getDisplaySettings();
            quarn::graphics::DisplayMode requested = displaySettings.getDisplayMode();
            const std::vector<quarn::graphics::DisplayMode>& modes = display.getDisplayModes();
            // A device that lists no modes gets what was asked for.
            if (!displaySettings.isModeAvailable(display) && requested.isFullscreen() && !modes.empty()) {
                // Falls back to the first listed mode when a fullscreen mode is not available; a
                // windowed request is passed on at any size. The fullscreen flag is set again
                // because the listed mode need not carry it.
                requested = modes.front();
                requested.fullscreen = true;
            }
            bool changed = false;
            try {
                // A thrown exception leaves changed false, so it ends in the same branch as a
                // plain refusal.
                changed = display.changeMode(requested);
            } catch (const quarn::core::Exception& error) {
                QUARN_LOG(LOG_WARNING) << "Display mode not changed: " << error.getMessage() << std::endl;
            }
            if (!changed) {
                // The options must not keep a mode the display refused: the
                // next start would try it again.
                QUARN_LOG(LOG_WARNING) << "The display refused " << requested.toString() << "; keeping "
                                       << oldWidth << " x " << oldHeight << std::endl;
                if (options) {
                    options->setIntValue("display.width", int(oldWidth));
                    options->setIntValue("display.height", int(oldHeight));
                    options->setBoolValue("display.fullscreen", current.isFullscreen());
                }
                // Has to run again after the options were put back, or the command line layer
                // would keep the refused mode.
                overrideCommandLineMode();
                saveOptionsFile();
                showDisplayMode(oldWidth, oldHeight, current.isFullscreen());
            } else {
                if (m_menu)
                    m_menu->close();
                StageManager* manager = StageManager::instance();
                // With a level running, the menu stage is taken down first, then the level is
                // deactivated and activated again under the new mode. Without a manager or an
                // active level only the menu closes.
                if (Stage* level = manager ? manager->findActiveLevel() : nullptr) {
                    if (m_menu)
                        manager->deactivateStage(m_menu);
                    manager->deactivateStage(level);
                    manager->activateStage(level);
                }
            }
        }
    }
    // Holds for each outcome: the mode was taken, put back or already in force, so nothing is
    // pending.
    setStickerButtonEnabled(m_applyButton.get(), false);
}

// The event's value is not used here; applyDisplaySettings reads the box itself when the player
// confirms.
void Options::fullscreen(const quarn::gui::CommandEvent&)
{
    setStickerButtonEnabled(m_applyButton.get(), true);
}

void Options::resolutionHandler(const quarn::gui::CommandEvent&)
{
    setStickerButtonEnabled(m_applyButton.get(), true);
}

// Goes to the options layer at once without enabling the apply button, and reaches the file with
// the next save, on apply or on back.
void Options::vsync(const quarn::gui::CommandEvent& event)
{
    if (settings::SettingsContainer* options = optionsLayer())
        options->setBoolValue("display.vsync", event.getInteger() != 0);
}

// Turns 0..100 into 0..1, so 50 becomes 0.5; volumeToSlider goes the other way.
void Options::volumeMusic(const quarn::gui::CommandEvent& event)
{
    kernel::Settings::instance().getAudioSettings().setMusicVolume(float(event.getInteger()) * 0.01f);
}

void Options::volumeSound(const quarn::gui::CommandEvent& event)
{
    kernel::Settings::instance().getAudioSettings().setSoundVolume(float(event.getInteger()) * 0.01f);
}

void Options::quality(const quarn::gui::CommandEvent& event)
{
    if (settings::SettingsContainer* options = optionsLayer())
        kernel::Settings::instance().getRenderSettings().setQuality(event.getInteger(), *options);
}

// Uses the slider's own maximum, as updateFromSettings does, so both directions stay matched if
// the range changes.
void Options::brightness(const quarn::gui::CommandEvent& event)
{
    if (settings::SettingsContainer* options = optionsLayer())
        options->setFloatValue("renderer.brightness",
                               sliderToBrightness(event.getInteger(), m_brightnessSlider->getMaximum()));
}

// Start and stop both fetch the controller by slot and key, so a pair of calls has to name the
// same two. Without a menu, a sound system or a controller it does nothing, and the volume can
// still be set.
void Options::playSample(int slot, const char* key, bool start)
{
    soundsystem::SoundSystem* sounds = m_menu ? m_menu->getSoundSystem() : nullptr;
    if (!sounds)
        return;
    soundsystem::SoundController* controller =
        sounds->recreateController(static_cast<soundsystem::SoundSystem::Slot>(slot), key);
    if (!controller)
        return;
    if (start) {
        controller->setLoop(-1);
        controller->play(0.0f);
    } else {
        controller->stop();
    }
}

// Uses the music slot, while startVolumeSound uses the effects slot, so each slider plays a sample
// of the kind it controls.
void Options::startVolumeMusic(const quarn::gui::CommandEvent&)
{
    playSample(soundsystem::SoundSystem::SLOT_MUSIC, "music.retrobluesintroloop", true);
}

void Options::stopVolumeMusic(const quarn::gui::CommandEvent&)
{
    playSample(soundsystem::SoundSystem::SLOT_MUSIC, "music.retrobluesintroloop", false);
}

void Options::startVolumeSound(const quarn::gui::CommandEvent&)
{
    playSample(soundsystem::SoundSystem::SLOT_SFX, "sounds.pellix.laser", true);
}

void Options::stopVolumeSound(const quarn::gui::CommandEvent&)
{
    playSample(soundsystem::SoundSystem::SLOT_SFX, "sounds.pellix.laser", false);
}

void Options::back(const quarn::gui::CommandEvent&)
{
    // Saved before leaving, because the sliders and the vSync box have no apply step that would
    // write the file.
    saveOptionsFile();
    if (m_menu)
        m_menu->back();
}

// Differs from stepFocus by skipping disabled elements. With back, fullscreen, vSync and a
// disabled apply at 0 to 3, down from 2 reaches 3, finds it disabled and goes on to 0; up from 0
// wraps to 3 and goes on to 2.
void Options::navigate(int direction)
{
    if (m_openDialog) {
        m_openDialog->navigate(direction);
        return;
    }
    const int n = int(m_elements.size());
    if (n == 0)
        return;
    const int step = (direction == UP || direction == LEFT) ? -1 : 1;
    // Brings any index into 0..n-1, which the element access below relies on; an index left
    // outside the list is caught here too.
    const auto wrap = [n](int index) { return index >= n ? 0 : (index < 0 ? n - 1 : index); };
    if (direction == UP || direction == LEFT || direction == DOWN || direction == RIGHT)
        m_current = wrap(m_current + step);
    else
        m_current = wrap(m_current);
    // At most one lap: with every element disabled the index stays put.
    for (int tries = 0; tries < n && m_elements[std::size_t(m_current)]->getDisabledFlags() != 0; ++tries)
        m_current = wrap(m_current + step);
    focusCurrent();
}

} // namespace quarn::pebblewick
