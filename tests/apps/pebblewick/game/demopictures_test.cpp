// The demo's generated menu pictures, read where the build put them: every
// button card carries its word, so no two buttons look alike and no card
// is a blank one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "quarn/graphics/image.h"
#include "quarn/modules/libpng/libpngimporter.h"

namespace {

namespace fs = std::filesystem;

const fs::path GENERATED = fs::path(QUARN_SOURCE_DIR) / "assets" / "textures" / "generated";

struct Pixels
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Pixels&) const = default;

    // The share of the pixels inside the frame (a sixth of the picture's
    // smaller side) unlike the commonest colour there: the word's ink. A
    // blank card has none.
    double inked() const
    {
        if (bytes.empty())
            return 0.0;
        const std::size_t stride = bytes.size() / (std::size_t(width) * height);
        const std::uint32_t inset = std::min(width, height) / 6;
        std::map<std::vector<std::uint8_t>, std::size_t> colours;
        std::size_t count = 0;
        for (std::uint32_t y = inset; y < height - inset; ++y)
            for (std::uint32_t x = inset; x < width - inset; ++x, ++count) {
                const auto at = bytes.begin() + long((std::size_t(y) * width + x) * stride);
                ++colours[std::vector<std::uint8_t>(at, at + long(stride))];
            }
        std::size_t commonest = 0;
        for (const auto& [colour, n] : colours)
            commonest = std::max(commonest, n);
        return count ? double(count - commonest) / double(count) : 0.0;
    }

    // The pixel's alpha, or full for pictures without alpha.
    std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const
    {
        const std::size_t stride = bytes.size() / (std::size_t(width) * height);
        return stride == 4 ? bytes[(std::size_t(y) * width + x) * 4 + 3] : 255;
    }
    // Whether every pixel of the box, given in fractions, passes the test.
    template <class Test> bool all(float x0, float y0, float x1, float y1, Test test) const
    {
        for (std::uint32_t y = std::uint32_t(y0 * float(height)); y < std::uint32_t(y1 * float(height)); ++y)
            for (std::uint32_t x = std::uint32_t(x0 * float(width)); x < std::uint32_t(x1 * float(width)); ++x)
                if (!test(x, y))
                    return false;
        return true;
    }
    // Nothing drawn outside the box: where the picture's window lies
    // outside the game's window or under other windows.
    bool clearOutside(float x0, float y0, float x1, float y1) const
    {
        if (bytes.empty())
            return false;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const float u = (float(x) + 0.5f) / float(width);
                const float v = (float(y) + 0.5f) / float(height);
                if ((u < x0 || u > x1 || v < y0 || v > y1) && alpha(x, y) >= 24)
                    return false;
            }
        return true;
    }
    // One colour all over the box: no word or sign where the game writes.
    bool plain(float x0, float y0, float x1, float y1) const
    {
        if (bytes.empty())
            return false;
        const std::size_t stride = bytes.size() / (std::size_t(width) * height);
        const auto first = bytes.begin() + long((std::size_t(y0 * float(height)) * width +
                                                 std::size_t(x0 * float(width))) * stride);
        return all(x0, y0, x1, y1, [&](std::uint32_t x, std::uint32_t y) {
            return std::equal(first, first + long(stride), bytes.begin() + long((std::size_t(y) * width + x) * stride));
        });
    }
};

Pixels load(const std::string& file)
{
    std::ifstream in(GENERATED / file, std::ios::binary);
    quarn::graphics::Image image;
    Pixels pixels;
    if (!in || !quarn::libpng::LibPNGImporter().importStream(in, image)) {
        ADD_FAILURE() << "cannot read " << file;
        return pixels;
    }
    const quarn::graphics::PixelBuffer::ReadLock lock(image);
    pixels.width = image.getFormat().getWidth();
    pixels.height = image.getFormat().getHeight();
    pixels.bytes.assign(lock.bytes(), lock.bytes() + image.getFormat().getByteSize());
    return pixels;
}

const std::vector<std::string> LEVEL_BUTTONS = {"levelrun", "level01", "level02", "level03",
                                                "level04", "level05", "level06"};

// The cards of one kind of button: a file per button and state.
struct ButtonSet
{
    std::string prefix;
    std::vector<std::string> buttons;
    std::vector<std::string> states;
};

