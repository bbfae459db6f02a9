// The game program played as a player plays it: on an X server of its own,
// through real X input (XTest), with the window focused, from the start
// dialog through the title menu into the demo level and its in-game menu,
// and once more after a restart. Each step is checked by what the game shows
// and logs, and leaves its pictures and the game's files in
// build/tests/pebblewick-live/<case>.
#include <gtest/gtest.h>

#include "tests/apps/pebblewick/main/gameprocess.h"
#include "tests/apps/pebblewick/main/xsession.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quarn::test::changedShare;
using quarn::test::GameProcess;
using quarn::test::GrowingText;
using quarn::test::waitUntil;
using quarn::test::XSession;
using Picture = XSession::Picture;

namespace {

// Small, so that software rendering keeps up; the start dialog offers the
// screen's own mode, which the game then opens.
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// The menus scale with the window's height: a place measured on a window
// 768 pixels high.
int scaled(int pixelsAt768) { return pixelsAt768 * SCREEN_HEIGHT / 768; }

// The rock of the demo level is drawn in neutral greys, which nothing else
// on its screen is.
bool isRock(std::uint32_t pixel)
{
    int r = int(pixel >> 16 & 0xff), g = int(pixel >> 8 & 0xff), b = int(pixel & 0xff);
    return std::abs(r - g) <= 3 && std::abs(g - b) <= 3 && r > 40 && r < 175;
}

// The share of a rectangle's pixels within a small distance of a colour.
double colourShare(const Picture& picture, std::uint32_t colour, int x0, int y0, int x1, int y1)
{
    long near = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            std::uint32_t p = picture.at(x, y);
            int distance = 0;
            for (int shift = 0; shift < 24; shift += 8)
                distance = std::max(distance, std::abs(int(p >> shift & 0xff) - int(colour >> shift & 0xff)));
            near += distance <= 12;
        }
    return total ? double(near) / double(total) : 0.0;
}

// The yellow of a button under the pointer or in focus, and the paper of the
// menu panel.
constexpr std::uint32_t BUTTON_YELLOW = 0xffd666;
constexpr std::uint32_t MENU_PAPER = 0xe0d1b1;
// The dark fill of a speech bubble.
constexpr std::uint32_t RADIO_BUBBLE = 0x353a4e;

struct RockArea
{
    long pixels = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The pieces of rock on the screen: groups of touching rock pixels, each of
// a size that is no stray edge.
std::vector<RockArea> rockPieces(const Picture& picture)
{
    std::vector<RockArea> pieces;
    std::vector<bool> seen(picture.pixels.size(), false);
    std::vector<int> stack;
    for (int start = 0; start < int(picture.pixels.size()); ++start) {
        if (seen[start] || !isRock(picture.pixels[start]))
            continue;
        RockArea piece{0, picture.width, 0, picture.height, 0};
        stack.push_back(start);
        seen[start] = true;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            int x = at % picture.width, y = at / picture.width;
            piece.left = std::min(piece.left, x);
            piece.right = std::max(piece.right, x);
            piece.top = std::min(piece.top, y);
            piece.bottom = std::max(piece.bottom, y);
            ++piece.pixels;
            const int next[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : next) {
                int nx = x + step[0], ny = y + step[1];
                if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height)
                    continue;
                int n = ny * picture.width + nx;
                if (!seen[n] && isRock(picture.pixels[n])) {
                    seen[n] = true;
                    stack.push_back(n);
                }
            }
        }
        if (piece.pixels >= 150)
            pieces.push_back(piece);
    }
    return pieces;
}

class LivePlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder per case, so that a failed case's log and pictures stay
        // beside those of the cases run after it.
        m_folder = fs::path(QUARN_BINARY_DIR) / "tests" / "pebblewick-live" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "work");
        fs::create_directories(m_folder / "pictures");
        fs::create_symlink(fs::path(QUARN_SOURCE_DIR) / "assets", m_folder / "work" / "assets");
        m_x = std::make_unique<XSession>(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    std::unique_ptr<GameProcess> startGame(const std::string& name) { return startGameWith(name, {}); }

    // With further options, such as those that skip what a case does not need.
    std::unique_ptr<GameProcess> startGameWith(const std::string& name, std::vector<std::string> options)
    {
        options.insert(options.begin(), {"--workdir=" + (m_folder / "work").string(), "--audio=null"});
        return std::make_unique<GameProcess>(
            fs::path(QUARN_BINARY_DIR) / "bin" / "pebblewick", options,
            std::vector<std::string>{"DISPLAY=" + m_x->displayName(), "XDG_DATA_HOME=" + (m_folder / "data").string(),
                                     // Mesa's exit under the leak check crashes now and then.
                                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0"},
            m_folder / (name + ".out"));
    }

    // The log of the running game: in the user data folder, or in the
    // working folder of a development build.
    GrowingText log() const
    {
        std::error_code missing;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder / "data", missing))
            if (entry.path().filename() == "logfile.txt")
                return GrowingText(entry.path());
        return GrowingText(m_folder / "work" / "logfile.txt");
    }

    Picture shot(Window window, const std::string& step)
    {
        Picture picture = m_x->capture(window);
        std::ostringstream name;
        name << std::setw(2) << std::setfill('0') << ++m_shots << "-" << step << ".png";
        if (!picture.pixels.empty())
            XSession::savePng(picture, (m_folder / "pictures" / name.str()).string());
        return picture;
    }

    // Waits until the window's picture stops changing, as a player waits for
    // a fly-in to end before reading it.
    Picture settled(Window window, const std::string& step, std::chrono::seconds timeout = 20s)
    {
        Picture last = m_x->capture(window);
        waitUntil(
            [&] {
                Picture now = m_x->capture(window);
                bool still = changedShare(last, now, 0, 0, now.width, now.height) < 0.002;
                last = now;
                return still;
            },
            timeout, 500ms);
        return shot(window, step);
    }

    // Waits until the window shows what the test looks for, and keeps a
    // picture of it (or of the last look when it never does).
    std::optional<Picture> waitForPicture(Window window, const std::string& step,
                                          const std::function<bool(const Picture&)>& shows,
                                          std::chrono::seconds timeout)
    {
        Picture last;
        bool shown = waitUntil([&] { return shows(last = m_x->capture(window)); }, timeout, 250ms);
        shot(window, step);
        if (!shown)
            return std::nullopt;
        return last;
    }

    // From the start dialog's Start button to the title menu, as a player
    // goes; the game's window, or 0 when a step failed.
    Window openTitleMenu(GameProcess& game)
    {
        Window dialog = m_x->waitForWindow("Build", 120s);
        EXPECT_NE(dialog, 0u) << game.output();
        if (!dialog)
            return 0;
        m_x->focus(dialog);
        // The card is drawn a moment after the window maps.
        if (!waitForPicture(
                dialog, "startdialog",
                [](const Picture& p) { return colourShare(p, 0x000000, 0, 0, p.width, p.height) < 0.5; }, 60s)) {
            ADD_FAILURE() << "the start dialog shows nothing";
            return 0;
        }
        m_x->click(dialog, 75, 244);

        // The title level, whose cutscene shows the button that opens the menu.
        Window window = 0;
        if (!waitUntil([&] { return (window = m_x->findWindow()) != 0 && window != dialog; }, 120s) ||
            !log().waitFor("play cutscene title", 180s)) {
            ADD_FAILURE() << "no title level: " << game.output();
            return 0;
        }
        m_x->focus(window);
        return showTitleMenu(window, "title") ? window : 0;
    }

    // On the title level: waits for the button that opens the menu, clicks
    // it and waits until the panel has flown in.
    bool showTitleMenu(Window window, const std::string& step)
    {
        if (!waitForPicture(
                window, step,
                [](const Picture& p) {
                    return colourShare(p, BUTTON_YELLOW, 0, p.height * 3 / 4, p.width / 3, p.height) > 0.2;
                },
                90s)) {
            ADD_FAILURE() << "no button to open the menu";
            return false;
        }
        m_x->click(window, scaled(177), scaled(683));
        if (!waitForPicture(
                window, step + "menu",
                [](const Picture& p) { return colourShare(p, MENU_PAPER, 0, 0, p.width / 2, p.height) > 0.3; }, 30s)) {
            ADD_FAILURE() << "no menu panel";
            return false;
        }
        // Until the panel has flown in, its buttons are not where they are shown.
        settled(window, step + "menu-still");
        return true;
    }

    // Closing the window, as a player does from anywhere, ends the game
    // cleanly with the profile saved.
    // A new start whose Continue brings Pellix back to the save point, away
    // from where the level starts (the picture given). The log read from
    // then on is the new game's; the one before stays beside it under the
    // name given. The window, or 0 when the level did not come.
    Window continueInANewGame(std::unique_ptr<GameProcess>& game, const std::string& name,
                              const std::string& earlierLog, const Picture& start)
    {
        fs::rename(log().path(), m_folder / earlierLog);
        game = startGame(name);
        Window window = openTitleMenu(*game);
        if (window == 0)
            return 0;
        m_x->click(window, scaled(165), scaled(224));
        EXPECT_TRUE(log().waitFor(" load level  : demo01", 30s)) << "Continue did not load the save point's level";
        if (!log().waitFor("Level 'demo01' loaded", 240s)) {
            ADD_FAILURE() << game->output();
            return 0;
        }
        if (!waitUntil([&] { return log().count("Deinit stage 'loadingscreen' complete.") >= 2; }, 60s)) {
            ADD_FAILURE() << "the loading screen stayed";
            return 0;
        }
        Picture continued = settled(window, "continued", 60s);
        EXPECT_GT(changedShare(start, continued, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), 0.05)
            << "Continue started Pellix at the level's start";
        return window;
    }

    void closeAndExpectCleanEnd(GameProcess& game, Window window)
    {
        std::size_t saves = log().count("Saving player profile");
        m_x->requestClose(window);
        std::optional<int> status = game.waitForExit(120s);
        ASSERT_TRUE(status.has_value()) << "the game did not end";
        EXPECT_EQ(*status, 0) << game.output();
        EXPECT_EQ(game.output().find("X Error"), std::string::npos) << game.output();
        EXPECT_GT(log().count("Saving player profile"), saves) << "no final profile save";
    }

    // One click on a menu button that opens another screen. Every key and
    // button is pressed once: a loaded machine's frame may take seconds, so
    // the test waits as long as that takes, but a press the game lost is a
    // fault, never a reason to press again.
    bool clickToOpen(Window window, int x, int y, const std::string& step, double share = 0.1)
    {
        Picture before = m_x->capture(window);
        m_x->moveTo(window, x, y);
        std::this_thread::sleep_for(500ms);
        m_x->click(window, x, y);
        if (!waitForPicture(
                window, step,
                [&](const Picture& p) { return changedShare(before, p, 0, 0, p.width, p.height) > share; }, 60s))
            return false;
        settled(window, step + "-still");
        return true;
    }

    // One Esc, as a player presses it to leave a screen.
    bool escapeFrom(Window window, const std::string& step)
    {
        Picture before = m_x->capture(window);
        m_x->key("Escape", 150ms);
        if (!waitForPicture(
                window, step,
                [&](const Picture& p) { return changedShare(before, p, 0, 0, p.width, p.height) > 0.1; }, 60s))
            return false;
        settled(window, step + "-still");
        return true;
    }

    // A click on the in-game menu's Resume: true once the menu has closed.
    bool resume(Window window, const std::string& step)
    {
        const std::string closed = "Deinit stage 'IngameMenu' complete.";
        const std::size_t before = log().count(closed);
        m_x->moveTo(window, scaled(165), scaled(160));
        std::this_thread::sleep_for(300ms);
        m_x->click(window, scaled(165), scaled(160));
        const bool left = waitUntil([&] { return log().count(closed) > before; }, 30s);
        settled(window, step);
        return left;
    }

    // Whether the in-game menu's Restart button lights under the pointer,
    // as every button of a working menu does.
    bool restartLightsUnderThePointer(Window window, const std::string& step)
    {
        m_x->moveTo(window, scaled(165), scaled(226));
        return waitForPicture(
                   window, step,
                   [](const Picture& p) {
                       return colourShare(p, BUTTON_YELLOW, scaled(45), scaled(200), scaled(285), scaled(252)) > 0.4;
                   },
                   10s)
            .has_value();
    }

    // One Esc in a level; true once the in-game menu is up. A level whose
    // opening still plays turns the key away and says so: that is a fault
    // of the test's timing, told apart from a lost press.
    bool openIngameMenu(Window window, const std::string& step)
    {
        const std::string opened = "Init stage 'IngameMenu' complete.";
        const std::string refused = "The in-game menu stays closed";
        const std::size_t menus = log().count(opened);
        const std::size_t refusals = log().count(refused);
        m_x->key("Escape", 150ms);
        if (!waitUntil([&] { return log().count(opened) > menus || log().count(refused) > refusals; }, 120s) ||
            log().count(opened) == menus) {
            shot(window, step);
            ADD_FAILURE() << (log().count(refused) > refusals ? "the level turned Esc away" : "the Esc was lost");
            return false;
        }
        // The stage is up before its first frame is drawn, which a loaded
        // machine may take seconds for: wait for the panel.
        const bool shown = waitForPicture(
                               window, step,
                               [](const Picture& p) {
                                   return colourShare(p, MENU_PAPER, 0, 0, p.width / 2, p.height) > 0.3;
                               },
                               60s)
                               .has_value();
        settled(window, step);
        return shown;
    }

    // Holds the left button and, once the game shows the aim, moves the
    // mouse in twenty steps of the given size, as a hand draws the cut's
    // line. A frame of a loaded machine may take seconds: a line drawn
    // before the aim has begun only turns the camera.
    void cutAcross(Window window, int dx, int dy, const std::string& step)
    {
        const std::size_t aims = log().count("Aiming at '");
        m_x->buttonDown();
        EXPECT_TRUE(waitUntil([&] { return log().count("Aiming at '") > aims; }, 120s)) << "the button took no aim";
        std::this_thread::sleep_for(400ms);
        for (int i = 0; i < 20; ++i) {
            m_x->moveBy(dx, dy);
            std::this_thread::sleep_for(30ms);
        }
        std::this_thread::sleep_for(300ms);
        shot(window, step);
        m_x->buttonUp();
    }

    // Draws the line once; true once the log holds the given number of
    // cuts. A refused line fails with the game's reason.
    bool cutUntil(Window window, int dx, int dy, const std::string& step, std::size_t cuts)
    {
        const std::size_t refusals = log().count("Cut refused");
        cutAcross(window, dx, dy, step);
        // The laser takes its time along the line before the rock falls apart.
        waitUntil([&] { return log().count("Cut '") >= cuts || log().count("Cut refused") > refusals; }, 120s);
        EXPECT_EQ(log().count("Cut refused"), refusals) << "the game refused the line";
        return log().count("Cut '") >= cuts;
    }

    // Straight into the demo level, without the start dialog and the title;
    // the game's window once the level is up and its picture still, or 0.
    Window startInDemoLevel(GameProcess& game)
    {
        Window window = m_x->waitForWindow("Pebblewick", 120s);
        if (!window || !log().waitFor("Level 'demo01' loaded", 240s) ||
            !log().waitFor("Deinit stage 'loadingscreen' complete.", 60s)) {
            ADD_FAILURE() << "no demo level: " << game.output();
            return 0;
        }
        m_x->focus(window);
        settled(window, "level", 60s);
        return window;
    }

    // Esc held as a player presses it closes the in-game menu; true once the
    // menu stage is gone and the level is drawn again.
    bool closeIngameMenu(Window window, const std::string& step)
    {
        const std::string closed = "Deinit stage 'IngameMenu' complete.";
        std::size_t closes = log().count(closed);
        m_x->key("Escape", 150ms);
        if (!waitUntil([&] { return log().count(closed) > closes; }, 30s))
            return false;
        settled(window, step, 30s);
        return true;
    }

    fs::path m_folder;
    std::unique_ptr<XSession> m_x;
    int m_shots = 0;
};

