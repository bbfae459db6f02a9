// The pictures of the screens against the places the screens give them:
// the credits on the credits screen, the start dialog's fields inside its
// card and the level screens' words inside every window's aspect. The
// pictures are read where the build and the drawing script put them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "quarn/graphics/image.h"
#include "quarn/modules/libpng/libpngimporter.h"

namespace {

namespace fs = std::filesystem;
using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;

const fs::path ASSETS = fs::path(QUARN_SOURCE_DIR) / "assets";

ImageRefPtr readPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    ImageRefPtr image(new Image);
    quarn::libpng::LibPNGImporter importer;
    if (!in || !importer.importStream(in, *image))
        ADD_FAILURE() << "cannot read " << path;
    return image;
}

bool isInk(const Image::Pixel& p) { return p[0] < 130 && p[1] < 110 && p[2] < 120 && p[3] > 128; }

int difference(const Image::Pixel& a, const Image::Pixel& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(ScreenPicturesTest, TheCreditsScreenShowsTheCreditsAboveItsBackButton)
{
    // The board's top 54 % lie above its back button and inside the window;
    // a 5:4 window shows 94 % of its width.
    const ImageRefPtr board = readPicture(ASSETS / "textures/generated/menu_team_map.png");
    const int w = int(board->getWidth());
    const int h = int(board->getHeight());
    int ink = 0;
    int outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isInk(board->getPixel(x, y)))
                ++(y < h * 52 / 100 && x < w * 90 / 100 ? ink : outside);
    EXPECT_GT(ink, w * h / 200) << "the credits' words";
    EXPECT_EQ(outside, 0) << "words under the back button or beyond a 5:4 window";
}

TEST(ScreenPicturesTest, TheStartDialogsFieldsEndInsideTheCard)
{
    // The choices, their lists and their frames are as wide as the half of
    // the 300 wide card they start on: their pictures leave its frame free.
    for (const char* name : {"empty.png", "setup_paperclip.png", "setup_streifen.png", "setup_streifen_marker.png"}) {
        SCOPED_TRACE(name);
        const ImageRefPtr picture = readPicture(ASSETS / "textures/setup" / name);
        const int w = int(picture->getWidth());
        int shown = 0;
        for (int y = 0; y < int(picture->getHeight()); ++y)
            for (int x = 0; x < w; ++x) {
                const Image::Pixel p = picture->getPixel(x, y);
                if (x >= w * 96 / 100) {
                    ASSERT_EQ(p[3], 0) << x << ", " << y;
                }
                shown += p[3] > 0;
            }
        EXPECT_GT(shown, 0);
    }
}

TEST(ScreenPicturesTest, TheLevelScreensWordsLieInsideEveryWindowAspect)
{
    // Stretched over the 16:9 area that covers the window, a 5:4 window
    // shows the middle 1.25 / 1.78 of the width: outside it only the
    // ground's colour of each row may be.
    const float shown = 1.25f / (16.0f / 9.0f);
    for (const char* name : {"logos_logo0.png", "logos_logo1.png", "levelloadingscreen.png", "levelend_background.png"}) {
        SCOPED_TRACE(name);
        const ImageRefPtr picture = readPicture(ASSETS / "textures/generated" / name);
        const int w = int(picture->getWidth());
        const int margin = int(float(w) * (1.0f - shown) / 2.0f);
        int words = 0;
        for (int y = 0; y < int(picture->getHeight()); ++y) {
            const Image::Pixel ground = picture->getPixel(0, y);
            for (int x = 0; x < w; ++x) {
                if (x >= margin && x < w - margin)
                    continue;
                const Image::Pixel p = picture->getPixel(x, y);
                words += difference(p, ground) > 12;
            }
        }
        EXPECT_EQ(words, 0);
    }
}

} // namespace
