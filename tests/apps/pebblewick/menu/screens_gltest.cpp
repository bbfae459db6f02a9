#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/level/loadingscreen.h"
#include "apps/pebblewick/menu/controls.h"
#include "apps/pebblewick/menu/options.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/menu/team.h"
#include "apps/pebblewick/menu/widgetfactories.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/guitext.h"
#include "tests/apps/pebblewick/menu/menuscreenfixture.h"
#include "tests/apps/pebblewick/menu/screensfixture.h"
#include "tests/support/scratchdirectory.h"

// The fixture reads the game's pictures and shaders from the source tree.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

using WindowSize = std::pair<std::uint32_t, std::uint32_t>;

// The ground of a button under the pointer in the generated pictures.
constexpr std::array<int, 3> GLOW{255, 214, 102};

std::string sizeName(const testing::TestParamInfo<WindowSize>& info)
{
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

// Every screen a player opens, at the window sizes the start dialog offers,
// checked as a player would read it.
class ScreensTest : public ScreensFixture, public testing::WithParamInterface<WindowSize>
{
protected:
    WindowSize displaySize() const override { return GetParam(); }
    // The title menu on a stage of its own, flown in and looked at; the
    // buttons it shows enabled.
    std::vector<quarn::gui::Window*> showTitleMenu(MainMenu& title)
    {
        stages->addStage(&title);
        stages->activateStage(&title);
        frame();
        title.showmenu();
        frame(60);
        look(sized("titlemenu"));
        std::vector<quarn::gui::Window*> shown;
        for (quarn::gui::Window* window : title.getElements())
            if (window->isEnabled())
                shown.push_back(window);
        return shown;
    }
    std::string sized(const std::string& name) const
    {
        return name + "_" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) +
               (language().empty() ? "" : "_" + language());
    }
    // Where a window's card is drawn: sticker buttons leave a clear margin
    // round theirs and the Options card one on its left, which may lie past
    // the window's edge.
    static ScreenRect cardOf(quarn::gui::Window& window)
    {
        ScreenRect rect = rectOf(window);
        if (window.findChild("sticker"))
            return rect.inset(0.1875f);
        if (window.getName() == "Options")
            rect.left += (rect.right - rect.left) * 0.05f;
        return rect;
    }
    static bool isCheckBox(quarn::gui::Window& window)
    {
        return dynamic_cast<quarn::gui::CheckBox*>(&window) != nullptr;
    }

    static bool isShown(quarn::gui::Window& window)
    {
        for (quarn::objects::Node* node = &window; node; node = node->getParent())
            if (node->isHidden())
                return false;
        return true;
    }
    // Each clickable window: its card lies inside the window, carries ink
    // inside its frame, and is what the pointer picks at its centre.
    void expectReadable(const std::vector<quarn::gui::Window*>& clickables, const std::string& screen,
                        bool inked = true)
    {
        const float width = float(shownWidth());
        const float height = float(shownHeight());
        for (quarn::gui::Window* window : clickables) {
            ASSERT_NE(window, nullptr) << screen;
            if (!isShown(*window))
                continue;
            const std::string name = screen + ": " + window->getName();
            const ScreenRect rect = rectOf(*window);
            const ScreenRect card = cardOf(*window);
            EXPECT_GE(card.left, -0.5f) << name;
            EXPECT_GE(card.top, -0.5f) << name;
            EXPECT_LE(card.right, width + 0.5f) << name;
            EXPECT_LE(card.bottom, height + 0.5f) << name;
            // An empty check box shows its frame; every other card its word.
            if (inked) {
                EXPECT_GT(inkIn(isCheckBox(*window) ? card : card.inset(0.15f)), 0.01)
                    << name << " shows no word or picture";
            }
            EXPECT_TRUE(within(pickAt(rect.centreX(), rect.centreY()), window))
                << name << " is covered at its centre by "
                << (pickAt(rect.centreX(), rect.centreY()) ? pickAt(rect.centreX(), rect.centreY())->getName()
                                                          : "nothing");
        }
    }
    // An area of a screen's root window, in menu units from its top-left
    // corner, has ink: a label or a text.
    void expectInk(quarn::gui::Window& root, float x0, float y0, float x1, float y1, const std::string& what)
    {
        const ScreenRect origin = rectOf(root);
        const float k = BaseMenu::unit() * guiToPixels();
        const ScreenRect area{origin.left + x0 * k, origin.top + y0 * k, origin.left + x1 * k, origin.top + y1 * k};
        EXPECT_GT(inkIn(area), 0.01) << what << " is not written";
    }
    // The pause menu flown in, the screen opened on it and its picture kept.
    void openOnPauseMenu(const std::function<void(BaseMenu&)>& open, const std::string& name, int frames = 2)
    {
        openWithEscape();
        open(*menu);
        frame(frames);
        look(sized(name));
    }
    // The hints of the bundled settings' loading screen table, as the
    // settings script writes them.
    void loadBundledHints()
    {
        std::ifstream in(QUARN_SOURCE_DIR "/assets/scripts/settings.lua");
        ASSERT_TRUE(in);
        const std::regex entry("^ *(numhints|hint[0-9]+) = \"?([^\"]*?)\"?,$");
        std::string line;
        bool inTable = false;
        while (std::getline(in, line)) {
            if (line.find("loadingscreen = {") != std::string::npos)
                inTable = true;
            else if (inTable && line.find('}') != std::string::npos)
                break;
            std::smatch match;
            if (inTable && std::regex_match(line, match, entry))
                layer->setValue("game.loadingscreen." + match[1].str(), match[2].str());
        }
        ASSERT_GT(settingsRegistry().getIntValue("game.loadingscreen.numhints"), 0)
            << "the bundled settings hold no hints";
    }
    // Each window's word is written at a size that reads: its letters take
    // a good share of the card's height, as a short word's do, rather than
    // a long word squeezed into one thin line.
    void expectWordsAtFullSize(const std::vector<quarn::gui::Window*>& windows, const std::string& screen)
    {
        for (quarn::gui::Window* window : windows) {
            ASSERT_NE(window, nullptr) << screen;
            EXPECT_GT(inkedRowsIn(cardOf(*window).inset(0.1f)), 0.18)
                << screen << ": " << window->getName() << "'s word is drawn too small";
        }
    }
    // The controls screen's mouse box names both controls at its right
    // end, each in the line of its control.
    void expectMouseControlsNamed(Controls& controls)
    {
        quarn::gui::Window& root = *controls.getWindow();
        expectInk(root, 340.0f, 1076.0f, 820.0f, 1104.0f, "the sensitivity slider's word");
        expectInk(root, 340.0f, 1162.0f, 815.0f, 1180.0f, "the invert check box's word");
    }
    std::vector<quarn::gui::Window*> elementsOf(const MenuScreen& screen) const
    {
        return screen.navigable ? screen.navigable->getElements() : std::vector<quarn::gui::Window*>{};
    }
};