TEST_F(LivePlayTest, APlayerPlaysTheDemoThroughRealInput)
{
    std::unique_ptr<GameProcess> game = startGame("first");
    Window window = openTitleMenu(*game);
    ASSERT_NE(window, 0u);

    // Options, left with Esc: the Esc is the menu's and does not skip the
    // intro that New game plays next.
    ASSERT_TRUE(clickToOpen(window, scaled(137), scaled(485), "options"));
    ASSERT_TRUE(escapeFrom(window, "options-left")) << "Esc did not leave Options";

    // New game: the intro with the radio's words, the loading screen, the
    // demo level.
    m_x->click(window, scaled(165), scaled(160));
    ASSERT_TRUE(log().waitFor("play cutscene intro", 60s));
    EXPECT_TRUE(waitForPicture(
                    window, "intro-radio",
                    [](const Picture& p) {
                        return colourShare(p, RADIO_BUBBLE, p.width * 35 / 100, p.height * 72 / 100,
                                           p.width * 72 / 100, p.height * 84 / 100) > 0.3;
                    },
                    60s))
        << "the intro was skipped before its radio line";
    ASSERT_TRUE(log().waitFor("Level 'demo01' loaded", 240s)) << game->output();
    // The title level had a loading screen of its own.
    ASSERT_TRUE(waitUntil([&] { return log().count("Deinit stage 'loadingscreen' complete.") >= 2; }, 60s));
    Picture level = settled(window, "level", 60s);
    ASSERT_EQ(rockPieces(level).size(), 1u) << "no crystal alone in front of Pellix";

    // The cut: the left button held and a line drawn through the middle of
    // the screen, where Pellix aims, across the crystal. The line runs
    // through the screen's centre to the cursor's mirror image.
    // Pellix takes the laser once the level's opening has played.
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(cutUntil(window, -6, 0, "aiming", 1)) << "the mouse drew no cut";
    EXPECT_TRUE(log().contains("Cut 'crystal01' into 2 pieces"));
    // The top piece may rest on the stump a moment before it topples.
    waitForPicture(window, "cut", [](const Picture& p) { return rockPieces(p).size() >= 2; }, 15s);
    Picture cut = settled(window, "cut-fallen", 20s);
    std::vector<RockArea> pieces = rockPieces(cut);

    // A second cut, across the fallen piece and the stump: cut pieces are
    // cut again into pieces that stay.
    long rockBefore = 0;
    for (const RockArea& piece : pieces)
        rockBefore += piece.pixels;
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(cutUntil(window, 10, 2, "aiming-again", 2)) << "the second cut did nothing";
    settled(window, "cut-again", 20s);
    std::this_thread::sleep_for(3s);
    Picture later = shot(window, "cut-again-later");
    long rockAfter = 0;
    for (const RockArea& piece : rockPieces(later))
        rockAfter += piece.pixels;
    EXPECT_GT(rockAfter, rockBefore / 2) << "the pieces of the second cut vanished";
    EXPECT_FALSE(log().contains("Dropping ")) << "a cut piece's mesh was broken";

    // Walking: the save point stands six steps to Pellix's left. The key is
    // held until Pellix is there, however long the frames of the cut
    // pieces' dust under software drawing take.
    Picture start = shot(window, "before-walking");
    std::size_t backups = log().count("save world state");
    m_x->keyDown("a");
    waitUntil([&] { return log().count("save world state") > backups; }, 120s);
    m_x->keyUp("a");
    Picture walked = shot(window, "walked");
    EXPECT_GT(changedShare(start, walked, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), 0.05) << "Pellix did not walk";
    EXPECT_GT(log().count("save world state"), backups) << "Pellix found no save point";

    // Esc: the in-game menu, and closing the window from it ends the game
    // cleanly.
    ASSERT_TRUE(openIngameMenu(window, "ingamemenu"));
    closeAndExpectCleanEnd(*game, window);
    EXPECT_TRUE(log().contains("Running in retail mode")) << "the player's game runs in development mode";
    EXPECT_TRUE(fs::exists(m_folder / "data" / "pebblewick" / "default.save")) << "no profile saved";
    EXPECT_FALSE(fs::exists(m_folder / "work" / "logfile.txt")) << "the player's files went to the working folder";

    // A new start: Continue brings Pellix back to the save point.
    window = continueInANewGame(game, "second", "first-logfile.txt", start);
    ASSERT_NE(window, 0u);

    // Select level, the level board's first level and Yes lead to a level
    // the player can play and leave.
    ASSERT_TRUE(openIngameMenu(window, "continued-menu"));
    ASSERT_TRUE(clickToOpen(window, scaled(176), scaled(290), "selectlevel"));
    ASSERT_TRUE(clickToOpen(window, scaled(100), scaled(360), "playthislevel"));
    std::size_t loads = log().count("loaded in");
    m_x->click(window, scaled(382), scaled(500));
    EXPECT_TRUE(waitUntil([&] { return log().count("loaded in") > loads; }, 120s)) << "no level after Yes";
    ASSERT_TRUE(waitUntil([&] { return log().count("Deinit stage 'loadingscreen' complete.") >= 3; }, 60s));
    settled(window, "selectedlevel", 30s);
    ASSERT_TRUE(openIngameMenu(window, "selectedlevel-menu")) << "the selected level takes no key";

    // Its pause menu answers the mouse: Resume goes back to the level, Main
    // menu asks and Yes leads to the title.
    EXPECT_TRUE(restartLightsUnderThePointer(window, "selectedlevel-menu-lit")) << "no button lights";
    EXPECT_TRUE(resume(window, "selectedlevel-resumed")) << "Resume did nothing";
    ASSERT_TRUE(game->running()) << "the game ended at the click: " << game->output();
    ASSERT_TRUE(openIngameMenu(window, "selectedlevel-menu-again"));
    // The question covers little of the screen, on paper like the menu's.
    ASSERT_TRUE(clickToOpen(window, scaled(236), scaled(636), "mainmenu-question", 0.03));
    std::size_t titles = log().count("play cutscene title");
    m_x->click(window, scaled(251), scaled(400));
    ASSERT_TRUE(waitUntil([&] { return log().count("play cutscene title") > titles; }, 240s))
        << "Main menu did not lead to the title: " << game->output();

    // The same level chosen on the title menu: its pause menu works as any
    // other, and its clicks do not start the level again.
    ASSERT_TRUE(showTitleMenu(window, "title-again"));
    ASSERT_TRUE(clickToOpen(window, scaled(176), scaled(290), "title-selectlevel"));
    ASSERT_TRUE(clickToOpen(window, scaled(100), scaled(360), "title-playthislevel"));
    loads = log().count("loaded in");
    std::size_t screens = log().count("Deinit stage 'loadingscreen' complete.");
    m_x->click(window, scaled(382), scaled(500));
    EXPECT_TRUE(waitUntil([&] { return log().count("loaded in") > loads; }, 120s)) << "no level after Yes";
    ASSERT_TRUE(waitUntil([&] { return log().count("Deinit stage 'loadingscreen' complete.") > screens; }, 60s));
    settled(window, "title-selectedlevel", 30s);
    const std::size_t starts = log().count("Init: stage 'retro01'");
    ASSERT_TRUE(openIngameMenu(window, "title-selectedlevel-menu"));
    EXPECT_TRUE(restartLightsUnderThePointer(window, "title-selectedlevel-menu-lit")) << "no button lights";
    EXPECT_TRUE(resume(window, "title-selectedlevel-resumed")) << "Resume did nothing";
    EXPECT_EQ(log().count("Init: stage 'retro01'"), starts) << "the click started the level again";
    closeAndExpectCleanEnd(*game, window);
}

