/*
 * Follows the logo and retro loading screens frame by frame while a level loads beneath them. A
 * logo screen shows its numbered logos one after another and then the loading picture, and hands
 * the level over only when the loading is complete and that last picture is up, whichever comes
 * later. Frame counts are therefore the main evidence, and they rest on steps of 0.25 s and one
 * load step a frame after the first. The remaining tests check how the intro and a retro level put
 * up their own screens, without loading them to the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/pebblewick/kernel/sleeponfocuslosthook.h"
#include "apps/pebblewick/level/intro.h"
#include "apps/pebblewick/level/logoscreen.h"
#include "apps/pebblewick/level/retrolevel.h"
#include "apps/pebblewick/level/retroloadingscreen.h"
#include "tests/apps/pebblewick/level/screentestsupport.h"

namespace {

using quarn::pebblewick::LogoScreen;
using quarn::pebblewick::LogoScreenRefPtr;
using quarn::pebblewick::RetroLoadingScreen;
using quarn::pebblewick::Stage;
using quarn::pebblewick::StageRefPtr;

// A level whose load steps report the next pending count of a list, a
// count of 0 finishing the loading; nothing else is built.
class LogoLevel : public quarn::pebblewick::Level
{
public:
    // Takes the counts in the order in which the load steps will report them; {5, 0} completes at
    // the second step.
    LogoLevel(const std::string& name, std::vector<std::int32_t> pending)
        : Level(name, ""), m_pending(std::move(pending))
    {
    }
    // Sets the state and does not call Level::init(), so none of the level's own set-up runs.
    void init() override { setState(STAGE_INITALIZING); }
    void deinit() override { setState(STAGE_INACTIVE); }
    void loadStep() override
    {
        // Past the end of the list the count is 0, so an empty or used-up list completes the
        // loading at the next step.
        const std::int32_t pending = m_next < m_pending.size() ? m_pending[m_next++] : 0;
        setResourcesPending(pending);
        if (pending == 0)
            setState(STAGE_LOADINGCOMPLETE);
    }
    // Goes straight to Stage::update() and passes over Level::update(), since none of the level's
    // parts have been built.
    void update(double time, double step) override { Stage::update(time, step); }

private:
    std::vector<std::int32_t> m_pending;
    std::size_t m_next = 0;
};

// Cuts each code unit down to one char, which is right for the ASCII status texts compared here.
std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Three logos and the loading picture, with the level loading under the
// logo screen as the intro's start puts it up. Frames are 0.25 s, so the
// picture time adds up exactly.
class LogoScreenTest : public quarn::pebblewick::test::ScreenFixture
{
protected:
    // The textures have to be known before a screen comes up, because the logos it finds decide
    // how many pictures it has: here three and the loading picture.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        for (const char* key : {"textures.logos.logo0", "textures.logos.logo1", "textures.logos.logo2",
                                "textures.levelloadingscreen"})
            addTexture(key);
    }
    // The first picture is chosen before the screen is activated, so its first frame already shows
    // it.
    void start(std::vector<std::int32_t> pending, std::uint32_t first = 0)
    {
        level = new LogoLevel("00intro", std::move(pending));
        manager.addStage(level);
        screen = new LogoScreen(level);
        screen->setFirstPicture(first);
        manager.addStage(screen.get());
        manager.activateStage(screen.get());
        level->setState(Stage::STAGE_INITALIZING);
    }
    void frame(double step = 0.25) { manager.updateStages(0.0, step); }
    std::string status() const { return narrow(screen->getStatusText()->getText()); }
    // Which pictures are shown, by index.
    std::vector<bool> shown() const
    {
        std::vector<bool> result;
        for (const quarn::objects::NodeRefPtr& picture : screen->getPictures())
            result.push_back(!picture->isHidden());
        return result;
    }
    bool listed(const Stage* stage) const
    {
        for (const StageRefPtr& entry : manager.getStages())
            if (entry.get() == stage)
                return true;
        return false;
    }

    LogoLevel* level = nullptr;
    LogoScreenRefPtr screen;
};

TEST_F(LogoScreenTest, ShowsEachLogoForTwoSecondsThenTheLoadingPictureWithAPercentOfAtMostNinety)
{
    // Still loading when the loading picture comes up.
    std::vector<std::int32_t> pending;
    // 60 counts outlast the 40 frames of the test: the level takes the first at frame 2 and is
    // still loading at the end, so the percentage can be read to the last frame.
    for (int i = 60; i > 0; --i)
        pending.push_back(i);
    start(pending);
    frame();
    ASSERT_EQ(screen->getPictures().size(), 4u) << "three logos and the loading picture";
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(level->getState(), Stage::STAGE_LOADING);

    std::vector<int> switchFrames;
    std::uint32_t current = 0;
    for (int n = 2; n <= 40; ++n) {
        frame();
        if (screen->getCurrentPicture() != current) {
            current = screen->getCurrentPicture();
            switchFrames.push_back(n);
        }
        if (!screen->onLastPicture()) {
            EXPECT_EQ(status(), "") << "no percentage over a logo, frame " << n;
            continue;
        }
        const std::string text = status();
        // rfind() from position 0 is a test for the prefix. The prefix has ten characters, so
        // substr(10) starts at the number, and stoi() stops at the percent sign.
        ASSERT_EQ(text.rfind("Loading...", 0), 0u) << text;
        ASSERT_EQ(text.back(), '%');
        const int percent = std::stoi(text.substr(10));
        EXPECT_GT(percent, 0);
        EXPECT_LE(percent, 90);
    }
    // A switch when the time has passed 2 s: the ninth frame of 0.25 s.
    EXPECT_EQ(switchFrames, (std::vector<int>{9, 18, 27}));
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(screen->getHighestPending(), 60);
}

TEST_F(LogoScreenTest, ALoadedLevelWaitsForTheLoadingPictureAndIsThenHandedOver)
{
    // Frame 1 starts the loading, frame 2 takes the 5 and frame 3 the 0. The level then waits
    // through three logos of nine frames each, to frame 27.
    start({5, 0});
    int frames = 0;
    // The bound of 100 ends the loop if the level is never handed over, and the check of the frame
    // count then fails.
    while (level->getState() != Stage::STAGE_ACTIVE && frames < 100) {
        frame();
        ++frames;
        if (frames == 3) {
            EXPECT_EQ(level->getState(), Stage::STAGE_LOADINGCOMPLETE) << "loaded early";
        }
    }
    EXPECT_EQ(frames, 27) << "handed over in the frame the loading picture comes up";
    EXPECT_EQ(status(), "Starting...");
    EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE);
    frame();
    EXPECT_EQ(screen->getState(), Stage::STAGE_INACTIVE);
    EXPECT_FALSE(listed(screen.get()));
}

TEST_F(LogoScreenTest, AdvancesOnePictureAnUpdateAtMostAndStartsOnTheFirstPictureGiven)
{
    start({100});
    // Ten seconds would cover all three logos at 2 s each, yet the screen moves on by one picture.
    frame(10.0);
    EXPECT_EQ(screen->getCurrentPicture(), 1u) << "a long frame shows the next picture only";
    frame(10.0);
    frame(10.0);
    frame(10.0);
    EXPECT_EQ(screen->getCurrentPicture(), 3u) << "the loading picture stays";
    manager.clearStages();

    start({100}, 2);
    frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    manager.clearStages();

    // A first picture past the end starts on the loading picture.
    start({100}, 9);
    frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(LogoScreenTest, LogosEndAtTheFirstMissingNumber)
{
    // logo3 is missing, so the search ends after logo2 and the count stays at four.
    addTexture("textures.logos.logo4");
    start({100});
    frame();
    EXPECT_EQ(screen->getPictures().size(), 4u) << "logo4 follows a gap and is not shown";
}

TEST_F(LogoScreenTest, TheIntroLoadsUnderTheLogoScreen)
{
    // No frame is run in this test: startLoading() has only listed and queued the logo screen, and
    // the real intro does not get to load anything.
    quarn::core::RefPtr<quarn::pebblewick::Intro> intro(new quarn::pebblewick::Intro("00intro", ""));
    manager.addStage(intro.get());
    intro->startLoading();
    EXPECT_EQ(intro->getState(), Stage::STAGE_INITALIZING);
    // Makes sure there is an entry before front() is called on the queue.
    ASSERT_EQ(manager.getActivationQueue().size(), 1u);
    auto* logos = dynamic_cast<LogoScreen*>(manager.getActivationQueue().front().get());
    ASSERT_NE(logos, nullptr);
    EXPECT_EQ(logos->getLevel(), intro.get());
    EXPECT_EQ(logos->getName(), "loadingscreen");
    EXPECT_TRUE(listed(logos));
}

// Both screens switch vertical sync and sleeping off while up, take their
// own resources out of the count, and restore and leave the list at the end.
TEST_F(LogoScreenTest, BothScreensSwitchTheLoadingModeOnWhileUpAndOffWhenTakenDown)
{
    // With vertical sync wanted by the settings, the restore shows up as a 1 behind the 0 recorded
    // while the screen is up.
    settings->setValue("display.vsync", "true");
    quarn::pebblewick::kernel::SleepOnFocusLostHook& sleep =
        quarn::pebblewick::kernel::SleepOnFocusLostHook::instance();
    for (bool retro : {false, true}) {
        level = new LogoLevel("level", {0});
        manager.addStage(level);
        StageRefPtr up =
            retro ? StageRefPtr(new RetroLoadingScreen(level)) : StageRefPtr(new LogoScreen(level));
        // Starts on the loading picture, which is index 3. Otherwise the logos would hold up the
        // hand-over until frame 27, and the three frames below would not be enough. The cast is
        // right because this branch runs only when a LogoScreen was made.
        if (!retro)
            static_cast<LogoScreen*>(up.get())->setFirstPicture(3);
        manager.addStage(up.get());
        manager.activateStage(up.get());
        level->setState(Stage::STAGE_INITALIZING);
        display->vsyncModes.clear();
        frame();
        EXPECT_EQ(display->vsyncModes, std::vector<int>{0}) << retro;
        EXPECT_FALSE(sleep.isEnabled());
        const auto& providers = quarn::assets::ResourceManager::instance().getProviders();
        EXPECT_EQ(std::count(providers.begin(), providers.end(), up->getResourceProvider()), 0);
        EXPECT_EQ(up->getScene()->getChildren().empty(), false) << "the picture is up";
        // This frame takes the 0 and hands the level over; the next one takes the screen down.
        frame();
        frame();
        EXPECT_EQ(level->getState(), Stage::STAGE_ACTIVE) << retro;
        EXPECT_EQ(up->getState(), Stage::STAGE_INACTIVE);
        EXPECT_EQ(display->vsyncModes, (std::vector<int>{0, 1}));
        EXPECT_TRUE(sleep.isEnabled());
        EXPECT_TRUE(up->getScene()->getChildren().empty());
        EXPECT_FALSE(listed(up.get()));
        manager.clearStages();
    }
}

TEST_F(LogoScreenTest, ARetroLevelLoadsUnderTheRetroScreenWhichHandsOverAtOnce)
{
    quarn::core::RefPtr<quarn::pebblewick::RetroLevel> retro(new quarn::pebblewick::RetroLevel("pong", ""));
    EXPECT_TRUE(retro->isRetroLevel());
    EXPECT_FALSE(retro->isStatisticsVisible());
    manager.addStage(retro.get());
    // The level itself makes and queues its screen, so the test has to fetch it from the
    // activation queue before the frame below.
    retro->startLoading();
    EXPECT_EQ(retro->getState(), Stage::STAGE_INITALIZING);
    ASSERT_EQ(manager.getActivationQueue().size(), 1u);
    auto* screenUp = dynamic_cast<RetroLoadingScreen*>(manager.getActivationQueue().front().get());
    ASSERT_NE(screenUp, nullptr);
    EXPECT_EQ(screenUp->getLevel(), retro.get());
    frame();
    EXPECT_EQ(retro->getState(), Stage::STAGE_LOADING);
    EXPECT_TRUE(texts(*screenUp).empty()) << "no text and no percentage";
}

} // namespace
