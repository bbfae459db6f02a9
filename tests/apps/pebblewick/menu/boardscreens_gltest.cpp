// The level board, the possessions and the achievements on the game's own
// generated pictures, at the window sizes the start dialog offers and after
// a resize: every picture keeps what it draws inside the game's window, and
// a picture of each screen is kept under screenshots/menus of the tests'
// folder.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/possessions.h"
#include "apps/pebblewick/menu/selectlevel.h"
#include "apps/pebblewick/pellix/items.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/viewport.h"
#include "quarn/modules/libpng/libpngexporter.h"
#include "quarn/modules/libpng/libpngimporter.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"
#include "tests/apps/pebblewick/menu/generatedmenupictures.h"

// The size of a string literal counts its terminator, so a macro defined as an empty string has
// size 1 and stops the build here. The fixture puts the path of the shader folder together from
// this macro.
static_assert(sizeof(QUARN_SOURCE_DIR) > 1);

namespace quarn::pebblewick::test {
namespace {

namespace fs = std::filesystem;

// Where a picture draws anything, as fractions of its width and height.
struct Ink
{
    // The box starts inside out, so the first inked pixel sets all four edges through min and max.
    // A picture without ink keeps these values, which is what empty() recognises.
    float x0 = 1.0f, y0 = 1.0f, x1 = 0.0f, y1 = 0.0f;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Size
{
    std::uint32_t width;
    std::uint32_t height;
};

// Adds three things to the stage fixture: the generated pictures with a record of where each has
// ink, a check that no shown ink leaves the window, and a way to save the frame as a file. The
// tests load the pictures first, then resize, open a screen, check it and close the menu for each
// size.
class BoardScreensTest : public BoardStageFixture
{
protected:
    void SetUp() override
    {
        BoardStageFixture::SetUp();
        // The flag is global and outlives the test, so its old value is kept here and put back in
        // TearDown.
        wasRetail = kernel::isRetail;
        kernel::isRetail = false;
        stages->addStage(new MarkStage("retro"));
    }
    void TearDown() override
    {
        kernel::isRetail = wasRetail;
        BoardStageFixture::TearDown();
    }

    // The menus' pictures under their keys, as the game's preloader lists
    // them, with the part of each that has ink.
    void loadGamePictures()
    {
        const std::map<std::string, std::string> files = generatedMenuPictures();
        ASSERT_FALSE(files.empty()) << "the build generates the menus' pictures";
        // Searching backwards from position 0 can match only at the very start, so this keeps the
        // keys that begin with the prefix.
        for (const auto& [key, file] : files)
            if (key.rfind("textures.menu.", 0) == 0)
                addGamePicture(key, file);
    }
    // Registers the picture as a resource under its key and files its ink under the texture's
    // address. That address is how outside() gets from a window to the ink of the picture it
    // shows.
    void addGamePicture(const std::string& key, const std::string& file)
    {
        std::ifstream in(GENERATED_PICTURES / file, std::ios::binary);
        quarn::graphics::Image image;
        if (!in || !quarn::libpng::LibPNGImporter().importStream(in, image)) {
            ADD_FAILURE() << "cannot read " << file;
            return;
        }
        quarn::graphics::TextureRefPtr texture = quarn::graphics::Texture::loadFromBuffer(image, key, 0);
        resources.addResource(key, texture.get());
        ink[texture.get()] = inkOf(image);
    }
    static Ink inkOf(quarn::graphics::Image& image)
    {
        const quarn::graphics::PixelBuffer::ReadLock lock(image);
        const std::uint32_t w = image.getFormat().getWidth();
        const std::uint32_t h = image.getFormat().getHeight();
        // Bytes per pixel, worked out from the whole size: a 64 x 64 picture of 16384 bytes has 4.
        // Width and height must not be zero.
        const std::size_t stride = image.getFormat().getByteSize() / (std::size_t(w) * h);
        Ink found;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint8_t* pixel = lock.bytes() + (std::size_t(y) * w + x) * stride;
                // Only pixels of four bytes have an alpha to look at; nearly transparent ones,
                // below 24 of 255, do not count as ink. In any other format each pixel counts, so
                // the box covers the whole picture.
                if (stride == 4 && pixel[3] < 24)
                    continue;
                found.x0 = std::min(found.x0, float(x) / float(w));
                found.y0 = std::min(found.y0, float(y) / float(h));
                // The far edges lie behind the last inked pixel, hence the + 1. Ink in columns 10
                // to 19 of a picture 100 wide gives 0.10 to 0.20.
                found.x1 = std::max(found.x1, float(x + 1) / float(w));
                found.y1 = std::max(found.y1, float(y + 1) / float(h));
            }
        return found;
    }