// Options, another resolution, Apply and Yes: the game restarts the level in
// a window of the new size, although the command line asked for another,
// with its title, and the keyboard plays on there as it did before.
TEST_F(LivePlayTest, AnAppliedResolutionRestartsTheLevelInANewWindowThatTakesKeys)
{
    // A screen larger than the window, so that the options offer its size.
    constexpr int LARGE_WIDTH = 800;
    constexpr int LARGE_HEIGHT = 600;
    m_x.reset();
    m_x = std::make_unique<XSession>(LARGE_WIDTH, LARGE_HEIGHT);
    std::unique_ptr<GameProcess> game = startGameWith(
        "restart", {"--dialog=false", "--level=demo01", "--width=" + std::to_string(SCREEN_WIDTH),
                    "--height=" + std::to_string(SCREEN_HEIGHT)});
    Window window = startInDemoLevel(*game);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(openIngameMenu(window, "restart-menu"));
    ASSERT_TRUE(clickToOpen(window, scaled(122), scaled(546), "options"));
    // The resolution list, its first entry (the screen's size), then Apply.
    Picture closedList = m_x->capture(window);
    m_x->click(window, scaled(352), scaled(379));
    ASSERT_TRUE(waitForPicture(
        window, "resolutions",
        [&](const Picture& p) { return changedShare(closedList, p, 0, 0, p.width, p.height) > 0.005; }, 10s))
        << "the resolution list did not open";
    Picture openList = m_x->capture(window);
    m_x->click(window, scaled(344), scaled(397));
    ASSERT_TRUE(waitForPicture(
        window, "resolution-chosen",
        [&](const Picture& p) { return changedShare(openList, p, 0, 0, p.width, p.height) > 0.005; }, 10s))
        << "the list did not close on the choice";
    // The question's paper is the screen's: only its frame and words show.
    Picture asked = m_x->capture(window);
    m_x->click(window, scaled(493), scaled(402));
    ASSERT_TRUE(waitForPicture(
        window, "restart-question",
        [&](const Picture& p) { return changedShare(asked, p, 0, 0, p.width, p.height) > 0.02; }, 10s))
        << "Apply asked nothing";
    settled(window, "restart-question-still");
    std::size_t loads = log().count("Level 'demo01' loaded");
    m_x->click(window, scaled(381), scaled(498));
    ASSERT_TRUE(log().waitFor("width: 800 height: 600 fullscreen: 0", 30s)) << "Yes applied no new mode";

    // No one hands the new window the focus here: the game takes it, as a
    // window manager would give it.
    Window reopened = 0;
    ASSERT_TRUE(waitUntil([&] { return (reopened = m_x->findWindow()) != 0 && reopened != window; }, 60s))
        << "the display was not reopened";
    ASSERT_TRUE(waitUntil([&] { return log().count("Level 'demo01' loaded") > loads; }, 240s)) << game->output();
    ASSERT_TRUE(waitUntil([&] { return log().count("Deinit stage 'loadingscreen' complete.") >= 2; }, 60s));
    EXPECT_EQ(m_x->findWindow("Pebblewick"), reopened) << "the new window lost the game's title";
    Picture restarted = settled(reopened, "restarted", 60s);
    EXPECT_EQ(restarted.width, LARGE_WIDTH);
    EXPECT_EQ(restarted.height, LARGE_HEIGHT);

    // The walking key is held until Pellix has walked, however long the
    // frames take.
    m_x->keyDown("d");
    EXPECT_TRUE(waitForPicture(
        reopened, "restarted-walked",
        [&](const Picture& p) { return changedShare(restarted, p, 0, 0, LARGE_WIDTH, LARGE_HEIGHT) > 0.05; }, 60s))
        << "Pellix did not walk after the restart";
    m_x->keyUp("d");
    // Esc held past the GUI's repeat delay, with no click in the new window
    // before it: the menu opens and stays open.
    const std::string opened = "Init stage 'IngameMenu' complete.";
    const std::string closed = "Deinit stage 'IngameMenu' complete.";
    const std::size_t menus = log().count(opened);
    const std::size_t closes = log().count(closed);
    m_x->key("Escape", 1500ms);
    ASSERT_TRUE(waitUntil([&] { return log().count(opened) > menus; }, 120s)) << "Esc does nothing after the restart";
    const auto menuShown = [](const Picture& p) { return colourShare(p, MENU_PAPER, 0, 0, p.width / 2, p.height) > 0.3; };
    EXPECT_TRUE(waitForPicture(reopened, "restarted-menu", menuShown, 60s)) << "the menu was never drawn";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(menuShown(shot(reopened, "restarted-menu-still"))) << "the menu did not stay open";
    EXPECT_EQ(log().count(closed), closes) << "the Esc that opened the menu closed it too";
    closeAndExpectCleanEnd(*game, reopened);
}

