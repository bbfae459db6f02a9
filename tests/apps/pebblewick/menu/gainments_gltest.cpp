/*
 * Checks the achievements screen of the pause menu in a running GL stage: grid layout, scrolling,
 * order, the locked look, pointing and focus steps. A test first prepares the profile, pictures or
 * sounds, then calls open(), which goes through Escape and the menu, and works on the screen it
 * returns. Most checks read the state of the gui windows, while one reads pixels back through a
 * hook in the frame loop. Expected positions are given for a height of 1536 and scaled by s().
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/menu/gainments.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/uniforms.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"

// The fixture reads the game's shaders from the source tree.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

using Pixel = std::array<unsigned char, 4>;

// Reads pixels of the drawn frame before it is shown.
class ReadBack : public kernel::DefaultKernelHook
{
public:
    // Starts afresh on each frame, so after several frames the pixels are those of the last one,
    // in the order of the points.
    void render(double, double) override
    {
        pixels.clear();
        for (const auto& [x, y] : points) {
            Pixel pixel{};
            glReadBuffer(GL_BACK);
            // GL counts rows from the bottom and the points count from the top, so y is turned
            // over: at a height of 768, y = 0 reads row 767.
            glReadPixels(x, int(quarn::graphics::Display::instance().height()) - 1 - y, 1, 1, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixel.data());
            pixels.push_back(pixel);
        }
    }
    // Window coordinates, to be filled in before the hook is added.
    std::vector<std::pair<int, int>> points;
    std::vector<Pixel> pixels;
};

class GainmentsTest : public BoardStageFixture
{
protected:
    // Opens the pause menu on the achievements.
    Gainments& open()
    {
        openWithEscape();
        menu->gainment();
        frame(2);
        auto* screen = menu->getGainmentsScreen().as<Gainments>();
        EXPECT_NE(screen, nullptr);
        EXPECT_EQ(menu->getOpenScreen(), screen->getWindow());
        return *screen;
    }
    static std::vector<std::string> iconNames(const Gainments& screen)
    {
        std::vector<std::string> names;
        for (const quarn::gui::WindowRefPtr& icon : screen.getIcons())
            names.push_back(icon->getName());
        return names;
    }
    // Gives -1 when there is no float uniform of that name, a value that matches neither 0
    // (unlocked) nor 1 (locked), so a missing uniform fails the comparison.
    static float lockedOf(const quarn::gui::Window& icon)
    {
        const quarn::graphics::ShaderProgramState* programs =
            icon.getRectangle()->shader()->getShaderProgramState();
        auto* locked = dynamic_cast<quarn::graphics::uniforms::FloatUniform*>(
            programs->getFragmentUniformByName("locked"));
        return locked ? locked->get() : -1.0f;
    }
    // Scale from the 1536 high layout to the test window: a HEIGHT of 768 would give 0.5 and turn
    // the column step of 148 into 74.
    float s() const { return float(HEIGHT) / 1536.0f; }
};

TEST_F(GainmentsTest, ThirtyAchievementsFillFourRowsAndTwoAndScrollByOneRow)
{
    Gainments& screen = open();
    ASSERT_EQ(screen.getIcons().size(), 30u);
    EXPECT_EQ(screen.getElements().size(), 31u) << "the back button first";
    EXPECT_EQ(screen.getElements().front(), screen.getBackButton());
    EXPECT_EQ(screen.getLargestScrollOffset(), 1);
    for (std::size_t i = 0; i < 30; ++i) {
        const quarn::math::Vector& at = screen.getIcons()[i]->getTranslation();
        // Seven icons to a row: icon 9 is in column 2 of row 1, so x = 266.2 + 296 = 562.2 and y =
        // -338 - 154 = -492 before scaling.
        EXPECT_NEAR(at.x, (266.2f + 148.0f * float(i % 7)) * s(), 1e-3f) << i;
        EXPECT_NEAR(at.y, (-338.0f - 154.0f * float(i / 7)) * s(), 1e-3f) << i;
        EXPECT_FALSE(screen.getIcons()[i]->isHidden()) << i;
    }

    screen.scrollDown(quarn::gui::CommandEvent());
    EXPECT_EQ(screen.getScrollOffset(), 1);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(screen.getIcons()[i]->isHidden(), i < 7) << i;
        EXPECT_EQ(screen.getIcons()[i]->isEnabled(), i >= 7) << i;
        // One step moves the icons up by a row: icon 7 goes from -492 to -338, the place icon 0
        // had.
        EXPECT_NEAR(screen.getIcons()[i]->getTranslation().y, (-338.0f - 154.0f * float(i / 7) + 154.0f) * s(),
                    1e-3f);
    }
    // Past the last row nothing moves.
    screen.scrollDown(quarn::gui::CommandEvent());
    EXPECT_EQ(screen.getScrollOffset(), 1);
    EXPECT_NEAR(screen.getIcons()[7]->getTranslation().y, -338.0f * s(), 1e-3f);
    screen.scrollUp(quarn::gui::CommandEvent());
    // The second call is made at offset 0 already and must not take it below that.
    screen.scrollUp(quarn::gui::CommandEvent());
    EXPECT_EQ(screen.getScrollOffset(), 0);
    EXPECT_NEAR(screen.getIcons()[0]->getTranslation().y, -338.0f * s(), 1e-3f);
    EXPECT_FALSE(screen.getIcons()[0]->isHidden());
}

TEST_F(GainmentsTest, UnlockedAchievementsComeFirstWithoutTheLockedLook)
{
    // Set before open(), since the order of the icons depends on the flags.
    profile->editAchievementFlags()[5] = 1;
    Gainments& screen = open();
    const std::vector<std::string> names = iconNames(screen);
    ASSERT_EQ(names.size(), 30u);
    // Icon names are achievement indices. Number 5 moves to the front, 0 to 4 each shift back one
    // place, and from 6 on place and index agree again.
    EXPECT_EQ(names[0], "5");
    EXPECT_EQ(names[1], "0");
    EXPECT_EQ(names[5], "4");
    EXPECT_EQ(names[6], "6");
    EXPECT_EQ(names[29], "29");
    EXPECT_EQ(lockedOf(*screen.getIcons()[0]), 0.0f);
    EXPECT_EQ(lockedOf(*screen.getIcons()[1]), 1.0f);
    // Every icon shares the one pair of programs.
    const auto* first = screen.getIcons()[0]->getRectangle()->shader()->getShaderProgramState();
    const auto* last = screen.getIcons()[29]->getRectangle()->shader()->getShaderProgramState();
    // Without this, two missing programs would compare as equal and pass.
    ASSERT_NE(first->getVertexProgram(), nullptr);
    EXPECT_EQ(first->getVertexProgram(), last->getVertexProgram());
    EXPECT_EQ(first->getFragmentProgram(), last->getFragmentProgram());
}

TEST_F(GainmentsTest, ALockedAndAnUnlockedIconLookDifferent)
{
    profile->editAchievementFlags()[5] = 1;
    // Plain white for each icon and red for the lock, so that a difference between the two pixels
    // read below comes from the lock and not from the artwork.
    for (int index = 0; index < 30; ++index) {
        std::wstring title;
        std::wstring description;
        std::string icon;
        profile->getAchievementTexts(index, title, description, icon);
        addPicture("textures.menu.achievements." + icon, {255, 255, 255, 255});
    }
    addPicture("textures.menu.achievements.locked", {255, 0, 0, 255});
    Gainments& screen = open();
    frame(30);
    ReadBack readBack;
    // Place 0 holds the unlocked achievement 5 and place 1 the locked achievement 0.
    for (int i : {0, 1}) {
        int x = 0;
        int y = 0;
        Navigable::pointerPosition(*screen.getIcons()[std::size_t(i)], x, y);
        readBack.points.emplace_back(x - 20, y);
    }
    // The frame loop is given the address of a local, so the hook is taken out again before the
    // test ends. The single frame between fills the pixels.
    frameLoop.addHook(&readBack);
    frame();
    frameLoop.removeHook(&readBack);
    ASSERT_EQ(readBack.pixels.size(), 2u);
    const Pixel unlocked = readBack.pixels[0];
    const Pixel locked = readBack.pixels[1];
    // Green tells the two apart, being 255 in white and 0 in red. The check on red then rules out
    // a pixel that is merely dark.
    EXPECT_GT(unlocked[1], 200) << "the icon's own white";
    EXPECT_LT(locked[1], 60) << "the lock's red over it";
    EXPECT_GT(locked[0], 200);
}

TEST_F(GainmentsTest, PointingAtAnIconShowsItOnTheCardAndLeavingClearsIt)
{
    addSound("sounds.menu.achievementover");
    Gainments& screen = open();
    quarn::gui::Window* icon = screen.getIcons()[3].get();
    screen.iconEntered(eventOf<quarn::gui::MouseEvent>(icon));
    EXPECT_EQ(screen.getCard()->getRectangle()->getMaterial(), icon->getRectangle()->getMaterial());
    EXPECT_FALSE(screen.getHighlight()->isHidden());
    EXPECT_NEAR(screen.getHighlight()->getTranslation().x, icon->getTranslation().x, 1e-4f);
    // The highlight shares the icon's x but lies half a unit lower in z.
    EXPECT_NEAR(screen.getHighlight()->getTranslation().z, icon->getTranslation().z - 0.5f, 1e-4f);
    std::wstring title;
    std::wstring description;
    std::string key;
    profile->getAchievementTexts(3, title, description, key);
    // The profile gives wide strings and the field holds UTF-16, so the test compares just whether
    // both are empty. With nothing unlocked, place 3 is achievement 3.
    EXPECT_EQ(screen.getTitleField()->getTextVisual()->getText().empty(), title.empty());
    frame();
    EXPECT_NE(std::find(audio->log.begin(), audio->log.end(), "play sounds.menu.achievementover"), audio->log.end());

    screen.iconLeft(eventOf<quarn::gui::MouseEvent>(icon));
    EXPECT_EQ(screen.getCard()->getRectangle()->getMaterial(), nullptr);
    // A cleared field holds a single space, not an empty text.
    EXPECT_EQ(screen.getTitleField()->getTextVisual()->getText(), u" ");
    EXPECT_EQ(screen.getDescriptionField()->getTextVisual()->getText(), u" ");
    EXPECT_TRUE(screen.getHighlight()->isHidden());
}

TEST_F(GainmentsTest, NavigationScrollsToTheFocusedIconButNotForTheBackButton)
{
    // Twenty more on top of the thirty give 50 icons in rows 0 to 7, the last row holding icon 49
    // alone.
    for (int i = 0; i < 20; ++i)
        profile->addScriptAchievement("extra" + std::to_string(i), "Extra", "More", "iconachieve01");
    Gainments& screen = open();
    ASSERT_EQ(screen.getIcons().size(), 50u);
    EXPECT_EQ(screen.getLargestScrollOffset(), 3);
    // The back button is element 0, so element n is icon n - 1. Stepping back from the start wraps
    // round to element 50, icon 49 in row 7, and offset 3 shows rows 3 to 7.
    screen.navigate(0);
    EXPECT_EQ(screen.getCurrent(), 50);
    EXPECT_EQ(screen.getScrollOffset(), 3) << "row 7 shown as the last visible row";
    EXPECT_FALSE(screen.getIcons()[49]->isHidden());
    // Wraps forward to the back button, which is outside the grid, so the offset stays. The next
    // step reaches icon 0, whose row is hidden at offset 3.
    screen.navigate(3);
    EXPECT_EQ(screen.getCurrent(), 0);
    EXPECT_EQ(screen.getScrollOffset(), 3);
    screen.navigate(3);
    EXPECT_EQ(screen.getCurrent(), 1);
    EXPECT_EQ(screen.getScrollOffset(), 0) << "back up to the first row";
}

} // namespace
} // namespace quarn::pebblewick::test