TEST_P(ScreensTest, ThePauseMenuShowsEveryButtonWholeAndClickable)
{
    openWithEscape();
    look(sized("ingamemenu"));
    expectReadable(menu->getElements(), "in-game menu");
}

TEST_P(ScreensTest, TheTitleMenuShowsEveryButtonWholeAndClickable)
{
    quarn::core::RefPtr<MainMenu> title(new MainMenu);
    const std::vector<quarn::gui::Window*> shown = showTitleMenu(*title);
    expectReadable(shown, "title menu");
    stages->deactivateStage(title.get());
    frame(2);
}

TEST_P(ScreensTest, OptionsLabelEveryControlAndShowTheWindowsSize)
{
    openOnPauseMenu([](BaseMenu& m) { m.options(); }, "options");
    auto* options = menu->getOptionsScreen().as<Options>();
    ASSERT_NE(options, nullptr);
    expectReadable({options->getBackButton(), options->getApplyButton(), options->getFullscreenCheckBox(),
                    options->getVSyncCheckBox()},
                   "options");
    quarn::gui::Window& root = *options->getWindow();
    const struct
    {
        const char* label;
        float x0, y0, x1, y1;
    } labels[] = {
        {"Music", 130, 272, 500, 336},      {"Sound", 130, 364, 500, 428},
        {"Resolution", 250, 516, 620, 580}, {"Fullscreen", 250, 585, 620, 649},
        {"Vsync", 250, 680, 620, 744},      {"Quality", 250, 783, 640, 847},
        {"Brightness", 250, 871, 640, 935},
    };
    for (const auto& label : labels)
        expectInk(root, label.x0, label.y0, label.x1, label.y1, label.label);

    const quarn::gui::Choice& choice = *options->getResolutionChoice();
    ASSERT_GE(choice.getSelection(), 0);
    EXPECT_EQ(choice.getEntries().at(std::size_t(choice.getSelection())),
              formatResolution(GetParam().first, GetParam().second));
}