// A press that comes and goes while a frame lasts seconds (the game
// stopped in the middle of one) still counts, in the level and in its menu.
TEST_F(LivePlayTest, APressInASlowFrameStillCounts)
{
    std::unique_ptr<GameProcess> game = startGameWith("slow", {"--dialog=false", "--level=demo01"});
    Window window = startInDemoLevel(*game);
    ASSERT_NE(window, 0u);
    const auto pressInASlowFrame = [&] {
        game->stop();
        m_x->key("Escape", 120ms);
        std::this_thread::sleep_for(1s);
        game->resume();
    };
    const std::string opened = "Init stage 'IngameMenu' complete.";
    const std::string closed = "Deinit stage 'IngameMenu' complete.";
    const std::size_t menus = log().count(opened);
    pressInASlowFrame();
    ASSERT_TRUE(waitUntil([&] { return log().count(opened) > menus; }, 120s)) << "the level lost the press";
    EXPECT_TRUE(waitForPicture(
        window, "slow-menu", [](const Picture& p) { return colourShare(p, MENU_PAPER, 0, 0, p.width / 2, p.height) > 0.3; },
        60s))
        << "the menu was never drawn";
    settled(window, "slow-menu-still");
    const std::size_t closes = log().count(closed);
    pressInASlowFrame();
    EXPECT_TRUE(waitUntil([&] { return log().count(closed) > closes; }, 120s)) << "the menu lost the press";
    settled(window, "slow-menu-closed");
    closeAndExpectCleanEnd(*game, window);
}

