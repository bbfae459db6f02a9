/*
 * Tests the options screen by calling its event handlers directly and then looking at four places:
 * the widgets, the stored options, the fake display's list of openings and the written options
 * file. The screen reads the settings once, when screen() builds it, so a test changes settings,
 * modes or pictures before that call. Volume, brightness, quality and vsync go into the options at
 * once, while a resolution or full-screen choice waits for the apply button and, if the mode
 * differs from the one in force, for a Yes in the dialog. The file is written on applying or on
 * leaving the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/soundcontroller.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/menu/pebblewickchoiceselection.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "apps/pebblewick/settings/rendersettings.h"
#include "tests/apps/pebblewick/menu/menuscreenfixture.h"
#include "tests/support/silentsounds.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace optionsscreen {

class OptionsTest : public MenuScreenFixture
{
protected:
    // Builds a new screen and fills it from the current settings. A second call replaces the one
    // held in options_, so a reference from an earlier call must not be used afterwards.
    Options& screen()
    {
        options_ = new Options(menu.get());
        options_->updateFromSettings(kernel::Settings::instance());
        return *options_;
    }
    // Selects the entry by its text and then calls the handler by hand, as the tests do for the
    // other widgets. Needs screen() first, and the entry must be spelled as formatResolution()
    // gives it.
    void choose(const std::u16string& entry)
    {
        options_->getResolutionChoice()->selectText(entry, true);
        options_->resolutionHandler(eventFrom(options_->getResolutionChoice()));
    }
    bool applyActive() const { return options_->getApplyButton()->isEnabled(); }
    bool dialogShown() const { return !options_->getApplyDialogWindow()->isHidden(); }

    // Null until screen() has run; choose(), applyActive() and dialogShown() use it without a
    // check. The last test takes its screen from the menu instead, so these helpers can't be used
    // there.
    OptionsRefPtr options_;
};

TEST_F(OptionsTest, OneEntryPerModeSizeAndTheApplyButtonStartsInactive)
{
    Options& o = screen();
    // Entries run from the largest size to the smallest, so 1920 x 1080 is 0, 1536 x 768 is 1 and
    // 1280 x 720 is 2. Later tests rely on these indexes.
    EXPECT_EQ(o.getResolutionChoice()->getEntries(),
              (std::vector<std::u16string>{formatResolution(1920, 1080), formatResolution(1536, 768),
                                           formatResolution(1280, 720)}));
    EXPECT_NE(dynamic_cast<PebblewickChoiceSelection*>(o.getResolutionChoice()->getSelectionWindow()),
              nullptr);
    // This order gives the numbers used for navigation: 0 back, 1 full screen, 2 vsync, 3 apply.
    EXPECT_EQ(o.getElements(), (std::vector<quarn::gui::Window*>{o.getBackButton(), o.getFullscreenCheckBox(),
                                                                 o.getVSyncCheckBox(), o.getApplyButton()}));
    EXPECT_FALSE(applyActive());
    EXPECT_TRUE(o.getApplyDialogWindow()->isHidden());
    EXPECT_EQ(o.getResolutionChoice()->getSelection(), 1) << "the size in force";
}

// Stored value, the slider it shows, for both volumes and the brightness.
TEST_F(OptionsTest, TheSlidersShowTheSettingsWithoutWritingThemBack)
{
    struct Case
    {
        const char* key;
        const char* stored;
        std::int32_t shown;
    };
    // Volumes are cut, not rounded: 0.7 shows as 69. The brightness rows fit a step of 0.04 around
    // a middle of 5: 0.1 gives 2.5 + 5 = 7.5, shown as 8, while 0.3 would give 12.5 and is held at
    // 10, and -1 is held at 0.
    const std::vector<Case> cases = {
        {"audio.volumeMusic", "0.5", 50}, {"audio.volumeMusic", "0.7", 69},
        {"audio.volumeSound", "0.7", 69}, {"renderer.brightness", "0.1", 8},
        {"renderer.brightness", "0", 5},  {"renderer.brightness", "0.3", 10},
        {"renderer.brightness", "-1", 0},
    };
    for (const Case& c : cases) {
        options().setValue(c.key, c.stored);
        Options& o = screen();
        quarn::gui::Slider* slider = std::string(c.key) == "audio.volumeMusic"   ? o.getMusicSlider()
                                     : std::string(c.key) == "audio.volumeSound" ? o.getSoundSlider()
                                                                                 : o.getBrightnessSlider();
        EXPECT_EQ(slider->getValue(), c.shown) << c.key << " = " << c.stored;
        drain();
        // Writing back would lose the stored value: brightness 0.1 shows as 8, and a slider at 8
        // stores 0.12.
        EXPECT_EQ(options().getValue(c.key), c.stored) << "nothing fired while filling";
    }
}

TEST_F(OptionsTest, WidgetChangesGoIntoTheOptionsAtOnce)
{
    Options& o = screen();
    o.brightness(eventFrom(o.getBrightnessSlider(), 8));
    o.volumeMusic(eventFrom(o.getMusicSlider(), 50));
    o.volumeSound(eventFrom(o.getSoundSlider(), 7));
    o.quality(eventFrom(o.getQualitySlider(), 2));
    o.vsync(eventFrom(o.getVSyncCheckBox(), 1));
    EXPECT_EQ(options().getValue("renderer.brightness"), "0.12");
    EXPECT_EQ(options().getValue("audio.volumeMusic"), "0.5");
    EXPECT_EQ(options().getValue("audio.volumeSound"), "0.07");
    EXPECT_EQ(options().getValue("renderer.quality"), "2");
    EXPECT_EQ(options().getValue("display.vsync"), "true");
    // The render settings already give the new brightness, without an apply or a reload.
    EXPECT_FLOAT_EQ(kernel::Settings::instance().getRenderSettings().getBrightness(), 0.12f);
    EXPECT_TRUE(kernel::filesystem::findUserDataFile("options.txt").empty()) << "written when leaving";
}

TEST_F(OptionsTest, TheApplyStickerWearsItsDisabledPicturesWhileInactive)
{
    for (const char* key : {"textures.menu.common.applyinactive", "textures.menu.common.applydisabled",
                            "textures.menu.common.stickerapply", "textures.menu.common.stickerapplydisabled"})
        addPicture(key);
    Options& o = screen();
    const auto picture = [this](const std::string& key) {
        return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key);
    };
    quarn::gui::Button* apply = o.getApplyButton();
    auto* sticker = dynamic_cast<quarn::gui::Window*>(apply->findChild("sticker"));
    ASSERT_NE(sticker, nullptr);
    // Masking first means other disabled bits may be set as well; the test asks just for the
    // button's own.
    EXPECT_EQ(apply->getDisabledFlags() & quarn::gui::Window::DISABLED_SELF,
              quarn::gui::Window::DISABLED_SELF);
    EXPECT_EQ(apply->getUnpressedTexture(), picture("textures.menu.common.applydisabled"));
    EXPECT_EQ(sticker->getTexture(), picture("textures.menu.common.stickerapplydisabled"));
    // The selection hasn't changed here: the handler's call alone activates the button, even with
    // the size in force still chosen.
    o.resolutionHandler(eventFrom(o.getResolutionChoice()));
    EXPECT_TRUE(apply->isEnabled());
    // Despite its name, "applyinactive" is the picture of the enabled button while it isn't
    // pressed; "applydisabled" is the one for the disabled state.
    EXPECT_EQ(apply->getUnpressedTexture(), picture("textures.menu.common.applyinactive"));
    EXPECT_EQ(sticker->getTexture(), picture("textures.menu.common.stickerapply"));
}

TEST_F(OptionsTest, NavigationSkipsTheApplyButtonWhileItIsInactive)
{
    Options& o = screen();
    // From vsync (2), down passes over apply (3) and wraps to back (0), and up from 0 wraps past 3
    // to 2. Once the full-screen handler has activated apply, the same step down from 2 stops at
    // 3.
    o.setCurrent(2);
    o.navigate(Navigable::DOWN);
    EXPECT_EQ(o.getCurrent(), 0);
    o.navigate(Navigable::UP);
    EXPECT_EQ(o.getCurrent(), 2);
    o.fullscreen(eventFrom(o.getFullscreenCheckBox(), 1));
    EXPECT_TRUE(applyActive());
    o.navigate(Navigable::DOWN);
    EXPECT_EQ(o.getCurrent(), 3);
}

TEST_F(OptionsTest, ApplyingTheModeInForceNeedsNoQuestionAndChangesNothing)
{
    Options& o = screen();
    o.fullscreen(eventFrom(o.getFullscreenCheckBox(), 0));
    // Counted just before applying, so that openings made earlier don't matter.
    const std::size_t opens = display->opened.size();
    o.applyButton(quarn::gui::CommandEvent());
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(display->opened.size(), opens);
    EXPECT_EQ(menu->closes, 0);
    EXPECT_FALSE(applyActive());
    // The file is written even though the mode stays the same and the display isn't reopened.
    std::map<std::string, std::string> written = userFile("options.txt");
    EXPECT_EQ(written["display.width"], "1536");
    EXPECT_EQ(written["display.height"], "768");
    EXPECT_EQ(written["display.fullscreen"], "false");
}

TEST_F(OptionsTest, AnotherModeIsAskedForFirstAndReopensTheDisplayOnYes)
{
    Options& o = screen();
    choose(formatResolution(1280, 720));
    EXPECT_TRUE(applyActive());
    o.applyButton(quarn::gui::CommandEvent());
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(o.getOpenDialog(), o.getApplyDialog());

    o.selectApplyNo(quarn::gui::CommandEvent());
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(o.getOpenDialog(), nullptr);
    EXPECT_TRUE(applyActive()) << "the choice stays";
    // No closes the dialog but leaves entry 2 selected and apply active, so the second
    // applyButton() call can ask again without a new choice.
    EXPECT_EQ(o.getResolutionChoice()->getSelection(), 2);

    o.applyButton(quarn::gui::CommandEvent());
    o.selectApplyYes(quarn::gui::CommandEvent());
    // Stops the test here if nothing was opened, since back() on an empty list is undefined.
    ASSERT_FALSE(display->opened.empty());
    EXPECT_EQ(display->opened.back().width, 1280u);
    EXPECT_EQ(display->opened.back().height, 720u);
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(userFile("options.txt")["display.width"], "1280");
}

// A size given on the command line holds for the start only: the mode the
// player applies is the one the display reopens in.
TEST_F(OptionsTest, TheAppliedModeReplacesTheCommandLinesForTheRun)
{
    settings::SettingsContainer& commandLine = *kernel::Settings::instance().getCommandLineLayer();
    commandLine.setValue("display.width", "1536");
    commandLine.setValue("display.height", "768");
    Options& o = screen();
    choose(formatResolution(1280, 720));
    o.applyButton(quarn::gui::CommandEvent());
    o.selectApplyYes(quarn::gui::CommandEvent());
    ASSERT_FALSE(display->opened.empty());
    EXPECT_EQ(display->opened.back().width, 1280u);
    EXPECT_EQ(display->opened.back().height, 720u);
    EXPECT_EQ(commandLine.getValue("display.width"), "1280");
    // Applying overwrites the command line's values just where that layer already has them: width
    // goes from 1536 to 1280, but no full-screen entry is added.
    EXPECT_FALSE(commandLine.hasValue("display.fullscreen")) << "what the command line left open stays open";
    EXPECT_EQ(userFile("options.txt")["display.width"], "1280");
}

TEST_F(OptionsTest, AModeTheDisplayRefusesIsTakenBackOutOfTheOptions)
{
    Options& o = screen();
    // Set after the screen is built and before Yes, so the refusal hits the mode change itself.
    display->refuseChanges = true;
    choose(formatResolution(1280, 720));
    o.applyButton(quarn::gui::CommandEvent());
    o.selectApplyYes(quarn::gui::CommandEvent());
    EXPECT_EQ(display->width(), 1536u);
    EXPECT_EQ(menu->closes, 0) << "nothing to restart";
    EXPECT_EQ(options().getValue("display.width"), "1536");
    EXPECT_EQ(options().getValue("display.height"), "768");
    EXPECT_EQ(userFile("options.txt")["display.width"], "1536");
    // Unlike a No, a refusal also resets the box, from entry 2 back to entry 1, so that widgets,
    // options and file agree with the display again.
    EXPECT_EQ(o.getResolutionChoice()->getSelection(), 1);
}

TEST_F(OptionsTest, FullScreenOnADisplayWithoutModesUsesTheSizeInForce)
{
    // Must come before screen(), which fills the resolution list.
    display->modes.clear();
    Options& o = screen();
    EXPECT_EQ(o.getResolutionChoice()->getEntries(), std::vector<std::u16string>{formatResolution(1536, 768)})
        << "the window's own size is listed";
    // The box's own state and the event's value are set separately, so both are given as ticked to
    // keep them in step.
    o.getFullscreenCheckBox()->setChecked(true);
    o.fullscreen(eventFrom(o.getFullscreenCheckBox(), 1));
    o.applyButton(quarn::gui::CommandEvent());
    o.selectApplyYes(quarn::gui::CommandEvent());
    ASSERT_FALSE(display->opened.empty());
    EXPECT_EQ(display->opened.back().width, 1536u);
    EXPECT_TRUE(display->opened.back().isFullscreen());
}

// The window may not have the size the settings asked for, and the screen
// may list no mode of its size: the box shows the size in use.
TEST_F(OptionsTest, TheResolutionBoxShowsTheWindowsSizeNotTheOneAskedFor)
{
    // The size asked for, 1280 x 1024, is in the list and the window's 1536 x 768 is not, so
    // picking the entry by the settings would give the wrong one.
    display->modes = {mode(1920, 1080, 60), mode(1280, 1024, 60)};
    options().setValue("display.width", "1280");
    options().setValue("display.height", "1024");
    Options& o = screen();
    const quarn::gui::Choice& choice = *o.getResolutionChoice();
    // A selection of -1 would turn into a huge index in the cast below, and at() would throw.
    ASSERT_GE(choice.getSelection(), 0);
    EXPECT_EQ(choice.getEntries().at(std::size_t(choice.getSelection())), formatResolution(1536, 768));
}

TEST_F(OptionsTest, WithoutThePicturesTheScreenStillWorks)
{
    pictures.clear();
    Options& o = screen();
    EXPECT_EQ(o.getResolutionChoice()->getEntries().size(), 3u);
    // Without its pictures the list falls back to another selection window; the first test expects
    // PebblewickChoiceSelection when they are there.
    EXPECT_EQ(dynamic_cast<PebblewickChoiceSelection*>(o.getResolutionChoice()->getSelectionWindow()),
              nullptr);
    choose(formatResolution(1280, 720));
    o.applyButton(quarn::gui::CommandEvent());
    o.selectApplyYes(quarn::gui::CommandEvent());
    EXPECT_EQ(display->opened.back().width, 1280u);
}

// A second of silence under each sample's key, on the menu's own sound
// system.
TEST_F(OptionsTest, DraggingAVolumeThumbPlaysItsSampleUntilTheDragStops)
{
    quarn::test::SilentSounds sounds;
    for (const char* key : {"music.retrobluesintroloop", "sounds.pellix.laser"})
        sounds.add(key);
    quarn::assets::ResourceManager::instance().registerProvider(&sounds.provider());
    menu->initSoundSystem();
    soundsystem::SoundSystem& system = *menu->getSoundSystem();
    // True if the first controller with this key is unfinished and loops without end, which a
    // negative loop count stands for. A one-second sample played once would end during a longer
    // drag. A missing controller counts as not playing.
    const auto playing = [&system](const std::string& key) {
        for (const auto& controller : system.getControllers())
            if (controller->getKey() == key)
                return !controller->isFinished() && controller->getLoop() < 0;
        return false;
    };

    Options& o = screen();
    o.startVolumeMusic(quarn::gui::CommandEvent());
    o.startVolumeSound(quarn::gui::CommandEvent());
    EXPECT_TRUE(playing("music.retrobluesintroloop"));
    EXPECT_TRUE(playing("sounds.pellix.laser"));
    o.stopVolumeMusic(quarn::gui::CommandEvent());
    // Stopping one drag must leave the other volume's sample running.
    EXPECT_FALSE(playing("music.retrobluesintroloop"));
    EXPECT_TRUE(playing("sounds.pellix.laser"));
    o.stopVolumeSound(quarn::gui::CommandEvent());
    EXPECT_FALSE(playing("sounds.pellix.laser"));

    // The resource manager outlives this test but sounds is a local, so its provider has to be
    // unregistered before the function returns. The controllers go first, while the samples still
    // exist.
    system.removeAllControllers();
    quarn::assets::ResourceManager::instance().unregisterProvider(&sounds.provider());
    sounds.provider().clear();
}

TEST_F(OptionsTest, LeavingByEscStillWritesTheOptionsFile)
{
    menu->createScreens();
    // This goes through the menu's own screen, because leaving is what writes the file and a
    // screen made by screen() was never opened in the menu.
    menu->options();
    auto* o = menu->getOptionsScreen().as<Options>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(menu->getOpenScreen(), o->getWindow());
    o->volumeMusic(eventFrom(o->getMusicSlider(), 30));
    // The qualified name calls BaseMenu's version directly, past any override. No apply is
    // involved: the slider's 30 is stored as 0.3 at once, and leaving puts it into the file.
    menu->BaseMenu::back();
    EXPECT_EQ(userFile("options.txt")["audio.volumeMusic"], "0.3");
}

} // namespace optionsscreen
} // namespace quarn::pebblewick::test