    // The display takes the size as a resized window does; its pictures
    // are drawn into that part of the test server's window.
    void resize(Size size)
    {
        quarn::graphics::Display& display = quarn::graphics::Display::instance();
        display.resize(size.width, size.height);
        display.setViewport(quarn::graphics::Viewport(0, 0, std::int32_t(size.width), std::int32_t(size.height)));
    }

    // Every shown picture of the tree whose ink reaches out of the window,
    // with where it reaches, in pixels.
    std::vector<std::string> outside(quarn::gui::Window& root) const
    {
        const auto& display = quarn::graphics::Display::instance();
        const float width = float(display.width());
        const float height = float(display.height());
        std::vector<std::string> found;
        // An explicit stack walks the tree. Children are pushed before the node itself is judged,
        // so a hidden node, or one that is no window, does not cut off what hangs below it.
        std::vector<quarn::objects::Node*> open{&root};
        while (!open.empty()) {
            quarn::objects::Node* node = open.back();
            open.pop_back();
            for (const auto& child : node->getChildren())
                open.push_back(child.get());
            auto* window = dynamic_cast<quarn::gui::Window*>(node);
            if (!window || window->isHidden() || !window->getWindowModel())
                continue;
            // Textures that did not come through addGamePicture have no entry and are passed over.
            // So are the empty entries that the tests' ink[...] creates when it asks for an
            // unknown texture.
            const auto picture = ink.find(window->getTexture());
            if (picture == ink.end() || picture->second.empty())
                continue;
            // The GUI's y axis points up from the window's top edge, so y is negated to count
            // pixels downwards. A window of 200 x 100 at (100, -50) with ink from 0.1 to 0.9
            // across and 0 to 1 down covers 120..280 x 50..150.
            const quarn::math::Vector origin = window->matrixAbsolute().translationVector();
            const float w = window->getWindowModel()->getWidth();
            const float h = window->getWindowModel()->getHeight();
            const Ink& box = picture->second;
            const float left = origin.x + box.x0 * w;
            const float right = origin.x + box.x1 * w;
            const float top = -origin.y + box.y0 * h;
            const float bottom = -origin.y + box.y1 * h;
            // Linear filtering may bleed a pixel.
            if (left < -2.0f || top < -2.0f || right > width + 2.0f || bottom > height + 2.0f) {
                std::ostringstream where;
                where << window->getName() << " draws over " << left << ".." << right << " x " << top << ".."
                      << bottom << " of " << width << " x " << height;
                // Findings are returned as text, so that comparing with an empty list prints the
                // name and place of each offender when a test fails.
                found.push_back(where.str());
            }
        }
        return found;
    }

    // The frame as a picture file under screenshots/menus.
    void keepPicture(const std::string& name)
    {
        // Drawn anew first, so that a change made just before the call, such as a hovered button,
        // is in the picture.
        frame();
        const auto& display = quarn::graphics::Display::instance();
        const int width = int(display.width());
        const int height = int(display.height());
        std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // OpenGL's rows run bottom-up, the file's top-down.
        std::vector<unsigned char> flipped(rows.size());
        const std::size_t row = std::size_t(width) * 4;
        // Row 0 of the file is the last row read: with a height of 720 it comes from row 719.
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.begin() + long(std::size_t(height - 1 - y) * row), row,
                        flipped.begin() + long(std::size_t(y) * row));
        // Blending leaves its own values in the frame's alpha, which would make the saved picture
        // partly see-through. Each fourth byte, from index 3 on, is therefore set to opaque.
        for (std::size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
        quarn::graphics::Image image(flipped.data(), std::uint32_t(width), std::uint32_t(height),
                                     quarn::graphics::PixelFormat::RGBA8888);
        fs::create_directories("screenshots/menus");
        std::ofstream out(fs::path("screenshots/menus") / (name + ".png"), std::ios::binary);
        EXPECT_TRUE(quarn::libpng::LibPNGExporter().exportStream(out, image)) << name;
    }