// Esc pressed and let go at once, between two frames, still opens the menu.
TEST_F(LivePlayTest, AKeyTappedWithinAFrameStillCounts)
{
    std::unique_ptr<GameProcess> game = startGameWith("tap", {"--dialog=false", "--level=demo01"});
    Window window = startInDemoLevel(*game);
    ASSERT_NE(window, 0u);
    // Once the menu came and went the level takes Esc for certain.
    ASSERT_TRUE(openIngameMenu(window, "tap-menu"));
    ASSERT_TRUE(closeIngameMenu(window, "tap-menu-closed"));
    const std::string opened = "Init stage 'IngameMenu' complete.";
    std::size_t menus = log().count(opened);
    m_x->key("Escape", 0ms);
    EXPECT_TRUE(waitUntil([&] { return log().count(opened) > menus; }, 20s)) << "the tap was lost";
    shot(window, "tapped");
    closeAndExpectCleanEnd(*game, window);
}

// Passing the save point writes the profile: a game killed some seconds
// later, as a crash or a power cut ends it, continues at the save point.
TEST_F(LivePlayTest, AGameKilledAfterTheSavePointContinuesThere)
{
    std::unique_ptr<GameProcess> game = startGameWith("killed", {"--dialog=false", "--level=demo01"});
    Window window = startInDemoLevel(*game);
    ASSERT_NE(window, 0u);
    Picture start = shot(window, "level-start");
    // The save point stands six steps to Pellix's left: the key is held
    // until he has passed it, however long the frames take.
    const std::size_t backups = log().count("save world state");
    const std::size_t saves = log().count("Saving player profile");
    m_x->keyDown("a");
    const bool passed = waitUntil([&] { return log().count("save world state") > backups; }, 120s);
    m_x->keyUp("a");
    shot(window, "savepoint");
    ASSERT_TRUE(passed) << "Pellix found no save point";
    EXPECT_TRUE(waitUntil([&] { return log().count("Saving player profile") > saves; }, 10s))
        << "the save point wrote no profile";
    std::this_thread::sleep_for(5s);
    ASSERT_TRUE(game->killNow().has_value()) << "the game outlived the kill";
    EXPECT_TRUE(GrowingText(m_folder / "data" / "pebblewick" / "default.save").contains("savepoint01"))
        << "the profile on disk holds no save point";

    // A new start and Continue: Pellix stands at the save point, not at the
    // level's start.
    window = continueInANewGame(game, "continued", "killed-logfile.txt", start);
    ASSERT_NE(window, 0u);
    closeAndExpectCleanEnd(*game, window);
}

