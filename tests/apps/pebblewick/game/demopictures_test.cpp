// The demo's generated menu pictures, read where the build put them: every
// button card carries its word, so no two buttons look alike and no card
// is a blank one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

} // namespace