TEST(DemoPicturesTest, EveryButtonCardCarriesItsWordAndDiffersFromTheOthers)
{
    const ButtonSet sets[] = {
        {"menu_mainmenu_",
         {"newgame", "continuegame", "showmenu", "selectlevel", "gainment", "controls", "options", "credits", "quit",
          "close", "restart", "possessions", "mainmenu"},
         {"active", "inactive", "disabled"}},
        {"menu_common_", {"back", "apply", "reset", "ok"}, {"active", "inactive", "disabled"}},
        {"menu_dialogs_", {"yes", "no"}, {"active", "inactive"}},
        {"menu_possessions_icons_", {"battery", "goggles", "hook", "rocket", "tape_01", "tape_02"}, {"full", "over"}},
        {"menu_selectlevel_button", LEVEL_BUTTONS, {"x", "n", "a"}},
        {"menu_selectlevel_card", LEVEL_BUTTONS, {""}},
    };
    // A card without a word is one colour inside its frame.
    EXPECT_EQ(load("ui_emptyButton.png").inked(), 0.0);
    for (const ButtonSet& set : sets) {
        std::map<std::string, Pixels> cards;
        for (const std::string& button : set.buttons)
            for (const std::string& state : set.states) {
                const std::string file = set.prefix + button + state + ".png";
                const Pixels card = load(file);
                EXPECT_GT(card.inked(), 0.02) << file;
                for (const auto& [other, pixels] : cards)
                    EXPECT_FALSE(card == pixels) << file << " looks like " << other;
                cards.emplace(file, card);
            }
    }
}

// The retro run loads the demo's yard, and its card shows that yard as the
// game draws it: a white ground, light walls and a crystal of neutral grey,
// with none of another place's sand or purple.
TEST(DemoPicturesTest, TheRetroRunsCardShowsTheYardItLoads)
{
    const Pixels card = load("menu_selectlevel_cardlevelrun.png");
    ASSERT_FALSE(card.bytes.empty());
    const std::size_t stride = card.bytes.size() / (std::size_t(card.width) * card.height);
    ASSERT_GE(stride, 3u);
    std::size_t white = 0, grey = 0, purple = 0, sand = 0, total = 0;
    // The picture of the place, inside the card below its name.
    for (std::uint32_t y = card.height * 25 / 100; y < card.height * 81 / 100; ++y)
        for (std::uint32_t x = card.width * 21 / 100; x < card.width * 81 / 100; ++x, ++total) {
            const std::uint8_t* p = card.bytes.data() + (std::size_t(y) * card.width + x) * stride;
            const int r = p[0], g = p[1], b = p[2];
            white += r > 240 && g > 240 && b > 240;
            grey += std::abs(r - g) < 10 && std::abs(g - b) < 10 && r > 50 && r < 170;
            purple += b > r + 40 && b > g + 60;
            sand += r > b + 50 && g > b + 30;
        }
    EXPECT_GT(white * 5, total) << "the yard's white ground";
    EXPECT_GT(grey * 50, total) << "its grey crystal";
    EXPECT_EQ(purple, 0u);
    EXPECT_EQ(sand, 0u);
}

