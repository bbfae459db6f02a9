/*
 * Covers how control names become bindings, how action names in texts are replaced by those
 * controls, and how screenshots are saved. Control::fromName() looks a name up and displayName()
 * goes back, so the tests compare both directions. expandControlNames() takes a control first from
 * the user's controls.txt and then from the settings, which the tests fill through a layer in the
 * process-wide registry. The fixtures stand on a user files base that supplies the working and
 * data folders. The last test checks the shipped defaults against the same name tables.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/pellix/controllers/control.h"
#include "apps/pebblewick/pellix/controllers/controlnames.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/controllers/screenshot.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/rendertarget.h"
#include "tests/apps/pebblewick/kernel/userfilesfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::pellix::test {
namespace {

using controllers::Control;
using controllers::ControlRefPtr;

TEST(ControlTest, NamesReadBackAsTheBindingTheyName)
{
    struct Case
    {
        const char* name;
        int kind;
        int value;
        const char* shown;
    };
    // Case decides between tables: "left" is a key while "LEFT" is a pad button, and "lmb" is not
    // "LMB". The fallback shows as "A" too, so a wrong name can be told from the name that comes
    // back.
    const Case cases[] = {
        {"space", Control::KIND_KEY, 32, "space"},
        {"lctrl", Control::KIND_KEY, 306, "lctrl"},
        {"left", Control::KIND_KEY, 276, "left"},
        {"LMB", Control::KIND_MOUSE_BUTTON, 0, "LMB"},
        {"RMB", Control::KIND_MOUSE_BUTTON, 2, "RMB"},
        {"GUIDE", Control::KIND_PAD_BUTTON, 14, "GUIDE"},
        {"LEFT", Control::KIND_PAD_BUTTON, 12, "LEFT"},
        {"RT", Control::KIND_PAD_AXIS, Control::AXIS_RT, "RT"},
        {"LS", Control::KIND_PAD_AXIS, Control::AXIS_LS, "LS"},
        // Names in no table, or in the wrong case, bind the pad's "A".
        {"Space", Control::KIND_PAD_BUTTON, 0, "A"},
        {"lmb", Control::KIND_PAD_BUTTON, 0, "A"},
        {"", Control::KIND_PAD_BUTTON, 0, "A"},
    };
    for (const Case& c : cases) {
        const ControlRefPtr control = Control::fromName(c.name, "jump");
        EXPECT_EQ(control->getKind(), c.kind) << c.name;
        // Each kind keeps its value behind its own accessor, so the one to compare is picked by
        // the expected kind.
        const int value = c.kind == Control::KIND_KEY            ? control->getKeyCode()
                          : c.kind == Control::KIND_MOUSE_BUTTON ? control->getMouseButton()
                          : c.kind == Control::KIND_PAD_BUTTON   ? control->getPadButton()
                                                                 : control->getPadAxis();
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(control->narrowDisplayName(), c.shown) << c.name;
        EXPECT_EQ(control->getAction(), "jump");
    }
}

// These values lie just outside the named ones: mouse button 2 and pad button 14 have names, 3 and
// 15 have none. A negative index must give an empty name as well.
TEST(ControlTest, ValuesWithoutANameShowNothing)
{
    EXPECT_EQ(Control(Control::KeyTag{}, "a", 200).displayName(), L"");
    EXPECT_EQ(Control(Control::MouseTag{}, "a", 3).displayName(), L"");
    EXPECT_EQ(Control(Control::PadButtonTag{}, "a", 15).displayName(), L"");
    EXPECT_EQ(Control(Control::PadButtonTag{}, "a", -1).displayName(), L"");
}

TEST(ControlTest, KeyboardMatchingLooksAtKindKeyAndMouseButtonOnly)
{
    const Control key(Control::KeyTag{}, "jump", 32);
    EXPECT_TRUE(key == Control(Control::KeyTag{}, "", 32)) << "the action does not matter";
    EXPECT_FALSE(key == Control(Control::KeyTag{}, "jump", 33));
    // Both values are 0, so only the kind tells the two apart.
    EXPECT_FALSE(Control(Control::MouseTag{}, "", 0) == Control(Control::KeyTag{}, "", 0));
    EXPECT_TRUE(Control(Control::PadButtonTag{}, "", 3) == Control(Control::PadButtonTag{}, "", 5))
        << "pad values are not compared";
}

// Puts three bindings into a settings layer of its own. The pad's control for an action is stored
// under the action's name with "Pad" added.
class ControlNamesTest : public quarn::test::UserFilesTest
{
protected:
    // The base sets up the user's folders first. The layer goes into a registry shared by the
    // whole process, so TearDown pops it by name before the base cleans up.
    void SetUp() override
    {
        UserFilesTest::SetUp();
        settings::SettingsContainer& layer = kernel::Settings::registryMutable().pushLayer("controlnames");
        layer.setValue("controls.use_laser", "LMB");
        layer.setValue("controls.use_laserPad", "LT");
        layer.setValue("controls.jump", "space");
    }
    void TearDown() override
    {
        kernel::Settings::registryMutable().popLayer("controlnames");
        UserFilesTest::TearDown();
    }
    // Writes the file and dates it back by the given seconds, so two writes in one test get
    // clearly different times however coarse the file clock is. The temporary stream closes at the
    // end of its statement; the time is set after that, because a later flush would overwrite it.
    void writeControls(const std::string& text, int secondsAgo)
    {
        const std::filesystem::path path = work / "controls.txt";
        std::ofstream(path) << text;
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(secondsAgo));
    }
};

// The replaced name is put in single quotes and the brackets go. A name without a setting leaves
// just the quotes, and two names in a row are both replaced.
TEST_F(ControlNamesTest, ActionNamesInAngleBracketsBecomeTheirControls)
{
    using controllers::expandControlNames;
    EXPECT_EQ(expandControlNames(L"Press <use_laser> to cut", false), L"Press 'LMB' to cut");
    EXPECT_EQ(expandControlNames(L"Press <use_laser> to cut", true), L"Press 'LT' to cut");
    EXPECT_EQ(expandControlNames(L"<jump><jump>!", false), L"'space''space'!");
    EXPECT_EQ(expandControlNames(L"<unknown>", false), L"''") << "a missing key is empty";
    EXPECT_EQ(expandControlNames(L"no controls", false), L"no controls");
    EXPECT_EQ(expandControlNames(L"<use_laser>", false), expandControlNames(L"<use_laser>"))
        << "without a level, the keyboard";
}

// A name counts from the last opening bracket before a closing one. In "a <b <jump>" the first
// bracket therefore stays as text and only <jump> is replaced; a bracket that is never closed
// stays too.
TEST_F(ControlNamesTest, AnUnclosedBracketKeepsItsText)
{
    using controllers::expandControlNames;
    EXPECT_EQ(expandControlNames(L"Jump with <jump> or 3 < 4", false), L"Jump with 'space' or 3 < 4");
    EXPECT_EQ(expandControlNames(L"tail <jump", false), L"tail <jump");
    EXPECT_EQ(expandControlNames(L"a <b <jump>", false), L"a <b 'space'");
}

// The file holds use_laser alone, so jump still comes from the settings layer. The two writes are
// dated 20 and 10 seconds back, and that difference makes the change visible.
TEST_F(ControlNamesTest, TheControlsFileWinsAndIsReadAgainWhenItChanges)
{
    using controllers::expandControlNames;
    writeControls("[controls]\nuse_laser = e\n", 20);
    EXPECT_EQ(expandControlNames(L"<use_laser> <jump>", false), L"'e' 'space'");
    writeControls("[controls]\nuse_laser = RMB\n", 10);
    EXPECT_EQ(expandControlNames(L"<use_laser>", false), L"'RMB'") << "a changed file is read again";
    std::filesystem::remove(work / "controls.txt");
    EXPECT_EQ(expandControlNames(L"<use_laser>", false), L"'LMB'") << "a removed file counts no more";
}

TEST_F(ControlNamesTest, AnUnchangedControlsFileIsNotReadAgain)
{
    using controllers::expandControlNames;
    writeControls("[controls]\nuse_laser = e\n", 20);
    const auto written = std::filesystem::last_write_time(work / "controls.txt");
    EXPECT_EQ(expandControlNames(L"<use_laser>", false), L"'e'");
    // Same size, same time: the file counts as the one already read.
    std::ofstream(work / "controls.txt") << "[controls]\nuse_laser = q\n";
    // Puts the old time back. The rewrite itself gives the file a new time, which would cause
    // another read.
    std::filesystem::last_write_time(work / "controls.txt", written);
    EXPECT_EQ(expandControlNames(L"<use_laser>", false), L"'e'");
}

// A target that hands out a 2 x 2 picture.
class PictureTarget : public quarn::graphics::RenderTarget
{
public:
    void bind() override {}
    void unbind() override {}
    void clear(std::uint32_t, const quarn::graphics::Color&, float) override {}
    // Gives the buffer its size and format without writing pixels; that is enough for an image
    // that can be saved.
    void readPixels(quarn::graphics::PixelBuffer& destination) override
    {
        destination.create(2, 2, quarn::graphics::PixelFormat::RGBA8888);
    }
};

class ScreenshotTest : public quarn::test::UserFilesTest
{
};

// The PNG files in a folder.
int pngsIn(const std::filesystem::path& folder)
{
    // The iterator takes an error code, so a folder that does not exist counts as 0 pictures
    // instead of throwing.
    int pngs = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The PNG signature has one byte before the letters, hence the + 1 below. The array starts
        // zeroed, so a shorter file fails the comparison.
        char signature[4] = {};
        file.read(signature, 4);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << entry.path();
        ++pngs;
    }
    return pngs;
}

TEST_F(ScreenshotTest, AFrameBufferIsSavedAsAPngAmongTheUsersFilesWhereverTheGameRuns)
{
    struct Case
    {
        bool retail;
        const char* where;
    };
    // A developer's files stay beside the assets; a player's go to the data
    // folder, even when the game's own folder takes files.
    for (const Case& c : {Case{false, "the working directory"}, Case{true, "the data folder"}}) {
        SCOPED_TRACE(c.where);
        // Forgets the folder chosen in the previous round; otherwise the second case would go on
        // saving where the first did.
        pebblewick::kernel::filesystem::resetUserDataPath();
        pebblewick::kernel::isRetail = c.retail;
        const std::filesystem::path folder = c.retail ? dataHome / "pebblewick" : work;
        ASSERT_FALSE(pebblewick::kernel::filesystem::createUserDataFileAndSetPath("logfile.txt", "pebblewick").empty());
        // Counted for each round, so the check is for exactly one new picture and not for a total.
        const int before = pngsIn(folder);

        quarn::test::LogCapture log;
        quarn::core::RefPtr<PictureTarget> target = new PictureTarget;
        controllers::takeScreenshot(target.get());
        EXPECT_EQ(pngsIn(folder), before + 1);
        // The log names the whole path, not a name relative to a folder
        // nobody sees.
        EXPECT_TRUE(log.contains("Saving screenshot to " + (folder / "screenshot_").string())) << log.text();
    }
    // The developer round left one picture in the working folder, and the retail round must not
    // add a second.
    EXPECT_EQ(pngsIn(work), 1) << "the player's picture is not beside the game";
}

// Covers the two ways of getting no picture: no target at all, and a target that leaves the buffer
// empty. Both end in a log line, and no file, not even a partial one, is left in the folder.
TEST_F(ScreenshotTest, FailuresAreLoggedAndPlayGoesOn)
{
    quarn::test::LogCapture log;
    controllers::takeScreenshot(nullptr);
    EXPECT_TRUE(log.contains("Can't access frame buffer"));

    // An empty capture cannot be written.
    class EmptyTarget : public PictureTarget
    {
        void readPixels(quarn::graphics::PixelBuffer&) override {}
    };
    quarn::core::RefPtr<EmptyTarget> empty = new EmptyTarget;
    controllers::takeScreenshot(empty.get());
    EXPECT_TRUE(log.contains("Failed to capture image"));
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

} // namespace
} // namespace quarn::pebblewick::pellix::test

namespace quarn::pebblewick::pellix::test {
namespace {

// A misspelt default would silently bind the pad's "A".
TEST(ControlTest, TheShippedDefaultsBindEveryActionByAKnownName)
{
    settings::SettingsContainer defaults;
    defaults.loadFromFile((std::filesystem::path(QUARN_SOURCE_DIR) / "assets" / "defaults.txt").string());
    for (int action = 0; action < controllers::InputController::ACTION_COUNT; ++action)
        for (const std::string suffix : {"", "Pad"}) {
            const std::string key =
                std::string("controls.") + controllers::InputController::ACTION_NAMES[action] + suffix;
            ASSERT_TRUE(defaults.hasValue(key)) << key;
            const ControlRefPtr control = Control::fromName(defaults.getValue(key), "");
            // Reading the name back finds misspellings: an unknown name turns into "A", which then
            // differs from the text in the defaults.
            EXPECT_EQ(control->narrowDisplayName(), defaults.getValue(key)) << key;
            // Relies on the order of the kinds: keys and mouse buttons are numbered from KIND_KEY
            // up, the pad kinds below it. Plain actions must fall in the first group, those ending
            // in "Pad" in the second.
            EXPECT_EQ(control->getKind() >= Control::KIND_KEY, suffix.empty()) << key;
        }
    EXPECT_TRUE(defaults.getBoolValue("input.rumble"));
}

} // namespace
} // namespace quarn::pebblewick::pellix::test
