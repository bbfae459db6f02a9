#pragma once

// The menus on the generated pictures the game ships, at a window size of
// the test's choosing, read back as a player sees them: a picture of every
// frame drawn, the windows' places on it, and what the GUI picks under a
// point. Pictures are kept as PNG files under the build's tests folder.

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/menu/mainmenu.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/libpng/libpngexporter.h"
#include "quarn/objects/camera.h"
#include "tests/apps/pebblewick/menu/boardstagefixture.h"
#include "tests/apps/pebblewick/menu/generatedmenupictures.h"

namespace quarn::pebblewick::test {

// A window's place in window pixels, y down from the top edge.
struct ScreenRect
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float centreX() const { return (left + right) * 0.5f; }
    float centreY() const { return (top + bottom) * 0.5f; }
    ScreenRect inset(float fraction) const
    {
        const float dx = (right - left) * fraction;
        const float dy = (bottom - top) * fraction;
        return {left + dx, top + dy, right - dx, bottom - dy};
    }
};

// The last frame drawn, read before it is shown.
class FrameGrab : public kernel::DefaultKernelHook
{
public:
    void render(double, double) override
    {
        if (quarn::graphics::RenderTarget* buffer = quarn::graphics::Display::instance().getFrameBuffer()) {
            image = new quarn::graphics::Image;
            buffer->readPixels(*image);
        }
    }
    quarn::graphics::ImageRefPtr image;
};

class ScreensFixture : public BoardStageFixture
{
protected:
    void SetUp() override
    {
        for (const char* folder : {"/assets/textures/generated", "/assets/textures/setup"}) {
            folders.emplace_back(new quarn::assets::DirectoryProvider(std::string(QUARN_SOURCE_DIR) + folder));
            quarn::assets::AssetManager::instanceMutable().registerProvider(folders.back());
        }
        BoardStageFixture::SetUp();
        loadMenuPictures();
        frameLoop.addHook(&grab);
    }
    void TearDown() override
    {
        frameLoop.removeHook(&grab);
        grab.image = nullptr;
        BoardStageFixture::TearDown();
        for (const quarn::assets::DirectoryProviderRefPtr& folder : folders)
            quarn::assets::AssetManager::instanceMutable().unregisterProvider(folder.get());
    }

    // The pictures the game's preloader registers from the generator's
    // list, in the language the settings name where it has pictures, and
    // the achievements' icons.
    void loadMenuPictures()
    {
        const std::map<std::string, std::string> files =
            generatedMenuPictures(settingsRegistry().getValue("game.language"));
        ASSERT_FALSE(files.empty()) << "the generated pictures are missing: build pebblewick_demoassets";
        for (const auto& [key, file] : files)
            resources.addResource(key, quarn::graphics::Texture::loadFromFileWithFlags(file, 0).get());
    }