// The level board, possessions and achievements place large windows partly
// outside the game's window (left of it, past its bottom, past its right
// edge at 5:4) and over each other; their pictures draw only where they are
// seen. The boxes are the parts of each window that the game's window shows
// and no other window covers, in fractions of the window.
TEST(DemoPicturesTest, TheBoardScreensPicturesDrawOnlyWhereTheyAreSeen)
{
    struct Seen
    {
        std::vector<std::string> files;
        float x0, y0, x1, y1;
    };
    std::vector<std::string> levelCards = {"menu_selectlevel_cardempty.png"};
    for (const std::string& button : LEVEL_BUTTONS)
        levelCards.push_back("menu_selectlevel_card" + button + ".png");
    std::vector<std::string> itemCards = {"menu_possessions_cards_empty.png"};
    for (const char* item : {"battery", "goggles", "hook", "rucksack", "tool", "rocket", "duzovevezu", "boringstone",
                             "tape_01", "tape_17"})
        itemCards.push_back(std::string("menu_possessions_cards_") + item + ".png");
    std::vector<std::string> stickers;
    for (const char* name : {"back", "apply", "reset", "ok"})
        for (const char* look : {"active", "inactive", "disabled"})
            stickers.push_back(std::string("menu_common_") + name + look + ".png");
    const Seen seen[] = {
        // The maps start 75 units left of the game's window; their bottom
        // third lies below it.
        {{"menu_selectlevel_card.png", "menu_possessions_map.png", "menu_achievements_map.png"},
         0.037f, 0.0f, 0.974f, 0.65f},
        // Right of the title's end, above the score card.
        {levelCards, 0.136f, 0.0f, 0.889f, 0.908f},
        {{"menu_selectlevel_scorecard.png"}, 0.0f, 0.0f, 0.786f, 0.96f},
        {{"menu_selectlevel_title.png"}, 0.0f, 0.0f, 0.864f, 1.0f},
        // Right of the icons' last column, above the manual page.
        {itemCards, 0.115f, 0.0f, 0.866f, 0.913f},
        {{"menu_possessions_title.png"}, 0.0f, 0.0f, 0.916f, 1.0f},
        {{"menu_possessions_manuals_rucksack.png", "menu_possessions_manuals_tool.png",
          "menu_possessions_manuals_battery.png", "menu_possessions_manuals_rocket.png"},
         0.037f, 0.0f, 0.974f, 1.0f},
        {{"menu_achievements_title.png"}, 0.073f, 0.0f, 1.0f, 1.0f},
        // The back buttons at the bottom edge, one close to the right edge.
        {stickers, 0.023f, 0.0f, 0.977f, 0.9f},
        // The achievements' icons leave a rim for the highlight behind them,
        // the lock a corner for the icon's name.
        {{"achievements_iconachieve01.png", "achievements_iconachieve09.png"}, 0.06f, 0.06f, 0.94f, 0.94f},
        {{"achievement_locked.png"}, 0.5f, 0.5f, 1.0f, 1.0f},
    };
    for (const Seen& part : seen)
        for (const std::string& file : part.files) {
            const Pixels picture = load(file);
            EXPECT_TRUE(picture.clearOutside(part.x0, part.y0, part.x1, part.y1)) << file;
        }
}

// Where the game writes over a picture, the picture has no word: the radio's
// three lines on the right half of its manual page, a tool's four steps
// below the middle of its, the score labels beside the score card's tape.
TEST(DemoPicturesTest, ThePicturesLeaveTheGamesTextsAlone)
{
    const Pixels radio = load("menu_possessions_manuals_rucksack.png");
    EXPECT_TRUE(radio.plain(0.46f, 0.08f, 0.66f, 0.85f));
    for (const char* tool : {"tool", "battery", "rocket"}) {
        const Pixels page = load(std::string("menu_possessions_manuals_") + tool + ".png");
        for (const auto& [x0, x1] : {std::pair{0.19f, 0.31f}, {0.36f, 0.52f}, {0.557f, 0.68f}, {0.74f, 0.85f}})
            EXPECT_TRUE(page.plain(x0, 0.63f, x1, 0.92f)) << tool << " at " << x0;
    }
    // The right tape lies over the score card from 660 units; the labels
    // start at 590 and 140 units down, 160 units below the tape's top.
    const Pixels tape = load("menu_selectlevel_taperight.png");
    EXPECT_TRUE(tape.all(0.0f, 0.58f, 0.7f, 1.0f, [&](std::uint32_t x, std::uint32_t y) { return tape.alpha(x, y) < 24; }));
    // "How to play" labels the manual page: no button's frame around it.
    const Pixels howTo = load("menu_possessions_manuals_howto.png");
    EXPECT_TRUE(howTo.all(0.0f, 0.0f, 1.0f, 0.1f, [&](std::uint32_t x, std::uint32_t y) { return howTo.alpha(x, y) < 24; }));
    EXPECT_GT(howTo.inked(), 0.02);
}

// The level board asks for each level's pictures by the level's button, and
// the possessions for the battery's and the rocket's manual pages: the
// preloader's list has them all.
TEST(DemoPicturesTest, ThePreloaderListsEveryPictureTheBoardsAskFor)
{
    std::ifstream in(GENERATED / "menutextures.lua");
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> keys = {"textures.menu.possessions.manuals.battery",
                                     "textures.menu.possessions.manuals.rocket"};
    for (const std::string& button : LEVEL_BUTTONS) {
        for (const char* look : {"x", "n", "a"})
            keys.push_back("textures.menu.selectlevel.button" + button + look);
        keys.push_back("textures.menu.selectlevel.card" + button);
    }
    for (const std::string& key : keys)
        EXPECT_NE(list.find("[\"" + key + "\"]"), std::string::npos) << key;
}

} // namespace