TEST_P(ScreensTest, ControlsAndAchievementsCarryTheirWords)
{
    // The bindings a fresh installation shows.
    for (const auto& [name, value] : defaultBindings())
        layer->setValue("controls." + name, value);
    openOnPauseMenu([](BaseMenu& m) { m.controls(); }, "controls");
    // The binding buttons show the player's keys, which this level's
    // player does not have; the screen's own buttons carry their words.
    std::vector<quarn::gui::Window*> buttons;
    std::vector<quarn::gui::Window*> bindings;
    for (quarn::gui::Window* window : elementsOf(menu->getControlsScreen()))
        (window->getParent() && window->getParent()->getName() == "ControlRow" ? bindings : buttons).push_back(window);
    expectReadable(buttons, "controls");
    expectReadable(bindings, "controls", false);
    // Each shown row's label is written on the row's own light ground, with
    // no dark edge of the row's picture under its first letters.
    int rows = 0;
    for (quarn::gui::Window* binding : bindings) {
        auto* row = dynamic_cast<quarn::gui::Window*>(binding->getParent());
        if (!isShown(*binding) || binding->getName().find("Pad") != std::string::npos)
            continue;
        ++rows;
        const ScreenRect at = rectOf(*row);
        const float k = BaseMenu::unit() * guiToPixels();
        const float middle = at.centreY();
        const float third = (at.bottom - at.top) / 6.0f;
        const std::array<int, 3> ground = colourAt(int(at.left + 480.0f * k), int(middle));
        const ScreenRect start{at.left + 10.0f * k, middle - third, at.left + 60.0f * k, middle + third};
        EXPECT_GT(shareOf(start, ground), 0.5) << binding->getName() << "'s label starts on a dark edge";
        expectInk(*row, 10.0f, 10.0f, 540.0f, 58.0f, binding->getName() + "'s label");
    }
    EXPECT_GT(rows, 5);
    auto* controls = menu->getControlsScreen().as<Controls>();
    ASSERT_NE(controls, nullptr);
    expectMouseControlsNamed(*controls);
    expectWordsAtFullSize({controls->getResetButton(), controls->getBackButton()}, "controls");
    menu->back();
    menu->gainment();
    frame(2);
    look(sized("achievements"));
    // The back button and every icon shown: a locked icon shows its picture
    // greyed under the lock, not a blank square.
    expectReadable(elementsOf(menu->getGainmentsScreen()), "achievements");
}

TEST_P(ScreensTest, SelectLevelFitsTheWindow)
{
    openOnPauseMenu([](BaseMenu& m) { m.selectlevel(); }, "selectlevel");
    expectReadable(elementsOf(menu->getSelectLevelScreen()), "select level");
}

TEST_P(ScreensTest, PossessionsAreReadableAndClickable)
{
    openWithEscape();
    menu->possessions();
    frame(2);
    look(sized("possessions"));
    ASSERT_NE(menu->getPossessionsScreen(), nullptr);
    expectReadable(menu->getPossessionsScreen()->getElements(), "possessions");
}

TEST_P(ScreensTest, TheCreditsBackButtonCarriesItsWord)
{
    openOnPauseMenu([](BaseMenu& m) { m.credits(); }, "credits");
    expectReadable(elementsOf(menu->getTeamScreen()), "credits");
}

TEST_P(ScreensTest, TheCreditsShowText)
{
    openOnPauseMenu([](BaseMenu& m) { m.credits(); }, "credits_text", 120);
    expectInk(*menu->getTeamScreen().getWindow(), 200, 200, 1200, 1000, "the credits");
}

// A level screen that draws the level director's overlay, where the radio's
// bubbles hang, as a level's scenario pass does.
class OverlayScreen : public LevelScreen
{
public:
    explicit OverlayScreen(Level* level) : LevelScreen(level, "overlayscreen") {}
    void initLevel(const std::string& scriptFilename) override
    {
        LevelScreen::initLevel(scriptFilename);
        getScene()->addChild(getLevel()->getScenario()->getBarController()->getRoot());
    }
};

