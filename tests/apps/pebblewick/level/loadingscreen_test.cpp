/*
 * Runs a loading screen above a scripted level and checks what it shows, when it lets go and what
 * it leaves behind. start() lists both stages and queues the screen for activation, but nothing
 * moves until frame() updates the manager. The first frame makes the screen active and sets the
 * level loading; each later one takes the next scripted pending count, and a 0 ends the loading.
 * The screen then hands the level over or waits for a key, and needs one more frame to become
 * inactive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/level/loadingscreen.h"
#include "quarn/modules/dds/ddsimporter.h"
#include "tests/apps/pebblewick/level/screentestsupport.h"
#include "tests/support/logcapture.h"

namespace {

using quarn::pebblewick::BaseInputController;
using quarn::pebblewick::LoadingScreen;
using quarn::pebblewick::LoadingScreenRefPtr;
using quarn::pebblewick::Stage;
using quarn::pebblewick::test::ScriptedLevel;

// Widens byte by byte, so it is right for ASCII only: a UTF-8 character of two bytes would become
// two code units.
std::u16string u16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Counts the messages the level's own controller gets.
class LevelController : public BaseInputController
{
public:
    LevelController() : BaseInputController(2) {}
    // Messages are dropped here; the test that uses this controller reads only whether it is
    // enabled.
    void handleMessage(quarn::logic::message::Message*) override {}
};

// A level loading under its screen, set up as the level's start puts it up.
class LoadingScreenTest : public quarn::pebblewick::test::ScreenFixture
{
protected:
    // The list is the script of the level's load steps: {10, 5, 0} keeps it loading for two steps
    // and completes at the third. The level is set to initialising last, when the screen is
    // already listed and queued, so the next frame finds both in place.
    void start(std::vector<std::int32_t> pending)
    {
        level = new ScriptedLevel("tutorial", std::move(pending));
        manager.addStage(level);
        screen = new quarn::pebblewick::test::ScriptedLoadingScreen(level);
        manager.addStage(screen.get());
        manager.activateStage(screen.get());
        level->setState(Stage::STAGE_INITALIZING);
    }
    // The time argument stays 0 and only the step varies, so what a test expects of the screen's
    // clock is the sum of the steps it has passed in.
    void frame(double step = 0.1) { manager.updateStages(0.0, step); }
    std::u16string label() const { return screen->getProgressLabel()->getText(); }
    // Compares addresses only and never looks into the stage it is given.
    bool listed(const Stage* stage) const
    {
        for (const quarn::pebblewick::StageRefPtr& entry : manager.getStages())
            if (entry.get() == stage)
                return true;
        return false;
    }

    // A plain pointer, read only while the manager still lists the level and set anew by start().
    // The screen is held by a counted reference instead, because tests ask for its state after it
    // has left the stage list.
    ScriptedLevel* level = nullptr;
    LoadingScreenRefPtr screen;
};

TEST_F(LoadingScreenTest, MovesTheLevelThroughLoadingAndHandsItOverInTheFrameItCompletes)
{
    // Four frames lead to the hand-over: the first starts the loading, the second and third take
    // the counts 10 and 5, and the fourth takes the 0.
    start({10, 5, 0});
    frame();
    EXPECT_EQ(screen->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADING) << "loading begins at the screen's first update";
    // There is a space before the number until the first load step. Labels written from a pending
    // count have none, as in "Loading...45%".
    EXPECT_EQ(label(), u16("Loading... 0%"));
    frame();
    frame();
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADING);
    frame();
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(level->updates, 1) << "the level runs in the frame of the hand-over";
    EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE);
    EXPECT_TRUE(listed(screen.get()));
    frame();
    EXPECT_EQ(screen->getState(), Stage::STAGE_INACTIVE);
    EXPECT_FALSE(listed(screen.get())) << "the screen leaves the stage list when taken down";
    EXPECT_EQ(level->updates, 2);
}

TEST_F(LoadingScreenTest, CountsUpToNinetyPercentAgainstTheLargestPendingCountSeen)
{
    struct Case
    {
        std::vector<std::int32_t> pending;
        std::vector<std::string> labels;
    };
    // The percentage is 90 × (largest − pending) / largest, rounded. 10 then 5 gives 45, 3 then 1
    // gives 60, and 1000 then 1 gives 89.91, which shows as 90.
    const Case cases[] = {
        {{10, 5, 0}, {"Loading...0%", "Loading...45%"}},
        {{3, 1, 0}, {"Loading...0%", "Loading...60%"}},
        // A count that rises is measured against the new largest: the bar goes back.
        {{10, 5, 20, 10, 0}, {"Loading...0%", "Loading...45%", "Loading...0%", "Loading...45%"}},
        // Never above 90 while resources are pending.
        {{1000, 1, 0}, {"Loading...0%", "Loading...90%"}},
    };
    for (const Case& test : cases) {
        start(test.pending);
        frame();
        std::vector<std::string> seen;
        // Reads the label after each load step and leaves before reading it in the frame that
        // takes the 0, so a list of three counts gives two labels.
        for (;;) {
            frame();
            if (level->getState() != Stage::STAGE_LOADING)
                break;
            const std::u16string text = label();
            seen.emplace_back(text.begin(), text.end());
        }
        EXPECT_EQ(seen, test.labels) << test.pending.size() << " steps";
        // Otherwise the finished level and its screen would stay in the stage list and be updated
        // along with the next pair.
        manager.clearStages();
    }
}

TEST_F(LoadingScreenTest, InPressAKeyModeWaitsWithTheLevelsInputOffUntilAKeyIsReleased)
{
    settings->setValue("game.loadingscreen.pressakey", "true");
    start({2, 0});
    quarn::core::RefPtr<LevelController> own(new LevelController);
    level->addInputController(own.get());
    frame();
    BaseInputController* controller = quarn::pebblewick::test::screenController(*screen);
    ASSERT_NE(controller, nullptr);
    // The screen must not remember this early release either: further down the level still stops
    // at STAGE_LOADINGCOMPLETE.
    quarn::pebblewick::test::sendMessage(*controller, "keyup");
    frame();
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADING) << "a release before the level is loaded does nothing";

    // The first of these frames takes the 0 and completes the loading; the second shows that the
    // level stays put while no key comes.
    frame(0.25);
    frame(0.25);
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE);
    EXPECT_FALSE(own->isEnabled()) << "the key that ends the wait must not reach the level";
    EXPECT_EQ(screen->getState(), Stage::STAGE_ACTIVE);
    // The label blinks: the press text in the first half of each second of
    // the screen's clock, which stands at 0.7 s here.
    std::vector<std::u16string> blink;
    // The four steps bring the clock to 0.95, 1.2, 1.45 and 1.7 s. Only 1.2 and 1.45 lie in the
    // first half of a second, so the text shows in the middle two.
    for (int i = 0; i < 4; ++i) {
        frame(0.25);
        blink.push_back(label());
    }
    const std::u16string press = u16("Press a key");
    EXPECT_EQ(blink, (std::vector<std::u16string>{u"", press, press, u""}));

    // A press alone must not end the wait, and the frame after it gives the screen the chance to
    // react wrongly.
    quarn::pebblewick::test::sendMessage(*controller, "keydown");
    frame();
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE);
    // The release takes effect while the message is handled: no frame runs between it and the
    // checks on both stages.
    quarn::pebblewick::test::sendMessage(*controller, "keyup");
    EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE);
    EXPECT_TRUE(own->isEnabled());
    EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE);
    frame();
    EXPECT_EQ(screen->getState(), Stage::STAGE_INACTIVE);
}

TEST_F(LoadingScreenTest, WaitsForAKeyOnlyWhenAskedAndNeitherTestingNorBaking)
{
    struct Case
    {
        const char* pressAKey;
        const char* test;
        const char* bake;
        bool waits;
    };
    // The first row waits, and each other row changes one setting from it, so a failure points at
    // a single condition.
    const Case cases[] = {{"true", "false", "false", true},
                          {"false", "false", "false", false},
                          {"true", "true", "false", false},
                          {"true", "false", "true", false}};
    for (const Case& test : cases) {
        settings->setValue("game.loadingscreen.pressakey", test.pressAKey);
        settings->setValue("game.test", test.test);
        settings->setValue("game.bake", test.bake);
        start({0});
        frame();
        frame();
        EXPECT_EQ(screen->waitsForKey(), test.waits);
        EXPECT_EQ(level->getState(), test.waits ? Stage::STAGE_LOADINGCOMPLETE : Stage::STAGE_ACTIVE)
            << test.pressAKey << " " << test.test << " " << test.bake;
        manager.clearStages();
    }
}

TEST_F(LoadingScreenTest, WhileUpSwitchesVSyncSleepingAndFullMipmapsOffAndRestoresThemWhenTakenDown)
{
    settings->setValue("renderer.maxMipmapSize", "262144");
    settings->setValue("display.vsync", "true");
    quarn::pebblewick::kernel::SleepOnFocusLostHook& sleep = quarn::pebblewick::kernel::SleepOnFocusLostHook::instance();
    start({0});
    // Drops what was recorded before the screen came up, leaving only the switches made by the
    // frames below.
    display->vsyncModes.clear();
    frame();
    EXPECT_EQ(display->vsyncModes, std::vector<int>{0});
    EXPECT_FALSE(sleep.isEnabled());
    EXPECT_EQ(quarn::dds::DDSImporter::maxMipmapSize, 262144u);
    const auto& providers = quarn::assets::ResourceManager::instance().getProviders();
    EXPECT_EQ(std::count(providers.begin(), providers.end(), screen->getResourceProvider()), 0)
        << "the level's loading counts only the level's resources";
    // The first of these two frames hands the level over, the second takes the screen down and
    // restores the settings.
    frame();
    frame();
    EXPECT_EQ(screen->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(display->vsyncModes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(sleep.isEnabled());
    EXPECT_EQ(quarn::dds::DDSImporter::maxMipmapSize, 0u);
    EXPECT_TRUE(screen->getScene()->getChildren().empty());
}

TEST_F(LoadingScreenTest, AMipmapLimitOfZeroOrMissingSetsNone)
{
    for (const char* limit : {"0", "-5", ""}) {
        // 77 is a marker: a limit written by the screen would replace it. It is set in each round,
        // so that taking down the previous screen cannot affect the result.
        quarn::dds::DDSImporter::maxMipmapSize = 77;
        settings->setValue("renderer.maxMipmapSize", limit);
        start({5});
        frame();
        EXPECT_EQ(quarn::dds::DDSImporter::maxMipmapSize, 77u) << "'" << limit << "'";
        manager.clearStages();
    }
    // The limit is a static member and outlives the test, so the marker must not stay for later
    // ones.
    quarn::dds::DDSImporter::maxMipmapSize = 0;
}

TEST_F(LoadingScreenTest, ShowsItsPictureAndTheHintAndCentresTheLabel)
{
    addTexture("textures.levelloadingscreen");
    settings->setValue("game.loadingscreen.numhints", "1");
    settings->setValue("game.loadingscreen.hint1", "Mind the gap");
    start({5});
    frame();
    EXPECT_EQ(texts(*screen), (std::vector<std::u16string>{u"Mind the gap", u"Loading... 0%"}));
    const auto& children = screen->getScene()->getChildren();
    ASSERT_GE(children.size(), 4u) << "camera, picture, hint, label";
    const quarn::math::Vector& picture = children[1]->getScale();
    EXPECT_FLOAT_EQ(picture.x, 960.0f);
    EXPECT_FLOAT_EQ(picture.y, 540.0f);
    quarn::gui::GuiText* label = screen->getProgressLabel();
    // Centred to within the half pixel that puts it on the pixel edges.
    const float x = screen->getLabelNode()->getTranslation().x;
    // Centring puts the node at minus half the text width. A width of 100 asks for -50, which has
    // to move to -49.5 or -50.5; a width of 101 gives -50.5 as it is.
    EXPECT_LE(std::abs(x + 0.5f * float(label->textWidth(label->getText()))), 0.5f);
    EXPECT_EQ(x - std::floor(x), 0.5f) << x;
    EXPECT_GT(label->textWidth(label->getText()), 0);
}

// The hint walk visits all n keys from after the drawn start and keeps the
// last one the settings hold.
TEST_F(LoadingScreenTest, PicksTheHintNumberedByTheDrawOrTheLastOneThatExists)
{
    struct Case
    {
        std::vector<int> present;
        int count;
        int start;
        std::string key;
    };
    // For a count of 3 the walk goes 1 2 3 from start 0, 2 3 1 from start 1 and 3 1 2 from start
    // 2, so with all keys present 3, 1 and 2 win. With hint2 alone the start makes no difference,
    // and with no key the result is empty.
    const Case cases[] = {
        {{1, 2, 3}, 3, 0, "game.loadingscreen.hint3"},
        {{1, 2, 3}, 3, 1, "game.loadingscreen.hint1"},
        {{1, 2, 3}, 3, 2, "game.loadingscreen.hint2"},
        {{2}, 3, 0, "game.loadingscreen.hint2"},
        {{2}, 3, 1, "game.loadingscreen.hint2"},
        {{2}, 3, 2, "game.loadingscreen.hint2"},
        {{}, 3, 1, ""},
    };
    for (const Case& test : cases) {
        // Keys left from an earlier case would win the walk: with hint3 still set, {2} from start
        // 0 would give hint3.
        resetSettings();
        for (int number : test.present)
            settings->setValue("game.loadingscreen.hint" + std::to_string(number), "hint");
        EXPECT_EQ(LoadingScreen::pickHintKey(test.count, test.start), test.key)
            << test.present.size() << " keys, start " << test.start;
    }
}

TEST_F(LoadingScreenTest, HintCountsGiveNoHintEllipsisOrACappedWalk)
{
    struct Case
    {
        const char* count;
        const char* hint1;
        bool shown;
        std::u16string text;
    };
    const Case cases[] = {
        {"0", "Jump", false, u""},
        {"", "Jump", false, u""},
        {"2", nullptr, true, u"..."},
        {"1", "Jump", true, u"Jump"},
        // A count from a careless settings file must not loop for ever.
        {"2000000000", "Jump", true, u"Jump"},
    };
    for (const Case& test : cases) {
        resetSettings();
        settings->setValue("game.loadingscreen.numhints", test.count);
        // A null hint1 leaves the key out of the settings altogether, which is what brings up the
        // "..." text.
        if (test.hint1)
            settings->setValue("game.loadingscreen.hint1", test.hint1);
        // Built without a level and not put into the stage list: addHint() works without either.
        LoadingScreenRefPtr shown(new LoadingScreen(nullptr));
        quarn::test::LogCapture log;
        shown->addHint();
        ASSERT_EQ(shown->getHint() != nullptr, test.shown) << test.count;
        if (test.shown) {
            EXPECT_EQ(shown->getHint()->getText(), test.text) << test.count;
        }
        // The std::string makes this a comparison of contents and not of pointers. Only the capped
        // count may be mentioned in the log.
        EXPECT_EQ(log.contains("game.loadingscreen.numhints"), std::string(test.count) == "2000000000");
    }
}

} // namespace
