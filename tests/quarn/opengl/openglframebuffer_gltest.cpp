/*
 * Draws a small scene into a window, saves it as a TGA screenshot and compares it pixel by pixel
 * with a stored picture. Both files come back through the same importer, and pixelFromTop() evens
 * out a difference in row order, so a file stored bottom-up can match one stored top-down. The
 * scene has a different colour in one corner, which makes a flipped or mirrored picture fail.
 */
#include "quarn/opengl/openglframebuffer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quarn/graphics/image.h"
#include "quarn/graphics/screenshot.h"
#include "quarn/graphics/tgaexporter.h"
#include "quarn/graphics/tgaimporter.h"
#include "tests/quarn/opengl/windowdisplaytest.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::opengl {
namespace {

using quarn::graphics::Image;
using quarn::graphics::ImageRefPtr;
using quarn::graphics::PixelBuffer;

// The corners are used as clip coordinates, because the caller loads identity matrices first: -1
// to 1 spans the whole viewport in both directions.
void drawQuad(float x0, float y0, float x1, float y1, float r, float g, float b)
{
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// Uses EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a failure it
// therefore goes on and returns the image as it is.
ImageRefPtr importTGA(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    ImageRefPtr image(new Image);
    quarn::graphics::TGAImporter importer;
    EXPECT_TRUE(importer.importStream(file, *image));
    return image;
}

// The pixel at (x, y) counted from the top row, whichever way it is stored.
PixelBuffer::Pixel pixelFromTop(const Image& image, std::uint32_t x, std::uint32_t y)
{
    // For a flipped image 32 rows high, y = 0 reads row 31. The caller must keep y below the
    // height, as the unsigned subtraction would wrap.
    return image.getPixel(x, image.getFormat().isFlipped() ? image.getHeight() - 1 - y : y);
}

class OpenGLFrameBufferTest : public test::WindowDisplayTest
{
};

TEST_F(OpenGLFrameBufferTest, AScreenshotIsWrittenAsTheExpectedTGA)
{
    // Blue below, red above, green in the top left corner.
    m_display->getFrameBuffer()->bind();
    m_display->clear(quarn::graphics::Display::CLEAR_FRAME_BUFFER, quarn::graphics::Color(0, 0, 1, 1));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawQuad(-1.0f, 0.0f, 1.0f, 1.0f, 1, 0, 0);
    // Lies on top of the red quad at the same depth, so it has to be drawn second. It covers a
    // quarter of the width and of the height.
    drawQuad(-1.0f, 0.5f, -0.5f, 1.0f, 0, 1, 0);
    glFinish();

    const std::filesystem::path directory = quarn::test::freshScratchDirectory("screenshot");
    const std::string folder = directory.string();
    quarn::graphics::TGAExporter exporter;
    const std::string written =
        quarn::graphics::saveScreenshot(&folder, exporter, *m_display->getFrameBuffer());
    const std::filesystem::path path(written);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(path.filename().string().rfind("screenshot_", 0), 0u);
    EXPECT_EQ(path.extension(), ".tga");

    ImageRefPtr actual = importTGA(path);
    ImageRefPtr expected =
        importTGA(std::filesystem::path(QUARN_TEST_DATA_DIR) / "opengl/screenshot_expected.tga");
    // The sizes must agree before the loop, which walks the expected picture and reads the actual
    // one at the same coordinates.
    ASSERT_EQ(actual->getWidth(), expected->getWidth());
    ASSERT_EQ(actual->getHeight(), expected->getHeight());
    // The counter goes up for each pixel that differs, because && evaluates it only after a
    // mismatch. Only the first three are reported singly, while the total stays complete.
    int differences = 0;
    for (std::uint32_t y = 0; y < expected->getHeight(); ++y)
        for (std::uint32_t x = 0; x < expected->getWidth(); ++x)
            if (pixelFromTop(*actual, x, y) != pixelFromTop(*expected, x, y) && ++differences <= 3)
                ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
    EXPECT_EQ(differences, 0);
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace quarn::opengl