TEST_P(ScreensTest, TheLoadingScreenShowsAHintUnderItsBar)
{
    loadBundledHints();
    quarn::core::RefPtr<LoadingScreen> loading(new LoadingScreen(level));
    stages->addStage(loading.get());
    stages->activateStage(loading.get());
    frame(3);
    look(sized("loadingscreen"));
    ASSERT_NE(loading->getHint(), nullptr);
    const std::u16string hint = loading->getHint()->getText();
    EXPECT_GT(hint.size(), 3u) << std::string(hint.begin(), hint.end());
    // The hint's line: from where it starts to the window's right edge.
    const float width = float(shownWidth());
    const float height = float(shownHeight());
    EXPECT_GT(inkIn({0.3f * width, 0.86f * height, width, 0.96f * height}), 0.01) << "the hint is not written";
    stages->deactivateStage(loading.get());
    frame(2);
}

// The hint under the loading screen's bar draws its thin letters as they were
// baked: an "l" put half a pixel off shows as two grey columns ("a lline").
TEST_P(ScreensTest, TheLoadingScreensHintDrawsAThinLetterAsBaked)
{
    loadBundledHints();
    quarn::core::RefPtr<LoadingScreen> loading(new LoadingScreen(level));
    stages->addStage(loading.get());
    stages->activateStage(loading.get());
    frame(3);
    quarn::gui::GuiText* hint = loading->getHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->getFont(), nullptr);
    hint->setText(u"l");
    frame(2);
    ASSERT_TRUE(grab.image);

    // The baked glyph's ink per column, and the drawn ink per column of the
    // hint's band as a share of the way from the ground to the white text.
    const quarn::graphics::Font& font = *hint->getFont();
    const quarn::graphics::Glyph& glyph = *font.getGlyph(u'l');
    const quarn::graphics::Image& image = font.getImage();
    ASSERT_TRUE(image.created());
    const int imageWidth = int(image.getFormat().getWidth());
    const int imageHeight = int(image.getFormat().getHeight());
    const int gx = int(std::lround(glyph.s0 * float(imageWidth)));
    const int gy = int(std::lround((1.0f - glyph.t0) * float(imageHeight)));
    std::vector<int> baked(std::size_t(glyph.width), 0);
    {
        const quarn::graphics::PixelBuffer::ReadLock lock(image);
        for (int y = gy; y < gy + glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                baked[std::size_t(x)] = std::max<int>(
                    baked[std::size_t(x)], lock.bytes()[(std::size_t(y) * std::size_t(imageWidth) + std::size_t(gx + x)) * 4 + 3]);
    }
    const int top = int(0.86f * float(shownHeight()));
    const int bottom = int(0.96f * float(shownHeight()));
    std::vector<int> drawn(std::size_t(shownWidth()), 0);
    for (int y = top; y < bottom; ++y) {
        const int ground = colourAt(0, y)[0];
        for (int x = 0; x < shownWidth(); ++x)
            drawn[std::size_t(x)] = std::max(
                drawn[std::size_t(x)], (colourAt(x, y)[0] - ground) * 255 / std::max(1, 255 - ground));
    }
    const auto first = std::find_if(drawn.begin(), drawn.end(), [](int ink) { return ink > 8; });
    ASSERT_NE(first, drawn.end()) << "the hint is not written";
    // Where the baked columns fit best, near the first inked column; the
    // texture's block compression moves an alpha value by a few steps.
    const int start = int(first - drawn.begin());
    int worst = 256;
    std::string seen;
    for (int at = start - int(baked.size()); at <= start; ++at) {
        int miss = 0;
        for (int x = start - int(baked.size()); x < start + 2 * int(baked.size()); ++x) {
            const int k = x - at;
            const int expected = k >= 0 && k < int(baked.size()) ? baked[std::size_t(k)] : 0;
            miss = std::max(miss, std::abs((x >= 0 ? drawn[std::size_t(x)] : 0) - expected));
        }
        worst = std::min(worst, miss);
    }
    for (int x = start; x < start + int(baked.size()) + 1; ++x)
        seen += " " + std::to_string(drawn[std::size_t(x)]);
    std::string want;
    for (int ink : baked)
        want += " " + std::to_string(ink);
    EXPECT_LE(worst, 32) << "drawn" << seen << " for the baked" << want;
    stages->deactivateStage(loading.get());
    frame(2);
}