// A stroke as quick as a flick: the press, the line's motion and the release
// reach the game within one frame. The line runs from where the press
// aimed, the view does not swing, and the crystal is cut.
TEST_F(LivePlayTest, AQuickStrokeCutsTheCrystal)
{
    std::unique_ptr<GameProcess> game = startGameWith("stroke", {"--dialog=false", "--level=demo01"});
    Window window = startInDemoLevel(*game);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(rockPieces(shot(window, "stroke-level")).size(), 1u) << "no crystal alone in front of Pellix";
    // Pellix takes the laser once the level's opening has played.
    std::this_thread::sleep_for(3s);
    const std::size_t aims = log().count("Aiming at '");
    m_x->buttonDown();
    m_x->moveBy(-120, 0);
    m_x->buttonUp();
    ASSERT_TRUE(waitUntil([&] { return log().count("Aiming at '") > aims; }, 60s)) << "the press took no aim";
    EXPECT_TRUE(log().contains("Aiming at 'crystal01'")) << "the view swung before the aim";
    EXPECT_TRUE(waitUntil([&] { return log().count("Cut '") > 0 || log().contains("Cut refused"); }, 60s));
    EXPECT_TRUE(log().contains("Cut 'crystal01' into 2 pieces")) << "the quick stroke cut nothing";
    EXPECT_TRUE(waitForPicture(window, "stroke-cut", [](const Picture& p) { return rockPieces(p).size() >= 2; }, 30s))
        << "no pieces to see";
    closeAndExpectCleanEnd(*game, window);
}

