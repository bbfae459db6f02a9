/*
 * Sets up a start dialog and works it by pointer the way a player would. SetUp opens a buffer
 * display, registers small textures and starts the kernel; start() then fills the settings before
 * it builds the dialog. The pointer helpers feed moves and button changes to the shared GUI
 * manager and run the action queue until it is empty, so a test can read the outcome right after a
 * click. Display, settings, resource manager and queue are singletons, so TearDown takes back what
 * a test put into them.
 */
#pragma once

// A start dialog on a 300 x 300 display with buffers, so the cursor can
// pick its widgets; the game's settings parsed from the test's arguments,
// the pictures as textures of their own, and a kernel to close.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/menu/startdialog.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texture.h"
#include "quarn/logic/actionqueue.h"
#include "quarn/modules/gui/guimanager.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::pebblewick::test {

// Buffers for the widgets, and the modes the test gives it.
class ModesDisplay : public quarn::test::BufferDisplay<>
{
public:
    std::vector<quarn::graphics::DisplayMode> modes;

protected:
    void queryDisplayModes(std::vector<quarn::graphics::DisplayMode>& out) override { out = modes; }
};

inline quarn::graphics::DisplayMode mode(std::uint32_t width, std::uint32_t height,
                                         const quarn::graphics::PixelFormat& format)
{
    return quarn::graphics::DisplayMode(width, height, format);
}

class StartDialogFixture : public quarn::test::UserFilesTest
{
protected:
    // Side of the display and also the window size handed to the GUI with each move; the two must
    // agree for the computed click positions to hit.
    static constexpr int SIZE = 300;

    void SetUp() override
    {
        UserFilesTest::SetUp();
        display = new ModesDisplay;
        // Unsorted, with 1280 x 1024 twice in different formats and 1024 x 768 with a
        // default-constructed format, so a list made from it meets disorder and duplicates.
        display->modes = {mode(1280, 1024, quarn::graphics::PixelFormat::RGBA8888),
                          mode(800, 600, quarn::graphics::PixelFormat::RGB888),
                          mode(1280, 1024, quarn::graphics::PixelFormat::RGB888),
                          mode(1024, 768, quarn::graphics::PixelFormat()),
                          mode(640, 480, quarn::graphics::PixelFormat::RGBA8888)};
        quarn::graphics::Display::setInstance(display);
        display->open(quarn::graphics::DisplayMode(SIZE, SIZE, false, 0));
        for (const std::string& name : pictureNames())
            addPicture(name);
        quarn::assets::ResourceManager::instance().registerProvider(&pictures);
        quarn::pebblewick::Kernel::setInstance(&kernel);
        kernel.init();
        quarn::logic::ActionQueue::instance().process();
    }

    void TearDown() override
    {
        // The dialog is null if the test never called start(), and one without a card gets no
        // second deinit().
        if (dialog && dialog->getCard())
            dialog->deinit();
        dialog = nullptr;
        quarn::gui::GuiManager& manager = quarn::gui::GuiManager::getInstance();
        // The manager outlives the test: a button left down or a modal window left set would reach
        // into the next one.
        manager.setLeftMouseButton(false);
        manager.setModalWindow(nullptr);
        manager.setActive(false);
        quarn::logic::ActionQueue::instance().process();
        kernel.destroy();
        // The kernel is a member of this fixture, so the singleton pointer must be cleared before
        // the fixture dies. The same holds for the picture provider below.
        quarn::pebblewick::Kernel::setInstance(nullptr);
        kernel::Settings::instance().release();
        quarn::assets::ResourceManager::instance().unregisterProvider(&pictures);
        // Lets go of the pictures while the display is still there.
        pictures.clear();
        quarn::graphics::Display::destroyDisplay();
        UserFilesTest::TearDown();
    }

    // The game's settings from the command line, then the dialog built as
    // the stage manager would.
    void start(std::vector<const char*> arguments = {}, const std::map<std::string, std::string>& options = {})
    {
        // Slot 0 is the program name, as in main's argv: two arguments make a count of 3, none a
        // count of 1.
        arguments.insert(arguments.begin(), "pebblewick");
        kernel::Settings::instance().parse(int(arguments.size()), const_cast<char**>(arguments.data()));
        // Written after parse() and before the dialog is constructed, so its constructor and
        // init() already find these values.
        for (const auto& [key, value] : options)
            optionsLayer().setValue(key, value);
        dialog = new StartDialog();
        dialog->init();
    }