TEST_P(ScreensTest, TheHintKeyShowsAHintInTheRadiosBubble)
{
    loadBundledHints();
    // The radio rides with the player, as the game's start-up tells the
    // actors.
    ScenarioActor::World actors;
    actors.playerNode = [](WorldModel* world) -> quarn::objects::Node* {
        return world && world->getPellix() ? world->getPellix()->getNode() : nullptr;
    };
    ScenarioActor::setWorld(actors);
    quarn::core::RefPtr<OverlayScreen> overlay(new OverlayScreen(level));
    stages->addStage(overlay.get());
    stages->activateStage(overlay.get());
    frame(2);
    Scenario& director = *level->director;
    const std::wstring hint = director.randomHint();
    EXPECT_GT(hint.size(), 3u);
    director.showBubbleText("radio", hint, 1.0f);
    frame(60);
    look(sized("hint"));
    Bubble* bubble = director.getStatusBubble();
    ASSERT_NE(bubble, nullptr) << "no bubble for the hint";
    // The bubble's text row right of the speaker's banner, on its dark card.
    const quarn::math::Vector at = bubble->matrixAbsolute().translationVector();
    const float width = float(shownWidth());
    const float height = float(shownHeight());
    const float x = width / 2.0f + at.x;
    const float y = height / 2.0f - at.y;
    const float halfWidth = bubble->getWidth() / 2.0f;
    const float halfHeight = bubble->getHeight() / 2.0f;
    EXPECT_GT(inkIn({x, y - 0.35f * halfHeight, x + 0.9f * halfWidth, y + 0.35f * halfHeight}), 0.01)
        << "the hint's bubble is blank";
    stages->deactivateStage(overlay.get());
    frame(2);
    ScenarioActor::setWorld({});
}

INSTANTIATE_TEST_SUITE_P(StartDialogSizes, ScreensTest, testing::Values(WindowSize{1280, 720}, WindowSize{1280, 1024}),
                         sizeName);

// The screens in German, which has texts of its own: every word the player
// reads is German, at the size of its English counterpart.
class GermanScreensTest : public ScreensTest
{
protected:
    // The menus read their language tables from the working folder's
    // assets: a folder of the test's own that links the game's.
    void SetUp() override
    {
        m_previousDirectory = std::filesystem::current_path();
        const std::filesystem::path folder = quarn::test::freshScratchDirectory("germanscreens");
        std::filesystem::create_directory_symlink(std::filesystem::path(QUARN_SOURCE_DIR) / "assets",
                                                  folder / "assets");
        std::filesystem::current_path(folder);
        ScreensTest::SetUp();
    }
    void TearDown() override
    {
        ScreensTest::TearDown();
        std::filesystem::current_path(m_previousDirectory);
    }
    std::string language() const override { return "de"; }
    // The text of the label of a controls row.
    static std::u16string rowLabel(quarn::gui::Window& row)
    {
        for (const quarn::objects::NodeRefPtr& child : row.getChildren())
            if (auto* text = dynamic_cast<quarn::gui::GuiText*>(child->getVisual()))
                return text->getText();
        return {};
    }

private:
    std::filesystem::path m_previousDirectory;
};

TEST_P(GermanScreensTest, ThePauseMenusWordsAreGermanAndRead)
{
    openWithEscape();
    look(sized("ingamemenu"));
    expectReadable(menu->getElements(), "in-game menu");
    expectWordsAtFullSize(menu->getElements(), "in-game menu");
    // Each button is what the pointer picks all along its word's line, not
    // only at its centre: no card lies over another's word.
    for (quarn::gui::Window* window : menu->getElements()) {
        const ScreenRect card = cardOf(*window).inset(0.2f);
        for (float x : {card.left, card.centreX(), card.right})
            EXPECT_TRUE(within(pickAt(x, card.centreY()), window))
                << window->getName() << "'s word is covered at " << x << " by "
                << (pickAt(x, card.centreY()) ? pickAt(x, card.centreY())->getName() : "nothing");
    }
}

