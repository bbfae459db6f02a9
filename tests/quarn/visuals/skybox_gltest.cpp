#include "quarn/visuals/skybox.h"

#include <array>
#include <string>
#include <vector>

#include "quarn/math/quaternion.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/quarn/visuals/visualsglfixture.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::visuals::test {
namespace {

using quarn::math::Quaternion;
using quarn::math::Vector;

using SkyBoxGLTest = VisualsGLFixture;

// Six images of two texels, a colour of their own on the left and black on
// the right, on a sky box of size 20 around the camera: turned to each face,
// the quarter-turn view shows exactly that face, its own colour on the left
// of the view and black on the right, so every image reads unmirrored from
// inside.
TEST_F(SkyBoxGLTest, EachFaceShowsItsImageUnmirroredFromInside)
{
    constexpr float QUARTER = 1.5707964f;
    struct Side
    {
        std::array<std::uint8_t, 3> colour;
        Quaternion view;
        Vector forward;
        const char* name;
    };
    // In the order of the names: back, front, left, right, top, bottom,
    // each with the view turned to its face.
    const Side sides[6] = {
        {{255, 0, 0}, Quaternion(), Vector(0, 0, -1, 0), "back"},
        {{0, 255, 0}, Quaternion(Vector(0, 1, 0, 0), 2 * QUARTER), Vector(0, 0, 1, 0), "front"},
        {{0, 0, 255}, Quaternion(Vector(0, 1, 0, 0), -QUARTER), Vector(-1, 0, 0, 0), "left"},
        {{255, 255, 0}, Quaternion(Vector(0, 1, 0, 0), QUARTER), Vector(1, 0, 0, 0), "right"},
        {{255, 0, 255}, Quaternion(Vector(1, 0, 0, 0), -QUARTER), Vector(0, 1, 0, 0), "top"},
        {{0, 255, 255}, Quaternion(Vector(1, 0, 0, 0), QUARTER), Vector(0, -1, 0, 0), "bottom"},
    };
    const std::filesystem::path directory = quarn::test::freshScratchDirectory("skyboxgl");
    std::vector<std::string> names;
    for (int k = 0; k < 6; ++k) {
        const std::uint8_t texels[6] = {sides[k].colour[0], sides[k].colour[1], sides[k].colour[2], 0, 0, 0};
        quarn::graphics::ImageRefPtr image(
            new quarn::graphics::Image(texels, 2, 1, quarn::graphics::PixelFormat::RGB888));
        names.push_back(
            quarn::graphics::test::writeTGA(directory / ("face" + std::to_string(k) + ".tga"), *image));
    }
    quarn::core::RefPtr<SkyBox> sky = new SkyBox(20.0f);
    sky->loadTextures(names[0], names[1], names[2], names[3], names[4], names[5]);
    add(sky.get(), Vector(0, 0, 0, 1));

    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        m_camera->setRotation(side.view);
        const Vector forward = m_camera->direction();
        EXPECT_NEAR(forward.x, side.forward.x, 1e-5f);
        EXPECT_NEAR(forward.y, side.forward.y, 1e-5f);
        EXPECT_NEAR(forward.z, side.forward.z, 1e-5f);
        draw(quarn::graphics::Color(0.5f, 0.5f, 0.5f, 1));
        const Pixel colour = {side.colour[0], side.colour[1], side.colour[2]};
        for (int y : {SIZE / 8, SIZE / 2, SIZE * 7 / 8}) {
            expectNear(pixelAt(SIZE / 8, y), colour);
            expectNear(pixelAt(SIZE * 7 / 8, y), {0, 0, 0});
        }
    }
    sky = nullptr;
}

} // namespace
} // namespace quarn::visuals::test
