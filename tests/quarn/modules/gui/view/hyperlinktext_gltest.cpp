/*
 * Renders a link on a dark panel through the real renderer and display, then sorts the pixels read
 * back by colour to show that the link's own window paints nothing over the panel. The scene is a
 * node holding the panel, which holds the link; a render pass ties it to the GUI camera.
 * Coordinates grow to the right and, as negative y, downwards from the top left, so nested
 * translations add up to the link's place on the screen. The test needs a display that can be
 * opened.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/view/hyperlinktext.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/render/renderer.h"

namespace quarn::gui {
namespace {

// A dark panel holding a link, drawn by the renderer through the GUI camera
// as the game draws its GUI, and read back pixel by pixel.
TEST(HyperlinkTextGLTest, OnlyTheLinksTextIsSeenOverThePanel)
{
    constexpr int WIDTH = 160;
    constexpr int HEIGHT = 64;
    quarn::graphics::Display* display = quarn::opengl::x11::createX11OpenGLDisplay();
    quarn::graphics::DisplayMode mode(WIDTH, HEIGHT, quarn::graphics::PixelFormat::RGBA8888);
    mode.depthBits = 24;
    display->open(mode);
    ASSERT_TRUE(display->isOpen());
    // One GUI unit is meant to be one pixel, so the viewport, the camera and the read-back use the
    // same size.
    display->setViewport(quarn::graphics::Viewport(0, 0, WIDTH, HEIGHT));
    {
        GuiManager& manager = GuiManager::getInstance();
        manager.createGuiCamera(WIDTH, HEIGHT);
        // Held in a local reference before the manager lets go of it. The manager is a singleton,
        // and clearing its camera keeps this test's camera from staying behind in it.
        const quarn::objects::CameraRefPtr camera = manager.getGuiCamera();
        manager.setGuiCamera(nullptr);
        quarn::objects::NodeRefPtr scene = new quarn::objects::Node;
        quarn::core::RefPtr<Window> panel = new Window(WindowRectangle::NO_BORDER);
        panel->setWindowModel(WindowModel::create("panel", u"", 140.0f, 40.0f, 0.0f, 0.0f));
        // A window's fill is unlit: its vertex colour is what shows.
        panel->getRectangle()->getFillShader()->getOrCreateMaterialState()->setVertexColor(
            quarn::graphics::Color(0.1f, 0.1f, 0.1f, 1.0f));
        // The panel covers columns 10 to 150 and rows 10 to 50, which encloses the whole area
        // examined below.
        panel->setTranslationXYZ(10.0f, -10.0f, 0.0f);
        scene->addChild(panel.get());
        quarn::core::RefPtr<HyperlinkText> link = new HyperlinkText;
        link->setWindowModel(WindowModel::create("link", u"Link", 100.0f, 16.0f, 0.0f, 0.0f));
        // Relative to the panel, so on the screen the link starts at 10 + 10 = 20 in both
        // directions. The z offset sets it apart from the panel's surface.
        link->setTranslationXYZ(10.0f, -10.0f, GuiManager::childZOffset());
        panel->addChild(link.get());
        ASSERT_FALSE(link->isHidden()) << "the link's window is there for the pointer";

        quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> pass =
            new quarn::render::passes::DefaultRenderPass(camera.get(), scene.get());
        pass->setClearFlags(quarn::graphics::Display::CLEAR_FRAME_BUFFER |
                            quarn::graphics::Display::CLEAR_DEPTH_BUFFER);
        pass->setClearColor(quarn::graphics::Color(0, 0, 0, 1));
        quarn::render::RendererRefPtr renderer = new quarn::render::Renderer;
        renderer->addPass(pass.get());
        renderer->renderScene(scene.get(), camera.get());
        // Waits until drawing is complete before the pixels are read.
        glFinish();
        std::vector<unsigned char> pixels(std::size_t(WIDTH) * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL's rows start at the bottom, so the row is turned round: down = 0 reads row 63.
        auto at = [&](int x, int down) {
            return pixels.data() + (std::size_t(HEIGHT - 1 - down) * WIDTH + x) * 4;
        };

        // The link's window spans columns 20 to 120 and rows 20 to 36 from
        // the top: each pixel there and one pixel around it is the panel's
        // dark grey, or the link's blue drawn over it; nothing lighter.
        int ink = 0;
        std::string wrong;
        for (int down = 19; down <= 37; ++down)
            for (int x = 19; x <= 121; ++x) {
                const unsigned char* p = at(x, down);
                // The fill 0.1 * 255 = 25.5 may be stored as 25 or 26, and the range leaves a step
                // more on either side. A blended pixel such as (13, 13, 140) counts as blue, while
                // white or black matches neither test.
                const bool panelColour = p[0] >= 24 && p[0] <= 27 && p[1] >= 24 && p[1] <= 27 && p[2] >= 24;
                const bool blue = p[0] <= 27 && p[1] <= 27 && p[2] > 27;
                ink += blue;
                // The length limit keeps the failure message short if the whole area is wrong.
                if (!panelColour && !blue && wrong.size() < 200)
                    wrong += " (" + std::to_string(x) + ", " + std::to_string(down) +
                             "): " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                             std::to_string(p[2]);
            }
        EXPECT_EQ(wrong, "");
        // Without this check a link that draws nothing at all would pass.
        EXPECT_GT(ink, 0) << "the link's text is drawn";
    }
    quarn::graphics::Display::setInstance(nullptr);
}

} // namespace
} // namespace quarn::gui
