#pragma once

#include <cstdint>

#include "apps/pebblewick/menu/navigable.h"
#include "apps/pebblewick/menu/yesnodialog.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/slider.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

class BaseMenu;

namespace kernel {
class Settings;
}

// The menu screen for the display mode, vertical sync, the music and sound
// volumes, the render quality and the brightness. Volumes, quality,
// brightness and vsync go into the "options" layer at each change, where
// the settings handlers take them up at once; resolution and full screen
// wait for the apply button, which asks first when the mode would change.
class Options : public quarn::core::RefCounted, public Navigable
{
public:
    explicit Options(BaseMenu* menu);
    ~Options() override;

    // ---- reflected handlers ----
    void applyButton(const quarn::gui::CommandEvent& event);
    void back(const quarn::gui::CommandEvent& event);
    void brightness(const quarn::gui::CommandEvent& event);
    // Also the resolution choice's handler.
    void fullscreen(const quarn::gui::CommandEvent& event);
    void quality(const quarn::gui::CommandEvent& event);
    void resolutionHandler(const quarn::gui::CommandEvent& event);
    void selectApplyYes(const quarn::gui::CommandEvent& event);
    void selectApplyNo(const quarn::gui::CommandEvent& event);
    void volumeMusic(const quarn::gui::CommandEvent& event);
    void startVolumeMusic(const quarn::gui::CommandEvent& event);
    void stopVolumeMusic(const quarn::gui::CommandEvent& event);
    void startVolumeSound(const quarn::gui::CommandEvent& event);
    void stopVolumeSound(const quarn::gui::CommandEvent& event);
    void volumeSound(const quarn::gui::CommandEvent& event);
    void vsync(const quarn::gui::CommandEvent& event);

    // Fills the widgets from the settings without firing any of them.
    void updateFromSettings(kernel::Settings& settings);
    // Skips disabled elements; the open dialog takes the direction first.
    void navigate(int direction) override;

    // Writes the chosen mode and, when it differs from the display's,
    // reopens the display, closes the menu and restarts the active level.
    // A mode the display refuses is taken back out of the options.
    void applyDisplaySettings();

    // ---- the mappings between settings and sliders ----
    // A volume of 0 to 1 as 0 to 100, truncated.
    static std::int32_t volumeToSlider(float volume);
    // -0.2 to 0.2 onto 0 to the maximum, rounded to the nearest (ties even).
    static std::int32_t brightnessToSlider(float brightness, std::int32_t maximum);
    static float sliderToBrightness(std::int32_t value, std::int32_t maximum);

    quarn::gui::Window* getWindow() const { return m_window.get(); }
    quarn::gui::Choice* getResolutionChoice() const { return m_resolutionChoice.get(); }
    quarn::gui::Window* getResolutionClip() const { return m_resolutionClip.get(); }
    quarn::gui::Button* getApplyButton() const { return m_applyButton.get(); }
    quarn::gui::Button* getBackButton() const { return m_backButton.get(); }
    quarn::gui::CheckBox* getFullscreenCheckBox() const { return m_fullscreenCheckBox.get(); }
    quarn::gui::CheckBox* getVSyncCheckBox() const { return m_vsyncCheckBox.get(); }
    quarn::gui::Slider* getQualitySlider() const { return m_qualitySlider.get(); }
    quarn::gui::Slider* getBrightnessSlider() const { return m_brightnessSlider.get(); }
    quarn::gui::Slider* getMusicSlider() const { return m_musicSlider.get(); }
    quarn::gui::Slider* getSoundSlider() const { return m_soundSlider.get(); }
    YesNoDialog* getApplyDialog() const { return m_applyDialog.get(); }
    YesNoDialog* getOpenDialog() const { return m_openDialog.get(); }
    quarn::gui::Window* getApplyDialogWindow() const { return m_applyDialogWindow.get(); }

private:
    quarn::gui::SliderRefPtr addSlider(const std::string& name, float x, float y, std::int32_t minimum,
                                       std::int32_t maximum, const std::string& handler);
    quarn::gui::CheckBoxRefPtr addCheckBox(const std::string& name, float y, const std::string& handler);
    void fillResolutions();
    // The chosen entry's size; the display's own when the list is empty.
    void chosenSize(std::uint32_t& width, std::uint32_t& height) const;
    void showDisplayMode(std::uint32_t width, std::uint32_t height, bool fullscreen);
    void overrideCommandLineMode();
    void playSample(int slot, const char* key, bool start);

    BaseMenu* m_menu;
    quarn::gui::WindowRefPtr m_resolutionClip;
    quarn::gui::ChoiceRefPtr m_resolutionChoice;
    quarn::gui::ButtonRefPtr m_applyButton;
    quarn::gui::ButtonRefPtr m_backButton;
    quarn::gui::WindowRefPtr m_window;
    quarn::gui::WindowRefPtr m_applyDialogWindow;
    quarn::gui::CheckBoxRefPtr m_fullscreenCheckBox;
    quarn::gui::CheckBoxRefPtr m_vsyncCheckBox;
    quarn::gui::SliderRefPtr m_qualitySlider;
    quarn::gui::SliderRefPtr m_brightnessSlider;
    quarn::gui::SliderRefPtr m_musicSlider;
    quarn::gui::SliderRefPtr m_soundSlider;
    YesNoDialogRefPtr m_applyDialog;
    YesNoDialogRefPtr m_openDialog;
};

using OptionsRefPtr = quarn::core::RefPtr<Options>;

// A sticker button made active (its own pictures) or inactive (its
// "disabled" pictures, no pointer events).
void setStickerButtonEnabled(quarn::gui::Button* button, bool enabled);

} // namespace quarn::pebblewick