    // ---- what the player sees ----
    // Draws two frames and keeps the last as "<name>.png" in the folder of
    // the screens' pictures.
    void look(const std::string& name)
    {
        frame(2);
        ASSERT_TRUE(grab.image) << "no frame drawn";
        const std::filesystem::path folder = std::filesystem::path(QUARN_BINARY_DIR) / "tests" / "screens";
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / (name + ".png");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        quarn::libpng::LibPNGExporter exporter;
        ASSERT_TRUE(out && exporter.exportStream(out, *grab.image)) << path;
        std::printf("screen picture: %s\n", path.c_str());
    }
    int shownWidth() const { return int(grab.image->getFormat().getWidth()); }
    int shownHeight() const { return int(grab.image->getFormat().getHeight()); }
    // The colour at a window pixel (y down).
    std::array<int, 3> colourAt(int x, int y) const
    {
        const quarn::graphics::PixelBuffer::ReadLock lock(*grab.image);
        const std::size_t at =
            (std::size_t(shownHeight() - 1 - y) * std::size_t(shownWidth()) + std::size_t(x)) * 3;
        return {lock.bytes()[at], lock.bytes()[at + 1], lock.bytes()[at + 2]};
    }
    // The share of the area's pixels that differ clearly from the colour
    // most of the area has: a word or a picture on a card, not the bare card.
    double inkIn(const ScreenRect& area) const { return inkIn(area, groundOf(area)); }
    // The colour most of the area has.
    std::array<int, 3> groundOf(const ScreenRect& area) const
    {
        const int x0 = std::max(0, int(area.left)), x1 = std::min(shownWidth(), int(area.right));
        const int y0 = std::max(0, int(area.top)), y1 = std::min(shownHeight(), int(area.bottom));
        std::map<std::array<int, 3>, int> counts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ++counts[colourAt(x, y)];
        std::array<int, 3> ground{};
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                most = count;
                ground = colour;
            }
        return ground;
    }
    // The share of the area's pixels that differ clearly from the ground.
    double inkIn(const ScreenRect& area, const std::array<int, 3>& ground) const
    {
        const int x0 = std::max(0, int(area.left)), x1 = std::min(shownWidth(), int(area.right));
        const int y0 = std::max(0, int(area.top)), y1 = std::min(shownHeight(), int(area.bottom));
        if (x1 <= x0 || y1 <= y0)
            return 0.0;
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::array<int, 3> colour = colourAt(x, y);
                ink += std::abs(colour[0] - ground[0]) + std::abs(colour[1] - ground[1]) +
                           std::abs(colour[2] - ground[2]) >
                       90;
            }
        return double(ink) / double((x1 - x0) * (y1 - y0));
    }

    // The share of the area's pixel rows that carry ink (as inkIn counts
    // it): how tall the words are that are written there.
    double inkedRowsIn(const ScreenRect& area) const
    {
        const int x0 = std::max(0, int(area.left)), x1 = std::min(shownWidth(), int(area.right));
        const int y0 = std::max(0, int(area.top)), y1 = std::min(shownHeight(), int(area.bottom));
        if (x1 <= x0 || y1 <= y0)
            return 0.0;
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            inked += inkIn({float(x0), float(y), float(x1), float(y + 1)}, groundOf(area)) > 0.0;
        return double(inked) / double(y1 - y0);
    }

    // The share of the area's pixels near the colour.
    double shareOf(const ScreenRect& area, std::array<int, 3> colour) const
    {
        const int x0 = std::max(0, int(area.left)), x1 = std::min(shownWidth(), int(area.right));
        const int y0 = std::max(0, int(area.top)), y1 = std::min(shownHeight(), int(area.bottom));
        if (x1 <= x0 || y1 <= y0)
            return 0.0;
        int near = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::array<int, 3> c = colourAt(x, y);
                near += std::abs(c[0] - colour[0]) + std::abs(c[1] - colour[1]) + std::abs(c[2] - colour[2]) < 40;
            }
        return double(near) / double((x1 - x0) * (y1 - y0));
    }

    // ---- where the windows are ----
    // GUI units per window pixel: 1 unless the menu is shown scaled.
    static float guiToPixels()
    {
        const quarn::objects::Camera* camera = quarn::gui::GuiManager::getInstance().getGuiCamera();
        const float shown = float(quarn::graphics::Display::instance().height());
        return camera && camera->getHeight() > 0.0f ? shown / camera->getHeight() : 1.0f;
    }
    static ScreenRect rectOf(quarn::gui::Window& window)
    {
        const quarn::math::Vector at = window.matrixAbsolute().translationVector();
        const quarn::math::Vector scale = window.scaleAbsolute();
        const quarn::gui::WindowModel* model = window.getWindowModel();
        const float k = guiToPixels();
        const float width = model ? model->getWidth() * scale.x : 0.0f;
        const float height = model ? model->getHeight() * scale.y : 0.0f;
        return {at.x * k, -at.y * k, (at.x + width) * k, (-at.y + height) * k};
    }
    // What the GUI picks under the window pixel.
    static quarn::gui::Window* pickAt(float x, float y)
    {
        quarn::gui::GuiManager& gui = quarn::gui::GuiManager::getInstance();
        int width = 0;
        int height = 0;
        gui.screenSize(width, height);
        gui.handleMouseMove(int(x), int(y), width, height);
        return gui.getLastIntersectedWindow();
    }
    static bool within(quarn::objects::Node* node, const quarn::gui::Window* ancestor)
    {
        for (; node; node = node->getParent())
            if (node == ancestor)
                return true;
        return false;
    }

    // ---- the window ----
    // Resizes the X window and lets the display and the menu follow.
    void resizeWindow(unsigned width, unsigned height)
    {
        auto* display = quarn::opengl::x11::X11OpenGLDisplay::getLiveDisplay();
        ASSERT_NE(display, nullptr);
        XResizeWindow(display->getXDisplay(), ::Window(reinterpret_cast<std::uintptr_t>(display->getWindowHandle())),
                      width, height);
        XSync(display->getXDisplay(), False);
        for (int i = 0; i < 50 && quarn::graphics::Display::instance().height() != height; ++i)
            frame();
        ASSERT_EQ(quarn::graphics::Display::instance().width(), width);
        ASSERT_EQ(quarn::graphics::Display::instance().height(), height);
    }

    std::vector<quarn::assets::DirectoryProviderRefPtr> folders;
    FrameGrab grab;
};

} // namespace quarn::pebblewick::test
