/*
 * Lays out a level screen on displays of several sizes and checks where its images and texts land,
 * which input makes it continue and how it is drawn. The layout tests open a display and then call
 * computeScreenArea, since images and texts are sized and placed from the area it works out. The
 * input test goes through initLevel, and the drawing test lets the stage manager activate and
 * update the screen. The origin lies in the middle of the area, so a picture filling it reaches
 * half the width and height to each side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/renderer/levelrenderpass.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/render/renderer.h"
#include "tests/apps/pebblewick/level/screentestsupport.h"

namespace {

using quarn::pebblewick::LevelScreen;
using quarn::pebblewick::Stage;
using quarn::pebblewick::test::xyz;

// Counts the player's releases the screen hears of.
class CountingScreen : public LevelScreen
{
public:
    CountingScreen() : LevelScreen(nullptr) {}
    void onContinue() override { ++continues; }
    int continues = 0;
};

class LevelScreenTest : public quarn::pebblewick::test::ScreenFixture
{
protected:
    // The texture the image node's quad shows.
    static quarn::graphics::Texture* textureOf(const quarn::objects::Node& node)
    {
        // The node must carry a visual, as it is dereferenced unchecked. A material that is no
        // shader gives null, which then fails the comparison in the test instead of crashing.
        auto* shader = dynamic_cast<quarn::graphics::Shader*>(node.getVisual()->getMaterial());
        return shader ? shader->getTextureState()->textureUnit(0).getTexture().get() : nullptr;
    }

    quarn::core::RefPtr<CountingScreen> screen{new CountingScreen};
};

TEST_F(LevelScreenTest, TheScreenAreaIsTheSmallest16To9RectangleCoveringTheDisplay)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        float areaWidth;
        float areaHeight;
    };
    // The side that would fall short is enlarged and the fraction cut off: 1024 * 16 / 9 = 1820.4
    // gives 1820, and 600 * 16 / 9 = 1066.7 gives 1066, not 1067. A display wider than 16:9 grows
    // in height instead, 2560 * 9 / 16 = 1440.
    const Case cases[] = {{1920, 1080, 1920.0f, 1080.0f},
                          {1280, 1024, 1820.0f, 1024.0f},
                          {2560, 1080, 2560.0f, 1440.0f},
                          {800, 600, 1066.0f, 600.0f}};
    for (const Case& test : cases) {
        openDisplay(test.width, test.height);
        screen->computeScreenArea();
        EXPECT_EQ(screen->getScreenWidth(), test.areaWidth) << test.width << " x " << test.height;
        EXPECT_EQ(screen->getScreenHeight(), test.areaHeight) << test.width << " x " << test.height;
    }
}

TEST_F(LevelScreenTest, ImagesCoverTheScreenAreaOrTheDisplayAndFallBackToTheLoadingPicture)
{
    openDisplay(1280, 1024);
    screen->computeScreenArea();
    // Has to run before the loading picture is added below, because from then on a missing name
    // gets that picture and no longer null.
    EXPECT_EQ(screen->addCenteredImage("textures.missing"), nullptr) << "no picture at all";

    quarn::graphics::Texture* fallback = addTexture("textures.levelloadingscreen");
    quarn::graphics::Texture* own = addTexture("textures.own");
    quarn::objects::Node* centered = screen->addCenteredImage("textures.own");
    ASSERT_NE(centered, nullptr);
    EXPECT_EQ(textureOf(*centered), own);
    // The scale is half the size, 1820 / 2 by 1024 / 2, so the picture overlaps the display's
    // sides.
    EXPECT_EQ(xyz(centered->getScale()), (std::vector<float>{910.0f, 512.0f, 1.0f}));
    EXPECT_EQ(centered->getTranslation().z, -100.0f);
    EXPECT_EQ(centered->getParent(), screen->getScene());

    quarn::objects::Node* full = screen->addFullScreenImage("textures.missing");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(textureOf(*full), fallback);
    // Half the display itself, 1280 / 2 by 1024 / 2, not half of the wider screen area.
    EXPECT_EQ(xyz(full->getScale()), (std::vector<float>{640.0f, 512.0f, 1.0f}));
}

TEST_F(LevelScreenTest, TextsArePlacedInRelativeCoordinatesOfTheScreenArea)
{
    openDisplay(2560, 1080);
    screen->computeScreenArea();
    // Relative y runs downwards from the top while the scene's y runs up: on the 2560 x 1440 area,
    // x is (0.25 - 0.5) * 2560 = -640 and y is (0.5 - 0.75) * 1440 = -360.
    quarn::gui::GuiTextRefPtr text = screen->addText(0.25f, 0.75f, L"Hello", quarn::graphics::Font::courierFont(),
                                                     quarn::graphics::Color(1.0f, 0.0f, 0.0f, 1.0f));
    quarn::objects::Node* node = screen->findTextNode(text.get());
    ASSERT_NE(node, nullptr);
    // (-640, -360), moved half a pixel onto the pixel edges of the camera
    // of a screen whose sides are even.
    EXPECT_EQ(xyz(node->getTranslation()), (std::vector<float>{-639.5f, -359.5f, 0.0f}));
    EXPECT_EQ(text->getText(), u"Hello");
    EXPECT_EQ(text->getAlignment(), quarn::visuals::Text::LEFT);
    screen->centerHorizontally(*node, *text);
    const float x = node->getTranslation().x;
    // Centred means starting half the text's width left of the origin; snapping to the half pixel
    // may shift that by up to 0.5.
    EXPECT_LE(std::abs(x + 0.5f * float(text->textWidth(u"Hello"))), 0.5f);
    // Subtracting the floor gives a fraction from 0 up to 1 for negative x too, for example -20.5
    // - (-21) = 0.5.
    EXPECT_EQ(x - std::floor(x), 0.5f) << x;
    EXPECT_EQ(node->getTranslation().y, -359.5f);
}

// A screen that cannot read its font file still shows its texts.
TEST_F(LevelScreenTest, WithoutTheFontFileTheBuiltInFontIsUsed)
{
    screen->loadFont();
    EXPECT_EQ(screen->getFont(), quarn::graphics::Font::courierFont());
}

TEST_F(LevelScreenTest, OnlyReleasesOfKeysMouseButtonsAndPadButtonsContinue)
{
    openDisplay(1280, 1024);
    screen->initLevel("");
    quarn::pebblewick::BaseInputController* controller = quarn::pebblewick::test::screenController(*screen);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(screen->getLogicUpdateables().contains(controller));
    struct Case
    {
        const char* type;
        int continues;
    };
    const Case cases[] = {{"keydown", 0},   {"keyup", 1},      {"mousedown", 0}, {"mouseup", 1},
                          {"mousemove", 0}, {"joystickup", 1}, {"joystick", 0}};
    for (const Case& test : cases) {
        // The screen is shared by the cases, so the count starts over for each message.
        screen->continues = 0;
        quarn::pebblewick::test::sendMessage(*controller, test.type);
        EXPECT_EQ(screen->continues, test.continues) << test.type;
    }
}

TEST_F(LevelScreenTest, DrawsItsSceneThroughAnOrthographicCameraOnItsOwnRenderer)
{
    openDisplay(1280, 1024);
    manager.addStage(screen.get());
    manager.activateStage(screen.get());
    manager.updateStages(0.0, 0.1);
    quarn::pebblewick::renderer::LevelRenderPass* pass = screen->getLevelRenderPass();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getScene(), screen->getScene());
    const quarn::objects::Camera* camera = pass->getCamera();
    ASSERT_EQ(camera, screen->getCamera());
    EXPECT_TRUE(camera->isParallel());
    EXPECT_EQ(camera->getNearPlane(), 1.0f);
    EXPECT_EQ(camera->getFarPlane(), 1000.0f);
    // From 500, the images at z = -100 are 600 away and the texts at z = 0 are 500 away, both
    // between the near and far planes, with texts in front.
    EXPECT_EQ(camera->getTranslation().z, 500.0f);
    const quarn::render::Renderer* own = pass->getRenderer();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getPasses().size(), 1u);
    // The viewport follows the display, not the 1820 wide screen area, whose sides are therefore
    // cut off.
    EXPECT_EQ(own->getViewport().width, 1280);
    EXPECT_EQ(own->getViewport().height, 1024);
    const auto& passes = manager.getRenderer()->getPasses();
    EXPECT_NE(std::find(passes.begin(), passes.end(), pass), passes.end());
}

} // namespace
