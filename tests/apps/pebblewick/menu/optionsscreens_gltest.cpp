#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "tests/apps/pebblewick/menu/menustagefixture.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace optionsscreens {

constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_S = 115;
constexpr int KEY_D = 100;
constexpr int KEY_A = 97;
constexpr int KEY_RIGHT = 275;

// The test server's display with the modes the test gives; it can refuse
// to let its resources go, which fails a mode change.
class FakeModesDisplay : public quarn::opengl::x11::X11OpenGLDisplay
{
public:
    std::vector<quarn::graphics::DisplayMode> modes;
    bool refuseChanges = false;

protected:
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& out) override { out = modes; }
    bool releaseResources(quarn::assets::ResourceManager& manager, ResourceList& released) override
    {
        return !refuseChanges && X11OpenGLDisplay::releaseResources(manager, released);
    }
};

quarn::graphics::DisplayMode listed(std::uint32_t width, std::uint32_t height, std::int16_t rate)
{
    return quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888, true, false,
                                        rate, 24, 8);
}

// The title menu flown in on the real display, the screens reached with
// the keyboard through the frame loop.
class OptionsScreensTest : public MenuStageFixture
{
protected:
    void SetUp() override
    {
        MenuStageFixture::SetUp();
        // The screens' pictures that must exist.
        for (const char* picture :
             {"empty.png", "setup_streifen.png", "setup_streifenlinie.png", "setup_streifen_marker.png",
              "setup_scrollup_a.png", "setup_scrollup_n.png", "setup_scrolldown_a.png",
              "setup_scrolldown_n.png"})
            addTexture(picture);
        layer->setValue("display.width", "1280");
        layer->setValue("display.height", "720");
        layer->setValue("display.fullscreen", "false");
        quarn::graphics::Display::destroyDisplay();
        display = new FakeModesDisplay;
        display->modes = {listed(1920, 1080, 60), listed(1280, 720, 60), listed(1920, 1080, 50),
                          listed(1024, 768, 60)};
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(1280, 720, quarn::graphics::PixelFormat::RGBA8888));
        ASSERT_TRUE(quarn::graphics::Display::isDisplayOpen());
        start();
        flyIn();
    }

    int indexOf(const std::string& name) const
    {
        for (std::size_t i = 0; i < menu->getElements().size(); ++i)
            if (menu->getElements()[i] && menu->getElements()[i]->getName() == name)
                return int(i);
        return -1;
    }
    // Down the title menu to the button, then Return.
    void open(const std::string& button)
    {
        for (int guard = 0; guard < 10 && menu->getCurrent() != indexOf(button); ++guard)
            press(KEY_S);
        ASSERT_EQ(menu->getCurrent(), indexOf(button));
        press(KEY_RETURN);
    }
    static std::string labelOf(const quarn::gui::Window& window)
    {
        std::string text;
        for (char16_t c : window.getWindowModel()->getLabel())
            text += char(c);
        return text;
    }
    std::map<std::string, std::string> userFile(const std::string& name)
    {
        const std::string path = kernel::filesystem::findUserDataFile(name);
        if (path.empty())
            return {};
        settings::SettingsContainer read;
        read.loadFromFile(path);
        return read.getValues();
    }

    FakeModesDisplay* display = nullptr;
};

