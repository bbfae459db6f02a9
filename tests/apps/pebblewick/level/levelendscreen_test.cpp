/*
 * Checks the screen shown after a level: the achievement icons, the run's values beside the
 * record, the fitting of texts and images, and the handover to the next stage. The fixture makes a
 * profile of its own the current one, since the screen takes the level's record from there. Tests
 * that place things directly call computeScreenArea first, and positions are converted to a canvas
 * of 2048 x 1152 so that the expected values do not depend on the display's size. The leaving
 * tests drive the screen through the stage manager with small time steps and send it key releases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/level/levelendscreen.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "quarn/visuals/quad.h"
#include "tests/apps/pebblewick/level/screentestsupport.h"

namespace {

using quarn::pebblewick::Level;
using quarn::pebblewick::LevelEndScreen;
using quarn::pebblewick::LevelEndScreenRefPtr;
using quarn::pebblewick::Stage;
using quarn::pebblewick::persistence::HighScore;
using quarn::pebblewick::persistence::PlayerProfile;
using quarn::pebblewick::pellix::PlayerProgress;
using quarn::pebblewick::test::xyz;

class LevelEndScreenTest : public quarn::pebblewick::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        previousProfile = PlayerProfile::current();
        PlayerProfile::setCurrent(profile.get());
    }
    void TearDown() override
    {
        // The current profile is a plain global pointer, while the fixture's profile dies with the
        // fixture. It has to be put back here, also for tests that set yet another one.
        PlayerProfile::setCurrent(previousProfile);
        ScreenFixture::TearDown();
    }

    // Where a node's centre lies on the 2048 x 1152 canvas of the screen area.
    static std::pair<float, float> onCanvas(const LevelEndScreen& screen, const quarn::objects::Node& node)
    {
        // The area has its origin in the middle with y upwards, the canvas at the top left with y
        // downwards. On an area of 1820 x 1024 a node at (0, 0) therefore gives (1024, 576).
        const float w = screen.getScreenWidth();
        const float h = screen.getScreenHeight();
        const quarn::math::Vector& at = node.getTranslation();
        return {(at.x + w * 0.5f) * 2048.0f / w, (h * 0.5f - at.y) * 1152.0f / h};
    }
    // Looks only at the scene's direct children. A node without a visual counts as none, since
    // dynamic_cast of a null pointer gives null.
    static int quadCount(const Stage& stage)
    {
        int count = 0;
        for (const quarn::objects::NodeRefPtr& child : stage.getScene()->getChildren())
            count += dynamic_cast<quarn::visuals::Quad*>(child->getVisual()) ? 1 : 0;
        return count;
    }

    quarn::core::RefPtr<PlayerProfile> profile{new PlayerProfile("tester")};
    PlayerProfile* previousProfile = nullptr;
};

TEST_F(LevelEndScreenTest, AchievementIconsFormOneOrTwoCentredRowsOfAtMostSixteen)
{
    struct Case
    {
        int unlocked;
        std::vector<int> rows;
    };
    // Four icons still share a row, while five are split with the larger part on top, 3 and 2.
    // Seventeen are one more than fit, so the last is left out and the rows stay at 8 and 8.
    const Case cases[] = {{1, {1}}, {4, {4}}, {5, {3, 2}}, {16, {8, 8}}, {17, {8, 8}}};
    for (const Case& test : cases) {
        LevelEndScreenRefPtr screen(new LevelEndScreen(nullptr));
        screen->computeScreenArea();
        // The modulo keeps the ids within the built-in achievements; ids repeat once there are
        // more unlocks than those.
        for (int i = 0; i < test.unlocked; ++i)
            screen->getProgress().editAchievements().push_back(i % PlayerProfile::NUMBER_OF_BUILTIN_ACHIEVEMENTS);
        screen->showAchievements(profile.get());
        screen->showAchievements(profile.get());
        const int shown = std::min(test.unlocked, LevelEndScreen::MAX_ICONS);
        EXPECT_EQ(quadCount(*screen), shown) << "showing again replaces the icons";

        // Keyed by the rounded canvas y, so that float noise cannot split a row. The map sorts by
        // y, which grows downwards on the canvas, so the sizes come out from top to bottom.
        std::map<float, std::vector<float>> rows;
        for (int i = 0; i < LevelEndScreen::MAX_ICONS; ++i) {
            const quarn::objects::Node* icon = screen->getIconNode(i);
            // Icons fill the slots from 0 without a gap, and the slots behind the last one are
            // null.
            ASSERT_EQ(icon != nullptr, i < shown) << test.unlocked << " icon " << i;
            if (!icon)
                continue;
            const auto [x, y] = onCanvas(*screen, *icon);
            rows[std::round(y)].push_back(x);
        }
        std::vector<int> sizes;
        for (const auto& [y, xs] : rows) {
            sizes.push_back(static_cast<int>(xs.size()));
            float sum = 0.0f;
            for (float x : xs)
                sum += x;
            // The mean of a row's x values is its centre, so rows of different length, such as 3
            // and 2, must each be centred on the same canvas x.
            EXPECT_NEAR(sum / xs.size(), 933.0f, 0.01f) << test.unlocked << " icons, row at " << y;
        }
        EXPECT_EQ(sizes, test.rows) << test.unlocked << " icons";
    }
}

TEST_F(LevelEndScreenTest, IconsAreTiltedByAtMostTenDegreesWhateverTheGeneratorGives)
{
    LevelEndScreenRefPtr screen(new LevelEndScreen(nullptr));
    screen->computeScreenArea();
    for (int i = 0; i < LevelEndScreen::MAX_ICONS; ++i)
        screen->getProgress().editAchievements().push_back(i);
    float widest = 0.0f;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // Seeding makes the sequence of std::rand repeatable, so a failure can be reproduced from
        // the seed in its message.
        std::srand(seed);
        screen->showAchievements(profile.get());
        for (int i = 0; i < LevelEndScreen::MAX_ICONS; ++i) {
            const quarn::math::Quaternion& q = screen->getIconNode(i)->getRotation();
            // Without an x and y part the rotation is about the z axis alone, so the icon turns
            // within the screen's plane.
            EXPECT_EQ(q.x, 0.0f);
            EXPECT_EQ(q.y, 0.0f);
            // For a turn about z, q.z is the sine and q.w the cosine of half the angle, hence the
            // doubling; the last factor turns radians into degrees. A q.z of 0.0872 with a q.w of
            // 0.9962 gives 10 degrees.
            const float degrees = 2.0f * std::atan2(q.z, q.w) * 57.29578f;
            EXPECT_LE(std::fabs(degrees), 10.0f + 1e-3f) << "seed " << seed << " icon " << i;
            widest = std::max(widest, std::fabs(degrees));
        }
    }
    // At least one of the 64 tilts must pass 5 degrees, or icons that all stand straight would
    // satisfy the test too.
    EXPECT_GT(widest, 5.0f) << "the tilts spread over the range";
}

// The texts of the screen in the order they were added: the label, then per
// row the run's value and, when the record has a best time, the best value.
TEST_F(LevelEndScreenTest, ShowsTheRunBesideTheLevelsRecordOnlyWhenTheRecordHasABestTime)
{
    quarn::core::RefPtr<Level> level(new Level("tutorial", ""));
    struct Case
    {
        const char* name;
        HighScore record;
        std::vector<std::u16string> texts;
        int images;
    };
    HighScore fresh = HighScore::fresh(quarn::pebblewick::persistence::levelLeaderboardId("tutorial"));
    fresh.totalBoringStones = 12;
    fresh.totalTapes = 3;
    HighScore beaten = fresh;
    beaten.time = 70.0;
    beaten.boringStones = 5;
    beaten.tapes = 2;
    beaten.laserUses = 6;
    beaten.laserPar = 8;
    beaten.deaths = 0;
    // Differs from "beaten" in the time alone, which shows that a time of 0 is what takes away the
    // whole column of best values.
    HighScore timeless = beaten;
    timeless.time = 0.0;
    // In the "beaten" case 75 seconds read 01:15 and the best 70 read 01:10; 3 of 12 stones stand
    // beside 5, 1 of 3 tapes beside 2, 4 laser uses at a par of 8 beside 6, and 2 deaths beside 0.
    // In the "never beaten" case the run's own laser value is dashes too, although the run used it
    // 4 times.
    const Case cases[] = {
        {"never beaten", fresh,
         {u"Press a key", u"01:15", u"---", u"3 / 12", u"0", u"1 / 3", u"0", u"---", u"---", u"2", u"---"}, 3},
        {"beaten", beaten,
         {u"Press a key", u"01:15", u"01:10", u"3 / 12", u"5", u"1 / 3", u"2", u"4 / 8", u"6", u"2", u"0"}, 3},
        {"no best time", timeless, {u"Press a key", u"01:15", u"3 / 12", u"1 / 3", u"4 / 8", u"2"}, 2},
    };
    for (const Case& test : cases) {
        // Replaces the whole list, so no record of the case before can be found for the level.
        profile->editHighScores() = {test.record};
        LevelEndScreenRefPtr screen(new LevelEndScreen(level.get()));
        PlayerProgress& run = screen->getProgress();
        run.setPlayTime(75.0);
        // Sizes the list first, because the indexed writes below need their entries to exist.
        run.editStats().assign(PlayerProgress::NUMBER_OF_STATS, 0);
        run.editStats()[PlayerProgress::STAT_BORING_STONES] = 3;
        run.editStats()[PlayerProgress::STAT_TAPES] = 1;
        run.editStats()[PlayerProgress::STAT_LASER_USED] = 4;
        run.editStats()[PlayerProgress::STAT_DEATHS] = 2;
        // The run's values have to be set before this call, which turns them into texts.
        screen->initLevel("");
        EXPECT_EQ(texts(*screen), test.texts) << test.name;
        EXPECT_EQ(quadCount(*screen), test.images) << test.name;
        EXPECT_NE(screen->getScoreFont(), nullptr);
    }
}

TEST_F(LevelEndScreenTest, WithoutARecordOfTheLevelShowsOnlyTheLabel)
{
    quarn::core::RefPtr<Level> level(new Level("tutorial", ""));
    profile->editHighScores() = {HighScore::fresh(quarn::pebblewick::persistence::levelLeaderboardId("cliff"))};
    // The first round has a profile whose only record is for another level, the second has no
    // current profile at all. The cast gives both list elements the same type.
    for (PlayerProfile* current : {profile.get(), static_cast<PlayerProfile*>(nullptr)}) {
        PlayerProfile::setCurrent(current);
        LevelEndScreenRefPtr screen(new LevelEndScreen(level.get()));
        screen->initLevel("");
        EXPECT_EQ(texts(*screen), std::vector<std::u16string>{u"Press a key"});
        EXPECT_EQ(quadCount(*screen), 0);
        EXPECT_EQ(screen->getScoreFont(), nullptr);
    }
}

TEST_F(LevelEndScreenTest, TextsWiderThanTheirPlaceShrinkAndSinkByHalfTheLostHeight)
{
    LevelEndScreenRefPtr screen(new LevelEndScreen(nullptr));
    screen->computeScreenArea();
    quarn::graphics::Font* font = quarn::graphics::Font::courierFont();
    quarn::gui::GuiTextRefPtr narrow = screen->addFittedText(font, L"12", 0.5f, 0.5f, 100.0f);
    const quarn::objects::Node* node = screen->findTextNode(narrow.get());
    EXPECT_EQ(xyz(node->getScale()), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    // The screen's middle, half a pixel up on the pixel edges.
    EXPECT_EQ(node->getTranslation().y, 0.5f);

    quarn::gui::GuiTextRefPtr wide = screen->addFittedText(font, L"1234567890123", 0.5f, 0.5f, 100.0f);
    const float width = static_cast<float>(wide->textWidth(wide->getText()));
    // Makes sure the text really is too wide; otherwise the expected scale would not be below 1
    // and the checks would say nothing about shrinking.
    ASSERT_GT(width, 100.0f);
    // The scale is the allowed width over the needed one. A text 125 wide gets 0.8, and with a
    // font size of 20 it sinks by 20 * 0.2 * 0.5 = 2.
    const float h = 100.0f / width;
    node = screen->findTextNode(wide.get());
    EXPECT_FLOAT_EQ(node->getScale().x, h);
    EXPECT_FLOAT_EQ(node->getScale().y, h);
    EXPECT_FLOAT_EQ(node->getTranslation().y, 0.5f - font->getSize() * (1.0f - h) * 0.5f);
}

TEST_F(LevelEndScreenTest, ImagesKeepTheirAspectWithTheirCentreOnTheCanvasPoint)
{
    // The display is narrower than 16:9, yet the area keeps that shape: 1024 high and 1820 wide,
    // which is where the 1820 below comes from.
    openDisplay(1280, 1024);
    LevelEndScreenRefPtr screen(new LevelEndScreen(nullptr));
    screen->computeScreenArea();
    addTexture("textures.card", 64, 32);
    const quarn::objects::Node* card = screen->placeImage(681.0f, 397.0f, 512.0f, "textures.card");
    const auto [x, y] = onCanvas(*screen, *card);
    EXPECT_NEAR(x, 681.0f, 0.01f);
    EXPECT_NEAR(y, 397.0f, 0.01f);
    EXPECT_EQ(card->getTranslation().z, -50.0f);
    // 512 of 2048 units wide, half as high as wide on the 16:9 area.
    EXPECT_FLOAT_EQ(card->getScale().x, 0.25f * 1820.0f * 0.5f);
    // The height follows from the width by the texture's 32 / 64 and the canvas's 16:9, about
    // 113.8 against 227.5 for the width.
    EXPECT_FLOAT_EQ(card->getScale().y, 0.25f * 0.5f * 1.7777778f * 1024.0f * 0.5f);
    // A texture that is not found still gives a node, with height and width treated as equal, so
    // its y scale is twice the card's.
    const quarn::objects::Node* missing = screen->placeImage(0.0f, 0.0f, 512.0f, "textures.none");
    EXPECT_FLOAT_EQ(missing->getScale().y, 0.25f * 1.7777778f * 1024.0f * 0.5f) << "an untextured square";
}

// Runs the screen inside a stage manager. The screen member holds a reference of its own, so its
// state can still be read after the manager has dropped it from the list.
class LevelEndScreenLeaveTest : public LevelEndScreenTest
{
protected:
    void show(Stage* next)
    {
        screen = new LevelEndScreen(nullptr);
        screen->setNextStage(next);
        manager.addStage(screen.get());
        manager.activateStage(screen.get());
    }
    bool queued(const Stage* stage) const
    {
        for (const quarn::pebblewick::StageRefPtr& entry : manager.getActivationQueue())
            if (entry.get() == stage)
                return true;
        return false;
    }
    void release() { quarn::pebblewick::test::sendMessage(*quarn::pebblewick::test::screenController(*screen), "keyup"); }

    LevelEndScreenRefPtr screen;
};

TEST_F(LevelEndScreenLeaveTest, AReleaseContinuesWithTheNextStageOnlyAfterTheFirstSecond)
{
    quarn::pebblewick::StageRefPtr menu(new Stage("menu", ""));
    manager.addStage(menu.get());
    show(menu.get());
    // The steps add up: after 0.95 seconds a release is ignored, and the next step of 0.1 brings
    // the screen to 1.05, where the label is lit and a release counts.
    manager.updateStages(0.0, 0.95);
    EXPECT_EQ(screen->getLabel()->getText(), u"") << "the label is dark in the last tenth of each second";
    release();
    EXPECT_EQ(screen->getState(), Stage::STAGE_ACTIVE);
    EXPECT_FALSE(queued(menu.get()));
    manager.updateStages(0.0, 0.1);
    EXPECT_EQ(screen->getLabel()->getText(), u"Press a key");
    release();
    EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE);
    EXPECT_TRUE(queued(menu.get()));
    // A release only queues the next stage. The switch itself happens in the following update, so
    // the menu is active and the screen inactive only from here on.
    manager.updateStages(0.0, 0.1);
    EXPECT_EQ(menu->getState(), Stage::STAGE_ACTIVE);
    EXPECT_EQ(screen->getState(), Stage::STAGE_INACTIVE);
    EXPECT_EQ(manager.getStageByName("levelendscreen"), nullptr) << "the screen leaves the stage list";
}

TEST_F(LevelEndScreenLeaveTest, WithoutANextStageAReleaseOnlyClosesTheScreen)
{
    show(nullptr);
    // Past the first second, so the release counts; the screen closes although there is nothing to
    // queue.
    manager.updateStages(0.0, 1.5);
    release();
    EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE);
    EXPECT_TRUE(manager.getActivationQueue().empty());
}

TEST_F(LevelEndScreenLeaveTest, WhileTestingOrBakingLeavesInItsFirstUpdate)
{
    for (const char* mode : {"game.test", "game.bake"}) {
        // Clears the mode set in the round before, so that each of the two has to work by itself.
        resetSettings();
        settings->setValue(mode, "true");
        quarn::pebblewick::StageRefPtr menu(new Stage("menu", ""));
        show(menu.get());
        // A single step of 0.01 seconds, far below the first second and without a release, must be
        // enough to leave.
        manager.updateStages(0.0, 0.01);
        EXPECT_EQ(screen->getState(), Stage::STAGE_GOINGINACTIVE) << mode;
        EXPECT_TRUE(queued(menu.get())) << mode;
        // Empties the manager so that the second mode starts with only its own screen.
        manager.clearStages();
    }
}

} // namespace