TEST_P(GermanScreensTest, OptionsAndControlsNameEveryControlInGerman)
{
    openOnPauseMenu([](BaseMenu& m) { m.options(); }, "options");
    auto* options = menu->getOptionsScreen().as<Options>();
    ASSERT_NE(options, nullptr);
    expectWordsAtFullSize({options->getBackButton(), options->getApplyButton()}, "options");
    menu->back();
    menu->controls();
    frame(2);
    look(sized("controls"));
    auto* controls = menu->getControlsScreen().as<Controls>();
    ASSERT_NE(controls, nullptr);
    expectMouseControlsNamed(*controls);
    expectWordsAtFullSize({controls->getResetButton(), controls->getBackButton()}, "controls");
    // Every row's label, the hint key's last among them, is in German.
    const std::vector<std::u16string> labels = {
        u"Vorwärts",      u"Rückwärts",        u"Links",          u"Rechts",
        u"Springen",      u"Laser benutzen",   u"Seil benutzen",  u"Rakete benutzen",
        u"Neu starten",   u"Lied überspringen", u"Funkgerät an und aus", u"Menü",
        u"Inventar",      u"Bildschirmfoto",   u"Tipp"};
    ASSERT_EQ(controls->getRows().size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(rowLabel(*controls->getRows()[i]), labels[i]) << "row " << i;
    // Scrolled to the end, the hint's row is shown.
    for (int i = 0; i < 4; ++i)
        controls->scrollDown(quarn::gui::CommandEvent());
    frame(2);
    look(sized("controls_scrolled"));
    EXPECT_FALSE(controls->getRows().back()->isHidden());
    expectInk(*controls->getRows().back(), 10.0f, 10.0f, 540.0f, 58.0f, "the hint row's label");
}

TEST_P(GermanScreensTest, AchievementTilesCarryTheirGermanTitles)
{
    openOnPauseMenu([](BaseMenu& m) { m.gainment(); }, "achievements");
    expectReadable(elementsOf(menu->getGainmentsScreen()), "achievements");
    // The icons' pictures are the German ones where the title differs.
    const std::map<std::string, std::string> german = generatedMenuPictures("de");
    for (const char* icon : {"iconachieve01", "iconachieve15", "iconachieve_endinvinc"})
        EXPECT_EQ(german.at(std::string("textures.menu.achievements.") + icon),
                  std::string("de_achievements_") + icon + ".png");
}

TEST_P(GermanScreensTest, TheTitleMenusWordsAreGermanAndRead)
{
    quarn::core::RefPtr<MainMenu> title(new MainMenu);
    const std::vector<quarn::gui::Window*> shown = showTitleMenu(*title);
    expectReadable(shown, "title menu");
    expectWordsAtFullSize(shown, "title menu");
    stages->deactivateStage(title.get());
    frame(2);
}

INSTANTIATE_TEST_SUITE_P(StartDialogSizes, GermanScreensTest,
                         testing::Values(WindowSize{1280, 720}, WindowSize{1280, 1024}), sizeName);

// A window made smaller while the pause menu is up: the menu scales to
// the new height, keeps its places and stays clickable.
class ResizedScreensTest : public ScreensTest
{
};

TEST_P(ResizedScreensTest, ThePauseMenuFitsTheWindowAfterAResize)
{
    openWithEscape();
    resizeWindow(1024, 768);
    look(sized("ingamemenu") + "_resized_1024x768");
    const float width = float(shownWidth());
    const float height = float(shownHeight());
    EXPECT_EQ(shownHeight(), 768);
    for (quarn::gui::Window* window : menu->getElements()) {
        const ScreenRect rect = rectOf(*window);
        const ScreenRect card = cardOf(*window);
        EXPECT_GE(card.left, -0.5f) << window->getName();
        EXPECT_GE(card.top, -0.5f) << window->getName();
        EXPECT_LE(card.bottom, height + 0.5f) << window->getName();
        EXPECT_LE(card.right, width + 0.5f) << window->getName();
        EXPECT_TRUE(within(pickAt(rect.centreX(), rect.centreY()), window)) << window->getName();
        EXPECT_GT(inkIn(rect.inset(0.15f)), 0.01) << window->getName();
    }
    // Each button lights up where it is seen when the pointer is on it.
    for (quarn::gui::Window* window : menu->getElements()) {
        const ScreenRect rect = rectOf(*window);
        pickAt(rect.centreX(), rect.centreY());
        frame(2);
        EXPECT_GT(shareOf(rect.inset(0.3f), GLOW), 0.2) << window->getName() << " is not drawn where it is";
    }
    // Keys still put the pointer on the button they focus.
    menu->setCurrent(1);
    menu->focusCurrent();
    EXPECT_TRUE(within(quarn::gui::GuiManager::getInstance().getLastIntersectedWindow(), menu->getElements()[1]));
}

INSTANTIATE_TEST_SUITE_P(FromStartDialogSizes, ResizedScreensTest,
                         testing::Values(WindowSize{1280, 720}, WindowSize{1280, 1024}),
                         sizeName);

} // namespace
} // namespace quarn::pebblewick::test
