#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <filesystem>

#include "apps/pebblewick/game/gamerunner.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/updateable.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/gui/guimanager.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/scratchdirectory.h"

namespace {

namespace kernel = quarn::pebblewick::kernel;
using Pixel = std::array<unsigned char, 4>;

// Reads the card back after the stage manager drew it, before the frame is
// shown.
class ReadBack : public kernel::DefaultKernelHook
{
public:
    void render(double, double) override
    {
        const quarn::graphics::Display& display = quarn::graphics::Display::instance();
        width = display.width();
        height = display.height();
        glReadBuffer(GL_BACK);
        glReadPixels(75, int(height) - 1 - 70, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, card.data());
        ++frames;
    }
    int frames = 0;
    unsigned width = 0;
    unsigned height = 0;
    Pixel card{};
};

// Watches a few frames, then presses Start with the cursor.
class StartPresser : public quarn::core::Updateable
{
public:
    void update(double, double) override
    {
        quarn::pebblewick::Kernel* kernel = quarn::pebblewick::Kernel::instance();
        if (++frames == 1)
            kernel->addHook(&readBack);
        if (frames == 4) {
            kernel->removeHook(&readBack);
            quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
            gui.handleMouseMove(75, 244, int(readBack.width), int(readBack.height));
            gui.setLeftMouseButton(true);
            gui.setLeftMouseButton(false);
        }
        // Nobody answered: end the loop rather than hang.
        if (frames > 200)
            kernel->closeApp();
    }
    int frames = 0;
    ReadBack readBack;
};

class DialogKernelTest : public quarn::test::UserFilesTest
{
protected:
    void SetUp() override
    {
        UserFilesTest::SetUp();
        // The game's own pictures; no font, so the built-in one stands in.
        std::filesystem::create_directories(work / "assets/textures");
        std::filesystem::copy(std::filesystem::path(QUARN_SOURCE_DIR) / "assets/textures/setup",
                              work / "assets/textures/setup", std::filesystem::copy_options::recursive);
        quarn::test::writeFile(work / "assets/scripts/preloader.lua", "function preload(provider) end\n");
        std::filesystem::create_directories(work / "assets/levels/episode1");
        const char* arguments[] = {"pebblewick", "--audio=null"};
        kernel::Settings::instance().parse(2, const_cast<char**>(arguments));
        quarn::logic::Pacemaker::instance().addUpdateable(&player);
    }
    void TearDown() override
    {
        quarn::logic::Pacemaker::instance().removeUpdateable(&player);
        kernel::Settings::instance().release();
        UserFilesTest::TearDown();
    }
    StartPresser player;
};

// The start kernel opens the dialog's small window with its card; a click
// on Start ends it with the choice to play and the options saved.
TEST_F(DialogKernelTest, TheDialogWindowShowsItsCardAndStartBeginsTheGame)
{
    int exitCode = 1;
    EXPECT_TRUE(kernel::runDialogKernel(exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(player.readBack.width, 300u);
    EXPECT_EQ(player.readBack.height, 300u);
    // The card's colour (34, 46, 62) where no widget covers it.
    EXPECT_NEAR(player.readBack.card[0], 34, 12);
    EXPECT_NEAR(player.readBack.card[1], 46, 12);
    EXPECT_NEAR(player.readBack.card[2], 62, 12);
    EXPECT_LT(player.frames, 200);
    EXPECT_EQ(quarn::pebblewick::Kernel::instance(), nullptr);
    EXPECT_FALSE(quarn::graphics::Display::isDisplayOpen());

    const std::string options = kernel::filesystem::findUserDataFile("options.txt");
    ASSERT_FALSE(options.empty());
    quarn::pebblewick::settings::SettingsContainer written;
    written.loadFromFile(options);
    EXPECT_EQ(written.getValue("game.dialog"), "true");
}

} // namespace