// A player who leaves the start dialog, by its Quit button or its close box,
// ends the program with status 0 and no game.
enum class Declining
{
    QUIT_BUTTON,
    CLOSE_BOX,
};

class DeclinedDialogTest : public LivePlayTest, public ::testing::WithParamInterface<Declining>
{
};

TEST_P(DeclinedDialogTest, TheProgramEndsWithStatusZeroAndNoGame)
{
    std::unique_ptr<GameProcess> game = startGame("declined");
    Window dialog = m_x->waitForWindow("Build", 120s);
    ASSERT_NE(dialog, 0u) << game->output();
    m_x->focus(dialog);
    ASSERT_TRUE(waitForPicture(
        dialog, "startdialog",
        [](const Picture& p) { return colourShare(p, 0x000000, 0, 0, p.width, p.height) < 0.5; }, 60s))
        << "the start dialog shows nothing";
    switch (GetParam()) {
    case Declining::QUIT_BUTTON: m_x->click(dialog, 225, 244); break;
    case Declining::CLOSE_BOX: m_x->requestClose(dialog); break;
    }
    std::optional<int> status = game->waitForExit(120s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0) << game->output();
    EXPECT_TRUE(log().contains("MiniGraphics")) << "no log of the start kernel";
    EXPECT_FALSE(log().contains("PersistenceComponent")) << "the game kernel was built";
}

INSTANTIATE_TEST_SUITE_P(Ways, DeclinedDialogTest, ::testing::Values(Declining::QUIT_BUTTON, Declining::CLOSE_BOX),
                         [](const ::testing::TestParamInfo<Declining>& info) {
                             return info.param == Declining::QUIT_BUTTON ? std::string("QuitButton")
                                                                         : std::string("CloseBox");
                         });

// The game's window goes without the close box: another program destroys
// it, the server drops the game, or the server ends. The game ends as after
// the close box, with status 0 and the profile saved.
enum class Vanishing
{
    DESTROYED,
    CLIENT_KILLED,
    SERVER_ENDED,
};

class VanishedWindowTest : public LivePlayTest, public ::testing::WithParamInterface<Vanishing>
{
};

TEST_P(VanishedWindowTest, TheGameEndsAsAfterTheCloseBox)
{
    std::unique_ptr<GameProcess> game = startGameWith("vanished", {"--dialog=false"});
    Window window = m_x->waitForWindow("Pebblewick", 120s);
    ASSERT_NE(window, 0u) << game->output();
    ASSERT_TRUE(log().waitFor("Kernel switch to State: KERNEL_RUN", 180s)) << game->output();
    // Into the loop, with the title level drawn into the window.
    ASSERT_TRUE(waitForPicture(
        window, "drawn",
        [](const Picture& p) { return colourShare(p, BUTTON_YELLOW, 0, p.height * 3 / 4, p.width / 3, p.height) > 0.2; },
        90s))
        << game->output();
    const std::size_t saves = log().count("Saving player profile");
    switch (GetParam()) {
    case Vanishing::DESTROYED: m_x->destroyWindow(window); break;
    case Vanishing::CLIENT_KILLED: m_x->killClient(window); break;
    case Vanishing::SERVER_ENDED: m_x->stopServer(); break;
    }
    std::optional<int> status = game->waitForExit(120s);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0) << game->output();
    EXPECT_EQ(game->output().find("X Error"), std::string::npos) << game->output();
    EXPECT_EQ(game->output().find("Process crashed"), std::string::npos) << game->output();
    EXPECT_GT(log().count("Saving player profile"), saves) << "no final profile save";
}

INSTANTIATE_TEST_SUITE_P(Ways, VanishedWindowTest,
                         ::testing::Values(Vanishing::DESTROYED, Vanishing::CLIENT_KILLED, Vanishing::SERVER_ENDED),
                         [](const ::testing::TestParamInfo<Vanishing>& info) {
                             switch (info.param) {
                             case Vanishing::DESTROYED: return std::string("Destroyed");
                             case Vanishing::CLIENT_KILLED: return std::string("ClientKilled");
                             case Vanishing::SERVER_ENDED: return std::string("ServerEnded");
                             }
                             return std::string();
                         });

} // namespace
