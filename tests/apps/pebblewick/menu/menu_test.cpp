/*
 * Exercises the start dialog by calling its handlers directly on a Menu that start() has
 * initialised, with no frame loop running. The box and resolution handlers put their values in the
 * options layer, and optionsBackHandler() saves them to options.txt in the user data folder. The
 * file is taken in during start(), so a test that wants one calls writeOptions() first. Menu and
 * fixture share the process-wide settings, display and kernel instances, which is why TearDown()
 * drops the menu before it releases them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/menu.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/apps/pebblewick/menu/startdialogfixture.h"

namespace quarn::pebblewick::test {
// Named, so the folder's unity batches keep each file's helpers apart.
namespace scriptedmenu {

class ScriptedMenuTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        const char* arguments[] = {"pebblewick", "--audio=null"};
        // The count has to match the array: the program name and one option.
        kernel::Settings::instance().parse(2, arguments);
        display = new ModesDisplay;
        // Two of the three modes are 1280 x 720 and differ just in pixel format, which gives the
        // resolution list a repeated size to merge.
        display->modes = {mode(1280, 720, quarn::graphics::PixelFormat::RGBA8888),
                          mode(1024, 576, quarn::graphics::PixelFormat::RGBA8888),
                          mode(1280, 720, quarn::graphics::PixelFormat::RGB888)};
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(Menu::DIALOG_WIDTH, Menu::DIALOG_HEIGHT, false, 0));
        quarn::pebblewick::Kernel::setInstance(&kernel);
        // Comes last, when the display is open and this kernel is the current instance.
        kernel.init();
    }
    void TearDown() override
    {
        // The pointer is null when a test never called start(), and deinit() is skipped for a menu
        // that holds no options.
        if (menu && menu->getOptions())
            menu->deinit();
        menu = nullptr;
        kernel.destroy();
        quarn::pebblewick::Kernel::setInstance(nullptr);
        kernel::Settings::instance().release();
        quarn::graphics::Display::destroyDisplay();
        UserFilesTest::TearDown();
    }

    // The member keeps a reference, so the returned Menu stays valid until TearDown() clears it.
    Menu& start()
    {
        menu = new Menu("menu", "");
        menu->init();
        return *menu;
    }

    static settings::SettingsContainer& options() { return *kernel::Settings::instance().getOptionsLayer(); }

    void writeOptions(const std::string& text)
    {
        const std::string path = kernel::filesystem::createUserDataFile("options.txt");
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before start() reads it.
        std::ofstream(path) << text;
    }
    // A missing file reads as an empty string. Stream buffer iterators keep spaces and newlines,
    // which the exact comparison with the backup needs.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static quarn::gui::CommandEvent eventFrom(quarn::gui::Window* window, std::int32_t value = 0)
    {
        quarn::gui::CommandEvent event;
        event.setWindow(window);
        event.setInteger(value);
        return event;
    }

    // Handed to Display::setInstance() and ended through destroyDisplay() in TearDown(), so tests
    // must not delete it.
    ModesDisplay* display = nullptr;
    quarn::pebblewick::Kernel kernel;
    MenuRefPtr menu;
};

TEST_F(ScriptedMenuTest, TheMenuBuildsItsWindowsAndTheOptionsDefaults)
{
    Menu& m = start();
    EXPECT_EQ(m.getDialogWidth(), 1024);
    EXPECT_EQ(m.getDialogHeight(), 576);
    ASSERT_NE(m.getLogoMenu(), nullptr);
    EXPECT_FALSE(m.getLogoMenu()->isHidden());
    EXPECT_TRUE(m.getIntroMenu()->isHidden());
    EXPECT_TRUE(m.getCreditsMenu()->isHidden());
    EXPECT_TRUE(m.getOptionsMenu()->isHidden());
    EXPECT_EQ(m.getLogoMenu()->getWindowModel()->getWidth(), 1025.0f);
    EXPECT_EQ(m.getCreditsMenu()->getWindowModel()->getWidth(), 512.0f);
    ASSERT_NE(m.getOptionsMenu()->findChild("BackBallon"), nullptr);
    ASSERT_NE(m.getCreditsMenu()->findChild("BackBallon"), nullptr);

    // Three modes give two entries: the second 1280 x 720 is merged, and the sizes keep the order
    // in which the display offered them. Index 0 is therefore 1280 x 720 and index 1 is 1024 x
    // 576.
    EXPECT_EQ(m.getResolutionChoice()->getEntries(),
              (std::vector<std::u16string>{u"1280 x 720", u"1024 x 576"}));
    // No file: the layer holds the defaults, the boxes the settings in force.
    EXPECT_EQ(options().getValue("display.width"), "1280");
    EXPECT_EQ(options().getValue("display.height"), "720");
    EXPECT_EQ(options().getValue("display.fullscreen"), "true");
    EXPECT_EQ(options().getValue("display.vsync"), "false");
    EXPECT_EQ(options().getValue("input.invertMouse"), "false");
    // Compared with the live settings instead of a literal, because the box follows the mode in
    // force and not the default in the layer.
    EXPECT_EQ(m.getFullscreenBox()->isChecked(),
              kernel::Settings::instance().getDisplaySettings().getDisplayMode().isFullscreen());
    EXPECT_FALSE(m.getAnimateToOptions());
    EXPECT_TRUE(m.getShowIntroScreens());
}

// Each box handler writes its key from the box's state.
TEST_F(ScriptedMenuTest, TheBoxHandlersWriteTheirKeysAndOnlyLeavingTheOptionsWritesTheFile)
{
    Menu& m = start();
    struct Case
    {
        void (Menu::*handler)(const quarn::gui::CommandEvent&);
        const char* key;
    };
    const std::vector<Case> cases = {
        {&Menu::fullscreenHandler, "display.fullscreen"}, {&Menu::shadowsHandler, "renderer.shadows"},
        {&Menu::soundHandler, "audio.enabled"},           {&Menu::musicHandler, "audio.music"},
        {&Menu::vSyncHandler, "display.vsync"},           {&Menu::mouseInvertedHandler, "input.invertMouse"},
    };
    // Both states are tried on each key, so a handler that wrote a constant would fail in one of
    // the two passes. The false pass runs last and leaves "false" in the six keys.
    for (bool checked : {true, false})
        for (const Case& c : cases) {
            // One box serves for the six handlers, since the state reaches them through the event.
            // Its window and its integer carry the same state.
            m.getVSyncBox()->setChecked(checked);
            (m.*c.handler)(eventFrom(m.getVSyncBox(), checked ? 1 : 0));
            EXPECT_EQ(options().getValue(c.key), checked ? "true" : "false") << c.key;
        }

    // Selecting index 0 first makes the later switch to index 1 a real change; the second call has
    // to replace both width and height.
    m.getResolutionChoice()->setSelection(0, true);
    m.resolutionHandler(eventFrom(m.getResolutionChoice()));
    m.getResolutionChoice()->setSelection(1, true);
    m.resolutionHandler(eventFrom(m.getResolutionChoice()));
    EXPECT_EQ(options().getValue("display.width"), "1024");
    EXPECT_EQ(options().getValue("display.height"), "576");

    // The handlers so far have changed just the layer. An empty path from findUserDataFile() means
    // that the file does not exist.
    EXPECT_TRUE(kernel::filesystem::findUserDataFile("options.txt").empty());
    m.creditsHandler(quarn::gui::CommandEvent());
    m.creditsBackHandler(quarn::gui::CommandEvent());
    // No frame runs between the calls, so the flags for both directions can be seen set together.
    EXPECT_TRUE(m.getAnimateToCredits() && m.getAnimateFromCreditsToMenu());
    EXPECT_TRUE(kernel::filesystem::findUserDataFile("options.txt").empty()) << "the credits write nothing";
    m.optionsHandler(quarn::gui::CommandEvent());
    m.optionsBackHandler(quarn::gui::CommandEvent());
    EXPECT_TRUE(m.getAnimateToOptions() && m.getAnimateFromOptionsToMenu());
    // A fresh container loads the saved file, so the values below come from disk and not from the
    // layer the handlers changed.
    settings::SettingsContainer written;
    written.loadFromFile(kernel::filesystem::findUserDataFile("options.txt"));
    EXPECT_EQ(written.getValue("display.width"), "1024");
    // Left over from the false pass of the loop above.
    EXPECT_EQ(written.getValue("audio.music"), "false");
}

TEST_F(ScriptedMenuTest, StartClosesTheKernelWithTheStartFlagAndQuitWithout)
{
    Menu& m = start();
    // Quit goes first, so the flag is seen still unset before startHandler() sets it.
    m.quitHandler(quarn::gui::CommandEvent());
    EXPECT_FALSE(m.isStarted());
    EXPECT_EQ(kernel.getState(), quarn::pebblewick::Kernel::KERNEL_CLOSED);
    m.startHandler(quarn::gui::CommandEvent());
    EXPECT_TRUE(m.isStarted());
    EXPECT_FALSE(quarn::gui::GuiManager::getInstance().isActive());
}

TEST_F(ScriptedMenuTest, TheOptionsFileOverridesTheDefaults)
{
    // A section and a key join to one name: width under [display] becomes display.width.
    writeOptions("[display]\nwidth = 1024\nheight = 576\nfullscreen = false\n[input]\ninvertMouse = true\n");
    Menu& m = start();
    EXPECT_EQ(options().getValue("display.width"), "1024");
    EXPECT_EQ(options().getValue("display.fullscreen"), "false");
    // 1024 x 576 is the second distinct size the display offers, hence index 1.
    EXPECT_EQ(m.getResolutionChoice()->getSelection(), 1);
    EXPECT_FALSE(m.getFullscreenBox()->isChecked());
    EXPECT_TRUE(m.getMouseInvertedBox()->isChecked());
    // A file that parses leaves no backup.
    EXPECT_FALSE(std::filesystem::exists(kernel::filesystem::findUserDataFile("options.txt") + ".bak"));
}

TEST_F(ScriptedMenuTest, AMalformedOptionsFileIsKeptBesideTheOneTheMenuWrites)
{
    // Two lines are malformed, one without an equals sign and one with two. The good lines around
    // them, before and after, must still be read.
    const std::string text =
        "[display]\nwidth = 1024\nthis is no setting\nheight = = 3\n[input]\ninvertMouse = true\n";
    writeOptions(text);
    Menu& m = start();
    EXPECT_EQ(options().getValue("display.width"), "1024") << "the good lines still count";
    EXPECT_TRUE(m.getMouseInvertedBox()->isChecked());
    // Looked up before the menu writes; it is not empty because writeOptions() has created the
    // file.
    const std::string path = kernel::filesystem::findUserDataFile("options.txt");
    m.optionsBackHandler(quarn::gui::CommandEvent());
    // The backup holds the user's text exactly, bad lines included, while the file itself has been
    // replaced.
    EXPECT_EQ(read(path + ".bak"), text);
    EXPECT_NE(read(path), text);
}

} // namespace scriptedmenu
} // namespace quarn::pebblewick::test