    // Takes the player's way in, through the pause menu, then gives the screen two frames. The
    // menu is rebuilt after a change of size, so the tests fetch this reference anew for each size
    // instead of keeping it.
    SelectLevel& openSelectLevel()
    {
        openWithEscape();
        menu->selectlevel();
        frame(2);
        return *menu->getSelectLevelScreen().as<SelectLevel>();
    }
    Possessions& openPossessions()
    {
        openWithEscape();
        menu->possessions();
        frame(2);
        return *menu->getPossessionsScreen();
    }
    Gainments& openGainments()
    {
        openWithEscape();
        menu->gainment();
        frame(2);
        return *menu->getGainmentsScreen().as<Gainments>();
    }
    // Must leave the menu fully closed, because the next pass opens it with Esc again. Sixty
    // frames are one second at the fixture's step, time for the panel to leave.
    void closeMenu()
    {
        press(27);
        press(27);
        frame(60);
    }
    static std::string sizeName(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

    std::map<const quarn::graphics::Texture*, Ink> ink;
    bool wasRetail = false;
};

const Size SIZES[] = {{1280, 720}, {1280, 1024}};

TEST_F(BoardScreensTest, TheLevelBoardShowsEachLevelWithItsPictureAndNameInsideTheWindow)
{
    loadGamePictures();
    for (const Size size : SIZES) {
        SCOPED_TRACE(sizeName(size));
        resize(size);
        SelectLevel& screen = openSelectLevel();
        auto* run = dynamic_cast<quarn::gui::Button*>(screen.getWindow()->findChild("levelrun"));
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(run->isEnabled());
        // Looking up an unknown texture yields a fresh, empty Ink, so this fails both when the
        // button has no generated picture and when that picture is blank.
        EXPECT_FALSE(ink[run->getTexture()].empty()) << "the level's button has its picture";
        EXPECT_EQ(outside(*screen.getWindow()), std::vector<std::string>{});
        keepPicture("selectlevel-" + sizeName(size));

        // The handlers are called directly with an event for the button, so the result does not
        // depend on where the pointer is. The card gets its picture on entering, which is why the
        // fit is checked a second time.
        screen.selectButtonEntered(eventOf<quarn::gui::MouseEvent>(run));
        EXPECT_FALSE(ink[screen.getCard()->getTexture()].empty()) << "the level's card";
        EXPECT_EQ(outside(*screen.getWindow()), std::vector<std::string>{});
        keepPicture("selectlevel-levelrun-" + sizeName(size));
        screen.selectButtonLeft(eventOf<quarn::gui::MouseEvent>(run));
        closeMenu();
    }
    // A window made smaller while the game runs: the menu is built anew for
    // it the next time it opens.
    resize({1024, 768});
    EXPECT_EQ(outside(*openSelectLevel().getWindow()), std::vector<std::string>{}) << "after a resize";
}

TEST_F(BoardScreensTest, PossessionsWithTheRadiosAndTheBatterysManualFitTheWindow)
{
    loadGamePictures();
    // The items are given before any screen opens, so both sizes show the same possessions.
    for (const char* key : {"rucksack", "battery", "tape_01"}) {
        int item = -1;
        ASSERT_TRUE(pellix::Items::fromName(key, item));
        player->getPlayerProgress()->editItems()[std::size_t(item)] = 1;
    }
    for (const Size size : SIZES) {
        SCOPED_TRACE(sizeName(size));
        resize(size);
        Possessions& screen = openPossessions();
        EXPECT_EQ(outside(*screen.getWindow()), std::vector<std::string>{});
        keepPicture("possessions-" + sizeName(size));
        for (const char* key : {"rucksack", "battery"}) {
            int item = -1;
            // The result needs no check here, as both names were already asserted in the loop
            // above.
            pellix::Items::fromName(key, item);
            quarn::gui::Window* icon = screen.getIcon(item);
            screen.iconEntered(eventOf<quarn::gui::MouseEvent>(icon));
            EXPECT_FALSE(ink[screen.getManual()->getTexture()].empty()) << key << "'s manual page";
            EXPECT_EQ(outside(*screen.getWindow()), std::vector<std::string>{}) << key;
            keepPicture(std::string("possessions-") + key + "-" + sizeName(size));
            screen.iconLeft(eventOf<quarn::gui::MouseEvent>(icon));
        }
        closeMenu();
    }
    resize({1024, 768});
    EXPECT_EQ(outside(*openPossessions().getWindow()), std::vector<std::string>{}) << "after a resize";
}

TEST_F(BoardScreensTest, AchievementsFitTheWindowAndTheHighlightShowsAroundTheIcon)
{
    loadGamePictures();
    for (const Size size : SIZES) {
        SCOPED_TRACE(sizeName(size));
        resize(size);
        Gainments& screen = openGainments();
        EXPECT_EQ(outside(*screen.getWindow()), std::vector<std::string>{});
        quarn::gui::Window* first = screen.getIcons().front().get();
        screen.iconEntered(eventOf<quarn::gui::MouseEvent>(first));
        // The highlight lies behind the icon, as large as it: the icon's
        // picture leaves it a rim.
        const Ink icon = ink[quarn::assets::ResourceManager::instance()
                                 .getResourceAs<quarn::graphics::Texture>("textures.menu.achievements.iconachieve01")];
        // An icon inked from edge to edge would give 0 and 1 and cover the highlight entirely. At
        // least a twentieth of the width has to stay free on either side.
        EXPECT_GT(icon.x0, 0.05f);
        EXPECT_LT(icon.x1, 0.95f);
        keepPicture("achievements-" + sizeName(size));
        screen.iconLeft(eventOf<quarn::gui::MouseEvent>(first));
        closeMenu();
    }
}

} // namespace
} // namespace quarn::pebblewick::test
