/*
 * The credits are built on a test display and watched through their scheduler and their scene.
 * Creating entries only schedules tasks at a running credits time. Later updates run the tasks
 * that are due, move the resulting nodes upwards and remove those that have left the screen at the
 * top. Vertical positions are 0 at the upper edge and negative below it, so a screen 1024 high
 * ends at -1024. The tests also cover the parts that reach outside the stage: the global text
 * colour, the radio of a running level and the return to the intro.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/radio.h"
#include "apps/pebblewick/audio/song.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/level/credits.h"
#include "apps/pebblewick/level/returntointrotask.h"
#include "apps/pebblewick/scenario/creditstasks.h"
#include "apps/pebblewick/scenario/loadleveltask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/visuals/quad.h"
#include "tests/apps/pebblewick/level/leveltestsupport.h"

namespace {

using quarn::pebblewick::Credits;
using quarn::pebblewick::CreditsRefPtr;
using quarn::pebblewick::Stage;

// Lets one EXPECT_EQ compare all three coordinates and print them together on a mismatch.
std::vector<float> translationOf(const quarn::math::Vector& v)
{
    return {v.x, v.y, v.z};
}

// The credits on a display of 1280 × 1024, in a working directory for
// their script.
class CreditsTest : public quarn::pebblewick::test::LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // The credits change this global colour in init and restore it in deinit. Keeping a copy
        // here covers a test that ends before its deinit.
        previousColor = quarn::gui::GuiManager::defaultTextColor();
    }
    void TearDown() override
    {
        quarn::gui::GuiManager::setDefaultTextColor(previousColor);
        LevelFixture::TearDown();
    }
    // Changes the display mode in the middle of a test. Credits made before the call must keep the
    // measures of the old mode.
    void reopen(std::uint32_t width, std::uint32_t height)
    {
        display->close();
        display->open(quarn::graphics::DisplayMode(width, height, quarn::graphics::PixelFormat::RGBA8888));
    }
    // Each task of the scheduler as its due time and what it does.
    static std::vector<std::string> schedule(const Credits& credits)
    {
        // Numbers are printed with the stream's default of six significant digits, so 298.66666
        // appears as 298.667 in the expected lines. A task of some other kind would leave a line
        // with only its time, and the comparison would fail.
        std::vector<std::string> result;
        for (const quarn::pebblewick::BaseTaskRefPtr& task : credits.getScheduler()->getTasks()) {
            std::ostringstream line;
            line << task->getDueTime() << " ";
            if (auto* text = dynamic_cast<quarn::pebblewick::CreateCreditsTextTask*>(task.get())) {
                line << "createCreditsText(" << text->getText() << ", " << text->getX() << ", "
                     << text->getAlignment() << ")";
            } else if (auto* image = dynamic_cast<quarn::pebblewick::CreateCreditsImageTask*>(task.get())) {
                line << "createCreditsImage(" << image->getKey() << ", " << image->getWidth() << ", "
                     << image->getHeight() << ", " << image->getX() << ")";
            } else if (dynamic_cast<quarn::pebblewick::ReturnToIntroTask*>(task.get())) {
                line << "returnToIntro";
            }
            result.push_back(line.str());
        }
        return result;
    }
    // A node of the test's own with a quad reaching 1 above and below its
    // translation.
    quarn::objects::NodeRefPtr entry(Credits& credits, float y)
    {
        // The returned reference keeps the node alive after the scene has dropped it, so a test
        // can still look for its address.
        quarn::objects::NodeRefPtr node(new quarn::objects::Node());
        node->setVisual(new quarn::visuals::Quad());
        node->setTranslationXYZ(100.0f, y, 10.0f);
        credits.getScene()->addChild(node.get());
        return node;
    }
    // Compares addresses and looks only at direct children of the scene, which is where entries
    // are placed.
    bool inScene(const Credits& credits, const quarn::objects::Node* node) const
    {
        for (const quarn::objects::NodeRefPtr& child : credits.getScene()->getChildren())
            if (child.get() == node)
                return true;
        return false;
    }

    quarn::graphics::Color previousColor;
};

TEST_F(CreditsTest, FontsRailsScaleAndSpeedFollowTheDisplayModeAtConstruction)
{
    struct Case
    {
        std::uint32_t width, height;
        float scale;
        std::int32_t small, normal, large;
        float left, centre, right, speed;
    };
    // The numbers follow from the mode. Scale is height / 1024, so 768 gives 0.75, and the font
    // sizes 20, 29 and 36 are multiplied by it and cut to whole numbers. The centre is half the
    // width, and the outer rails lie a third of the height to either side: 640 - 341.333 =
    // 298.667. The speed is 0.08 of the height per unit of time, so 768 gives 61.44.
    const Case cases[] = {
        {1280, 1024, 1.0f, 20, 29, 36, 298.66666f, 640.0f, 981.33333f, 81.92f},
        // trunc(21.75) = 21
        {1024, 768, 0.75f, 15, 21, 27, 256.0f, 512.0f, 768.0f, 61.44f},
    };
    for (const Case& test : cases) {
        reopen(test.width, test.height);
        CreditsRefPtr credits(new Credits);
        // The mode changes again before anything is read, so values computed on demand from the
        // current display would fail here.
        reopen(800, 600);
        EXPECT_EQ(credits->getName(), "credits");
        EXPECT_EQ(credits->getScriptFilename(), "08credits.lua");
        EXPECT_FALSE(credits->isLevel());
        EXPECT_FLOAT_EQ(credits->getTextScale(), test.scale) << test.height;
        EXPECT_EQ(credits->getSmallFont()->getSize(), test.small);
        EXPECT_EQ(credits->getNormalFont()->getSize(), test.normal);
        EXPECT_EQ(credits->getBigFont()->getSize(), test.large);
        EXPECT_NEAR(credits->getLeftRail(), test.left, 1e-3f);
        EXPECT_FLOAT_EQ(credits->getCenterRail(), test.centre);
        EXPECT_NEAR(credits->getRightRail(), test.right, 1e-3f);
        EXPECT_NEAR(credits->getScrollSpeed(), test.speed, 1e-4f);
    }
}

TEST_F(CreditsTest, EntriesScheduleTheirLinesAndPicturesAtTheirCreditsTimes)
{
    CreditsRefPtr credits(new Credits);
    // The credits time starts at 0 and a heading first adds 8, which leaves a gap before each
    // section. Its underline follows 0.35 later. It is 256 wide and starts at 512, which centres
    // it on 640.
    credits->createHeading("Team");
    // An entry adds 1 and then places two texts at the same x. The first is right aligned with a
    // trailing space and the second left aligned with a leading space, so they meet in the middle.
    credits->createFreelancerEntry("Art", "Ann");
    credits->createFreelancerEntry("Sound", "Bo");
    // This kind shares the time of the entry before it, 10.35, and places the name 0.25 later. The
    // next entry comes at 11.35, so the name's delay does not add to the running time.
    credits->createFenwyrEntry("Lead", "Cy", "textures.credits.cy", 400.0f);
    // The title gets its quotation marks here, and the second line follows 0.5 later.
    credits->createMusicEntry("Tune", "by Di");
    // Three names share one time, one on each rail.
    credits->createTesterEntry("Ed", "Flo", "Gus");
    credits->createSpecialThanks("Hal");
    // With no names collected, only the heading part is scheduled and no time is added after it.
    credits->createRegardsEntry("Nobody");
    // Names are only collected at this point. The next regards entry places them, so they have to
    // be added before it.
    credits->addRegardsName("Ivy");
    credits->addRegardsName("Jo");
    // The first name stands beside the text at 15.85 and the second 0.5 later. Each name adds 0.5,
    // which brings the time to 16.85 for the return to the intro.
    credits->createRegardsEntry("Regards to");
    credits->returnToIntro();
    // Texts: text, x, alignment (0 centre, 1 left, 2 right); pictures: key,
    // width, height, x.
    const std::vector<std::string> expected = {
        "8 createCreditsText(Team, 640, 0)",
        "8.35 createCreditsImage(textures.credits.underline, 256, 32, 512)",
        "9.35 createCreditsText(Art , 640, 2)",
        "9.35 createCreditsText( Ann, 640, 1)",
        "10.35 createCreditsText(Sound , 640, 2)",
        "10.35 createCreditsText( Bo, 640, 1)",
        "10.35 createCreditsText(Lead, 400, 0)",
        // 36 / 2 + 81.92 × 0.4 = 50.768, at 400 − 3.6 × 50.768
        "10.35 createCreditsImage(textures.credits.cy, 50.768, 50.768, 217.235)",
        "10.6 createCreditsText(Cy, 400, 0)",
        "11.35 createCreditsText(\"Tune\", 640, 0)",
        "11.85 createCreditsText(by Di, 640, 0)",
        "12.85 createCreditsText(Ed, 298.667, 0)",
        "12.85 createCreditsText(Flo, 640, 0)",
        "12.85 createCreditsText(Gus, 981.333, 0)",
        "13.85 createCreditsText(Hal, 640, 0)",
        "14.85 createCreditsText(Nobody , 640, 2)",
        "15.85 createCreditsText(Regards to , 640, 2)",
        "15.85 createCreditsText( Ivy, 640, 1)",
        "16.35 createCreditsText( Jo, 640, 1)",
        "16.85 returnToIntro",
    };
    EXPECT_EQ(schedule(*credits), expected);
    EXPECT_NEAR(credits->getCreditsTime(), 16.85f, 1e-4f);
    // The entry uses the names up, otherwise the next regards entry would show them again.
    EXPECT_TRUE(credits->getRegardsNames().empty());

    // The reset goes back to 0, so the time afterwards is exactly what was added.
    credits->resetCreditsTime();
    credits->addTime(2.5f);
    EXPECT_FLOAT_EQ(credits->getCreditsTime(), 2.5f);
}

TEST_F(CreditsTest, TheScriptLaysOutTheCreditsOverABackdropAndTheTextColourIsRestoredAtTheEnd)
{
    // init runs this script and calls its initLevel with the credits. The script uses the rails
    // and fonts as plain properties.
    quarn::test::writeFile(
        work / "08credits.lua",
        "function initLevel(credits)\n"
        "  credits:createSpecialThanks('Everyone')\n"
        "  credits:showText('x', credits.leftRail, credits.smallFont, quarn.visuals.Text.LEFT)\n"
        "  credits:returnToIntro()\n"
        "end\n");
    // A colour unlike any default, so that a restore to some fixed value would be noticed.
    const quarn::graphics::Color before(0.25f, 0.5f, 0.75f, 1.0f);
    quarn::gui::GuiManager::setDefaultTextColor(before);
    CreditsRefPtr credits(new Credits);
    manager->addStage(credits.get());
    credits->init();
    EXPECT_EQ(credits->getState(), Stage::STAGE_ACTIVE);
    // The thanks entry moves the time from 0 to 1. showText adds nothing to it, so the text and
    // the return to the intro are due at 1 as well.
    EXPECT_EQ(schedule(*credits),
              (std::vector<std::string>{"1 createCreditsText(Everyone, 640, 0)",
                                        "1 createCreditsText(x, 298.667, 1)", "1 returnToIntro"}));
    const quarn::graphics::Color& during = quarn::gui::GuiManager::defaultTextColor();
    // The colour is global, so each text made while the credits run picks it up.
    EXPECT_EQ(std::vector<float>({during.r, during.g, during.b, during.a}), std::vector<float>({5, 5, 5, 1}));

    // A pixel camera looking down on the scene root.
    quarn::objects::Camera* camera = credits->getCamera();
    EXPECT_TRUE(camera->isParallel());
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(camera->getFarPlane(), 1000.0f);
    EXPECT_FLOAT_EQ(camera->getWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(camera->getHeight(), 1024.0f);
    // Half of 1280 by 1024 is 640 and 512, and y runs downwards into the negative. The extra half
    // pixel in each direction gives 640.5 and -511.5.
    EXPECT_EQ(translationOf(camera->getTranslation()), (std::vector<float>{640.5f, -511.5f, 500.0f}));

    // Without a running level, a black backdrop a little larger than the
    // screen.
    quarn::gui::Window* backdrop = nullptr;
    // The backdrop is the only window expected at this point, since the script's entries are still
    // waiting in the scheduler.
    for (const quarn::objects::NodeRefPtr& child : credits->getScene()->getChildren())
        if (auto* window = dynamic_cast<quarn::gui::Window*>(child.get()))
            backdrop = window;
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getName(), "Background");
    // It starts 5 outside the upper left corner, so no edge shows. At z -10 it lies behind the
    // entries, which are placed at z 10.
    EXPECT_EQ(translationOf(backdrop->getTranslation()), (std::vector<float>{-5.0f, 5.0f, -10.0f}));
    // The update also looks for entries to remove, and the backdrop's upper edge is above the
    // screen.
    credits->update(0.0, 0.1);
    EXPECT_TRUE(inScene(*credits, backdrop)) << "the backdrop reaches below the screen and stays";

    credits->deinit();
    const quarn::graphics::Color& after = quarn::gui::GuiManager::defaultTextColor();
    EXPECT_EQ(std::vector<float>({after.r, after.g, after.b, after.a}),
              std::vector<float>({before.r, before.g, before.b, before.a}))
        << "later texts keep the colour they had before the credits";
}

TEST_F(CreditsTest, OverARunningLevelTheRadioPlaysTheCreditsSongInsteadOfABackdrop)
{
    quarn::pebblewick::test::TestLevel* level = addLevel("00intro");
    // The radio belongs to the level's sound system, so this has to happen before the credits look
    // for it.
    level->initSoundSystem();
    // The level has to count as running when initContent is called. Otherwise the credits would
    // make a backdrop.
    level->setState(Stage::STAGE_ACTIVE);
    CreditsRefPtr credits(new Credits);
    // Called directly, since this test writes no script and needs only the content.
    credits->initContent();
    quarn::pebblewick::soundsystem::Radio* radio = level->getSoundSystem()->getRadio();
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(radio->getCurrentSong(), nullptr);
    EXPECT_EQ(radio->getCurrentSong()->getKey(), "music.tape_06");
    EXPECT_TRUE(radio->getCurrentSong()->isLooping()) << "endlessly";
    EXPECT_TRUE(radio->isPlaying());
    // The level stays visible behind the credits, and a window over it would hide it.
    for (const quarn::objects::NodeRefPtr& child : credits->getScene()->getChildren())
        EXPECT_EQ(dynamic_cast<quarn::gui::Window*>(child.get()), nullptr) << "no backdrop";
    credits->deinit();
    level->setState(Stage::STAGE_INACTIVE);
}

TEST_F(CreditsTest, AnEntryIsRemovedInTheFirstUpdateAfterItsLowestPointHasPassedTheTop)
{
    // init needs the script file to be there, but the file may do nothing. Without entries from
    // the script, only the nodes added below can come and go.
    quarn::test::writeFile(work / "08credits.lua", "-- laid out by the test\n");
    CreditsRefPtr credits(new Credits);
    credits->init();
    // Quads reach 1 below their translation.
    quarn::objects::NodeRefPtr rising = entry(*credits, 0.5f);
    // Moves the node up by 1 per unit of time, so each update of 0.25 raises its lowest point by
    // 0.25: from -0.5 to -0.25, then to 0, then to 0.25.
    rising->addController(new quarn::pebblewick::CreditsMoveController(1.0f));
    // Reaches from -1 to 1. A node that is partly above the upper edge is still visible and must
    // stay.
    quarn::objects::NodeRefPtr straddling = entry(*credits, 0.0f);
    quarn::objects::NodeRefPtr above = entry(*credits, 50.0f);
    // Lies far above the screen but has no visual, so it has no extent from which a lowest point
    // could be taken.
    quarn::objects::NodeRefPtr bare(new quarn::objects::Node());
    bare->setTranslationXYZ(0.0f, 500.0f, 0.0f);
    credits->getScene()->addChild(bare.get());

    // The node at 50 has its lowest point at 49 and goes in the first update, although it never
    // moved.
    credits->update(0.25, 0.25);
    EXPECT_FALSE(inScene(*credits, above.get()));
    EXPECT_TRUE(inScene(*credits, straddling.get()));
    EXPECT_TRUE(inScene(*credits, rising.get())) << "its lowest point is at -0.25";
    EXPECT_TRUE(inScene(*credits, bare.get())) << "nodes without a visual stay";
    // The camera is a child of the scene too, and losing it would end the picture.
    EXPECT_TRUE(inScene(*credits, credits->getCamera()));
    credits->update(0.5, 0.25);
    EXPECT_TRUE(inScene(*credits, rising.get())) << "its lowest point is at 0";
    // Touching the edge was not enough in the update before. Only this one takes the node out.
    credits->update(0.75, 0.25);
    EXPECT_FALSE(inScene(*credits, rising.get()));
    EXPECT_TRUE(inScene(*credits, straddling.get()));
    credits->deinit();
}

TEST_F(CreditsTest, EntriesAppearOneScreenBelowTheCentreWhenDueAndScrollUpTogether)
{
    quarn::test::writeFile(work / "08credits.lua", "-- laid out by the test\n");
    CreditsRefPtr credits(new Credits);
    credits->init();
    // The scene already holds children of its own, such as the camera, so new entries are counted
    // from here.
    const std::size_t before = credits->getScene()->getChildren().size();
    // Sets the credits time to exactly 1, so the three entries below share one due time.
    credits->resetCreditsTime();
    credits->addTime(1.0f);
    // The order of these three calls is the order in which the nodes are later found behind the
    // existing children.
    credits->showText("Team", 640.0f, nullptr, quarn::visuals::Text::CENTER);
    credits->showText("Art", 300.0f, nullptr, quarn::visuals::Text::LEFT);
    credits->showImage("textures.credits.nowhere", 256.0f, 32.0f, 512.0f);
    // A resize during the credits: they stay laid out for the screen they
    // were made on, so entries still start below its lower edge.
    reopen(800, 600);

    credits->update(0.5, 0.5);
    EXPECT_EQ(credits->getScene()->getChildren().size(), before) << "not due before the credits time";
    // The tasks are due at exactly this time, so an entry is made when its time is reached and not
    // only once it has passed.
    credits->update(1.0, 0.5);
    const auto& children = credits->getScene()->getChildren();
    ASSERT_EQ(children.size(), before + 3) << "both lines and the picture in the same frame";
    // The scene keeps these nodes alive while the raw pointers are in use. They stay far below the
    // upper edge in this test and are not removed.
    quarn::objects::Node* team = children[before].get();
    quarn::objects::Node* art = children[before + 1].get();
    auto* picture = dynamic_cast<quarn::gui::Window*>(children[before + 2].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getRectangle()->getTexture(), nullptr) << "a missing texture leaves none";
    EXPECT_EQ(picture->getRectangle()->getStyle(), quarn::gui::WindowRectangle::NO_BORDER)
        << "a frame would box the picture in black over a running level";
    // The height of the mode in which the credits were made, not the 600 of the display that is
    // open now.
    const float height = 1024.0f;
    // Made at -height and moved once in the frame that made it.
    const float firstStep = credits->getScrollSpeed() * 0.5f;
    EXPECT_FLOAT_EQ(picture->getTranslation().x, 512.0f);
    EXPECT_NEAR(picture->getTranslation().y, -height + firstStep, 1e-3f);
    EXPECT_FLOAT_EQ(picture->getTranslation().z, 10.0f);
    EXPECT_FLOAT_EQ(team->getTranslation().x, 640.0f);
    EXPECT_FLOAT_EQ(art->getTranslation().x, 300.0f);
    EXPECT_LT(team->getTranslation().y, -height + firstStep + 1.0f) << "the text's top starts at the lower edge";
    // Both lines were made in the same frame, and their different alignment must not shift them
    // vertically.
    EXPECT_FLOAT_EQ(team->getTranslation().y, art->getTranslation().y);

    const float teamY = team->getTranslation().y;
    const float pictureY = picture->getTranslation().y;
    // Two updates of 0.5 make 1.0 in all, so each entry should rise by 81.92.
    credits->update(1.5, 0.5);
    credits->update(2.0, 0.5);
    const float rise = credits->getScrollSpeed() * 1.0f;
    // If the speed were zero, the two comparisons below would hold without anything moving.
    EXPECT_GT(rise, 0.0f);
    EXPECT_NEAR(team->getTranslation().y - teamY, rise, 1e-3f);
    EXPECT_NEAR(picture->getTranslation().y - pictureY, rise, 1e-3f) << "one speed for every entry";
    credits->deinit();
}

TEST_F(CreditsTest, ReturningToTheIntroAsksTheRunningLevelsDirectorAndIsHarmlessWithoutOne)
{
    CreditsRefPtr credits(new Credits);
    // No level has been added yet, so the task finds no director to ask and has to return quietly.
    quarn::pebblewick::ReturnToIntroTask withoutLevel(credits.get());
    withoutLevel.run();

    quarn::pebblewick::test::TestLevel* level = addLevel("ending");
    // The local reference keeps the scenario alive for as long as the level points to it.
    quarn::core::RefPtr<quarn::pebblewick::Scenario> scenario(new quarn::pebblewick::Scenario(level));
    level->scenario = scenario.get();
    // A paused level is enough: the task must find it although it is not the active stage.
    level->setState(Stage::STAGE_PAUSED);
    quarn::pebblewick::ReturnToIntroTask task(credits.get());
    task.run();
    // The director ends the cutscene and hands the intro's load to the level's scheduler.
    std::vector<std::string> loads;
    for (const auto& queued : scenario->getQueue())
        if (auto* load = dynamic_cast<quarn::pebblewick::LoadLevelTask*>(queued.get()))
            loads.push_back(load->getLevelName());
    // The scheduler may be missing, in which case only the queue counts.
    if (quarn::pebblewick::Scheduler* scheduler = level->getDirectorScheduler())
        for (const auto& scheduled : scheduler->getTasks())
            if (auto* load = dynamic_cast<quarn::pebblewick::LoadLevelTask*>(scheduled.get()))
                loads.push_back(load->getLevelName());
    // Comparing the whole list also rules out a second load, which finding the name alone would
    // not.
    EXPECT_EQ(loads, std::vector<std::string>{"00intro"});
    level->setState(Stage::STAGE_INACTIVE);
}

} // namespace
