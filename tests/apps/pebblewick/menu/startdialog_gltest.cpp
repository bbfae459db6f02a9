// The start dialog drawn on a real display: what a player sees of its card.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>

#include "apps/pebblewick/menu/startdialog.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "tests/apps/pebblewick/menu/menustagefixture.h"
#include "tests/support/quaddrawing.h"

namespace quarn::pebblewick::test {
namespace {

const std::filesystem::path SETUP_PICTURES = std::filesystem::path(QUARN_SOURCE_DIR) / "assets/textures/setup";

class StartDialogDrawnTest : public MenuStageFixture
{
protected:
    void SetUp() override
    {
        MenuStageFixture::SetUp();
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_pictures);
        quarn::graphics::Display::destroyDisplay();
        quarn::opengl::x11::createX11OpenGLDisplay()->open(
            quarn::graphics::DisplayMode(300, 300, quarn::graphics::PixelFormat::RGBA8888));
        ASSERT_TRUE(quarn::graphics::Display::isDisplayOpen());
        ASSERT_TRUE(frameLoop.init());
        frameLoop.setState(quarn::pebblewick::Kernel::KERNEL_RUN);
        dialog = new StartDialog;
        stages->addStage(dialog);
        stages->activateStage(dialog);
        frame(3);
    }
    void TearDown() override
    {
        MenuStageFixture::TearDown();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_pictures.get());
    }
    // The card's pixel (x, y), y counting down from its top edge.
    static quarn::test::Pixel at(int x, int y) { return quarn::test::pixelAt(x, 299 - y); }

    StartDialog* dialog = nullptr;

private:
    quarn::assets::DirectoryProviderRefPtr m_pictures{new quarn::assets::DirectoryProvider(SETUP_PICTURES.string())};
};

// Light pixels in the card's rectangle [x0, x1) x [y0, y1).
int lightPixels(int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const quarn::test::Pixel p = quarn::test::pixelAt(x, 299 - y);
            count += p[0] + p[1] + p[2] > 450;
        }
    return count;
}

TEST_F(StartDialogDrawnTest, TheCheckBoxesShowTheirWordsAndBoxes)
{
    // Each box's picture: its word on the left, its box at the right end;
    // "show again" is checked, so its box is filled.
    for (int y : {175, 205, 263}) {
        SCOPED_TRACE(y);
        EXPECT_GT(lightPixels(8, y + 2, 150, y + 17), 40) << "the word";
        EXPECT_GT(lightPixels(266, y + 2, 286, y + 18), 20) << "the box";
    }
    const quarn::test::Pixel filled = at(276, 273);
    EXPECT_GT(filled[0], 200);
    EXPECT_LT(filled[2], 150);
}

TEST_F(StartDialogDrawnTest, TheFieldsEndInsideTheCardsFrame)
{
    // Between a field's end and the card's frame the card shows.
    for (int y : {108, 133, 158}) {
        SCOPED_TRACE(y);
        EXPECT_GT(lightPixels(160, y - 2, 280, y + 2), 300) << "the field";
        EXPECT_EQ(lightPixels(293, y - 2, 296, y + 2), 0) << "the gap before the frame";
        EXPECT_GT(lightPixels(297, y - 2, 300, y + 2), 0) << "the frame";
    }
}

} // namespace
} // namespace quarn::pebblewick::test