    static settings::SettingsContainer& optionsLayer() { return *kernel::Settings::instance().getOptionsLayer(); }

    // Every picture the dialog shows, by file name.
    static std::vector<std::string> pictureNames()
    {
        std::vector<std::string> names = {"setupdialog_card.png",    "empty.png",
                                          "setup_streifen.png",      "setup_streifenlinie.png",
                                          "setup_streifen_marker.png", "setup_scrollup_a.png",
                                          "setup_scrollup_n.png",    "setup_scrolldown_a.png",
                                          "setup_scrolldown_n.png",  "setup_paperclip.png",
                                          "setup_resolution_n.png",  "setup_quality.png",
                                          "setup_language_n.png",    "mauszeiger_32x32.png"};
        // Each box has an on and an off picture: "setup_vsync_" gives "setup_vsync_n_on.png" and
        // "setup_vsync_n_off.png".
        for (const char* box : {"setup_fullscr_", "setup_vsync_", "setup_showagain_"}) {
            names.push_back(std::string(box) + "n_on.png");
            names.push_back(std::string(box) + "n_off.png");
        }
        for (const char* button : {"setup_startgame_", "setup_quit_"}) {
            names.push_back(std::string(button) + "n.png");
            names.push_back(std::string(button) + "a.png");
        }
        return names;
    }

    quarn::graphics::Texture* picture(const std::string& name) const
    {
        return quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(name);
    }

    // ---- the cursor, in window pixels ----
    static quarn::gui::GuiManager& gui() { return quarn::gui::GuiManager::getInstance(); }
    static void move(int x, int y) { gui().handleMouseMove(x, y, SIZE, SIZE); }
    static void drain()
    {
        // Loops because an action may queue another while it runs; one that always queues a
        // successor would keep this from returning.
        while (quarn::logic::ActionQueue::instance().size() > 0)
            quarn::logic::ActionQueue::instance().process();
    }
    static void click(int x, int y)
    {
        // The move comes first, so that press and release meet the window under the new position.
        move(x, y);
        gui().setLeftMouseButton(true);
        gui().setLeftMouseButton(false);
        drain();
    }
    // The middle of a window, in window pixels.
    static void clickWindow(quarn::gui::Window& window)
    {
        const quarn::math::Vector origin = window.translationAbsolute();
        // Window y grows upwards and pointer y downwards, hence the minus. A 60 x 20 window at
        // (100, -40) is clicked at (130, 50).
        click(int(origin.x + window.getWindowModel()->getWidth() / 2), int(-origin.y + window.getWindowModel()->getHeight() / 2));
    }
    // Opens the choice's list and picks the entry in the shown row.
    static void pick(quarn::gui::Choice& choice, int row)
    {
        clickWindow(choice);
        const float line = float(quarn::gui::GuiManager::defaultFont()->getSize());
        const quarn::math::Vector origin = choice.translationAbsolute();
        // The rows start at the choice's lower edge, each one font size high. For a choice at (50,
        // -100), 20 high, with font size 16, row 2 is clicked at x = 70, y = 100 + 20 + 16 * 2.5 =
        // 160.
        click(int(origin.x + 20), int(-origin.y + choice.getWindowModel()->getHeight() + line * (float(row) + 0.5f)));
    }

    ModesDisplay* display = nullptr;
    quarn::pebblewick::Kernel kernel;
    StartDialogRefPtr dialog;
    quarn::assets::providers::DefaultResourceProvider pictures;

    // A picture of the test's own under the file name.
    void addPicture(const std::string& name)
    {
        // Every name gets a texture object of its own, so comparing pointers tells which picture a
        // widget shows.
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        texture->create(4, 4, quarn::graphics::PixelFormat::RGBA8888, 0);
        pictures.addResource(name, texture.get());
    }
};

} // namespace quarn::pebblewick::test