TEST_F(OptionsScreensTest, ControlsAreSteeredReboundAndLeftWithTheKeyboard)
{
    open("Controls");
    auto* controls = menu->getControlsScreen().as<Controls>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(menu->getOpenScreen(), controls->getWindow());
    ASSERT_EQ(controls->getRows().size(), 15u) << "a level runs";
    EXPECT_EQ(hovered(), controls->getBackButton());

    // Back, reset, the key button of row 0, across to its pad button and on
    // to the key button of row 1.
    press(KEY_S);
    EXPECT_EQ(hovered(), controls->getResetButton());
    press(KEY_S);
    EXPECT_EQ(controls->getCurrent(), 2);
    EXPECT_EQ(hovered(), controls->getKeyButtons()[0].get());
    press(KEY_D);
    press(KEY_D);
    EXPECT_EQ(controls->getCurrent(), 4);
    EXPECT_EQ(hovered(), controls->getKeyButtons()[1].get());

    // Down the key column to row 11: the rows scroll once.
    for (int i = 0; i < 10; ++i)
        press(KEY_S);
    EXPECT_EQ(controls->getCurrent(), 24);
    EXPECT_EQ(controls->getFirstVisibleRow(), 1);
    EXPECT_EQ(hovered(), controls->getKeyButtons()[11].get()) << "hidden until the scroll showed it";

    // Row 12 ("inventory"): Return starts the grab, its own release is not
    // taken, the arrow is refused, "j" is taken.
    press(KEY_S);
    quarn::gui::Button* inventory = controls->getKeyButtons()[12].get();
    ASSERT_EQ(inventory->getName(), "inventory");
    press(KEY_RETURN);
    EXPECT_EQ(controls->getGrabPrompt()->getParent(), controls->getWindow());
    EXPECT_TRUE(controls->getPendingChanges().empty());
    press(KEY_RIGHT);
    EXPECT_EQ(controls->getInUseWindow()->getParent(), controls->getWindow());
    press('j');
    EXPECT_EQ(controls->getGrabPrompt()->getParent(), nullptr);
    EXPECT_EQ(labelOf(*inventory), "j");
    EXPECT_EQ(controls->getPendingChanges().count("inventory"), 1u);

    // Esc in a grab only ends the grab; Esc again leaves the screen, which
    // writes the options.
    press(KEY_RETURN);
    press(KEY_ESCAPE);
    EXPECT_EQ(menu->getOpenScreen(), controls->getWindow());
    EXPECT_EQ(labelOf(*inventory), "j");
    press(KEY_ESCAPE);
    EXPECT_EQ(menu->getOpenScreen(), nullptr);
    EXPECT_TRUE(controls->getPendingChanges().empty());
    EXPECT_FALSE(kernel::filesystem::findUserDataFile("options.txt").empty());
}

TEST_F(OptionsScreensTest, OptionsOfferOneEntryPerSizeAndTakeBackAModeTheDisplayRefuses)
{
    open("Options");
    auto* options = menu->getOptionsScreen().as<Options>();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(menu->getOpenScreen(), options->getWindow());
    EXPECT_EQ(options->getResolutionChoice()->getEntries(),
              (std::vector<std::u16string>{formatResolution(1920, 1080), formatResolution(1280, 720),
                                           formatResolution(1024, 768)}));
    EXPECT_EQ(options->getResolutionChoice()->getSelection(), 1);

    // Back, full screen, vsync and round again: the inactive apply button is
    // passed over.
    press(KEY_S);
    press(KEY_S);
    EXPECT_EQ(hovered(), options->getVSyncCheckBox());
    press(KEY_S);
    EXPECT_EQ(options->getCurrent(), 0);

    // Full screen ticked with Return activates apply; apply asks, No keeps
    // the choice.
    press(KEY_S);
    press(KEY_RETURN);
    EXPECT_TRUE(options->getFullscreenCheckBox()->isChecked());
    EXPECT_TRUE(options->getApplyButton()->isEnabled());
    press(KEY_S);
    press(KEY_S);
    ASSERT_EQ(hovered(), options->getApplyButton());
    press(KEY_RETURN);
    ASSERT_EQ(options->getOpenDialog(), options->getApplyDialog());
    EXPECT_FALSE(options->getApplyDialogWindow()->isHidden());
    press(KEY_D);
    EXPECT_EQ(hovered(), options->getApplyDialog()->getNoButton());
    press(KEY_RETURN);
    EXPECT_TRUE(options->getApplyDialogWindow()->isHidden());
    EXPECT_TRUE(options->getFullscreenCheckBox()->isChecked());

    // Yes on a display that refuses the change: the options keep the mode
    // in force and the menu stays.
    display->refuseChanges = true;
    ASSERT_EQ(hovered(), options->getApplyButton());
    press(KEY_RETURN);
    EXPECT_EQ(hovered(), options->getApplyDialog()->getNoButton()) << "where the last answer left it";
    press(KEY_A);
    ASSERT_EQ(hovered(), options->getApplyDialog()->getYesButton());
    press(KEY_RETURN);
    EXPECT_EQ(display->width(), 1280u);
    EXPECT_FALSE(display->getCurrentMode().isFullscreen());
    EXPECT_EQ(layer->getValue("display.fullscreen"), "false");
    EXPECT_EQ(kernel::Settings::instance().getOptionsLayer()->getValue("display.fullscreen"), "false");
    EXPECT_EQ(userFile("options.txt")["display.fullscreen"], "false");
    EXPECT_FALSE(options->getFullscreenCheckBox()->isChecked());
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
}

} // namespace optionsscreens
} // namespace quarn::pebblewick::test
