/*
 * Checks how a cube map gets its six faces: from separate files scaled to a common square size, or
 * cut out of one cross-shaped image. Both ways end in a single buffer that holds the faces one
 * after the other, and facePixel reads single pixels back from it. The source pictures carry their
 * file or cell number in the colour, so one pixel tells which source a face came from.
 */
#include <gtest/gtest.h>

#include "quarn/graphics/cubemap.h"
#include "quarn/graphics/image.h"
#include "quarn/io/ioexception.h"
#include "tests/quarn/graphics/texturetestfiles.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::graphics {
namespace {

// Pixel (x, y) of a face of a cube buffer as R, G, B, A.
PixelBuffer::Pixel facePixel(const PixelBuffer& cube, std::int32_t face, std::uint32_t x, std::uint32_t y)
{
    const PixelBufferFormat& format = cube.getFormat();
    // The byte size covers the six faces together, so a sixth of it is the distance from one face
    // to the next. With 4 x 4 faces at 4 bytes a pixel that is 384 / 6 = 64.
    const std::uint32_t faceBytes = format.getByteSize() / 6;
    // Has to live as long as the pointer taken from it, so it covers the conversion as well.
    const PixelBuffer::ReadLock lock(cube);
    const std::uint8_t* pixel = lock.bytes() + std::size_t(face) * faceBytes + std::size_t(y) * format.getRowBytes() +
                                std::size_t(x) * format.getBytesPerPixel();
    PixelBuffer::Pixel rgba{};
    PixelFormat::convertToPixel(format, pixel, rgba.data());
    return rgba;
}

TEST(CubeMapTest, FacesAreSquarePowersOfTwoUpTo2048)
{
    // Width, height, expected size. The width, which is the larger side in the uneven cases, is
    // rounded up to a power of two: 100 and 65 give 128, while 64 stays. The limits show in 1 x 1,
    // which gives 2, and in 4000 x 10, which gives 2048.
    const std::uint32_t cases[][3] = {{100, 60, 128}, {4000, 10, 2048}, {1, 1, 2}, {64, 64, 64}, {65, 3, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(CubeMap::faceSize(c[0], c[1]), c[2]) << c[0] << "x" << c[1];
}

class CubeMapFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_directory = quarn::test::freshScratchDirectory("cubemap"); }

    std::filesystem::path m_directory;
};

TEST_F(CubeMapFilesTest, LoadFacesPutsEachFileInItsFace)
{
    // Arguments: front, back, left, right, top, bottom.
    const char* names[] = {"front.tga", "back.tga", "left.tga", "right.tga", "top.tga", "bottom.tga"};
    // File i gets the red value 10 * (i + 1), so the values 10 to 60 name the files and a face
    // left black cannot pass for one of them.
    for (int i = 0; i < 6; ++i)
        test::writeColorTGA(m_directory / names[i], 100, 60, std::uint8_t(10 * (i + 1)), 0, 0);
    // Has to be in place before loading, since the faces are named by bare file names inside the
    // scratch directory.
    const test::AssetRoot root(m_directory);
    CubeMapRefPtr cube(new CubeMap);
    cube->loadFaces(names[0], names[1], names[2], names[3], names[4], names[5]);

    const PixelBuffer& buffer = *cube->getPixelBuffer();
    EXPECT_TRUE(buffer.getFormat().isCubeMap());
    EXPECT_EQ(buffer.getWidth(), 128u);
    EXPECT_EQ(buffer.getHeight(), 128u);
    EXPECT_EQ(cube->getState(), quarn::assets::Resource::STATE_LOADED);
    // Face i holds the argument at this index.
    const int argumentOfFace[] = {3, 2, 4, 5, 0, 1};
    // Face 0, for instance, takes argument 3, the right file, whose red is 40. Opposite corners
    // are read, because a face filled in part or at a wrong offset would differ in one of them.
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(facePixel(buffer, face, 0, 0)[0], 10 * (argumentOfFace[face] + 1)) << face;
        EXPECT_EQ(facePixel(buffer, face, 127, 127)[0], 10 * (argumentOfFace[face] + 1)) << face;
    }
}

TEST_F(CubeMapFilesTest, LaterFacesAreScaledToTheFirst)
{
    test::writeColorTGA(m_directory / "small.tga", 3, 3, 1, 2, 3);
    test::writeColorTGA(m_directory / "large.tga", 40, 30, 7, 8, 9);
    const test::AssetRoot root(m_directory);
    CubeMapRefPtr cube(new CubeMap);
    // The first face fixes the size of the cube: 3 x 3 is raised to 4 x 4. The 40 x 30 picture
    // loaded next would give 64 by itself but is scaled down to 4.
    cube->loadFace(CubeMap::FACE_NEGATIVE_Y, "small.tga");
    EXPECT_EQ(cube->getPixelBuffer()->getWidth(), 4u);
    cube->loadFace(CubeMap::FACE_NEGATIVE_Z, "large.tga");
    const PixelBuffer& buffer = *cube->getPixelBuffer();
    EXPECT_EQ(buffer.getWidth(), 4u);
    // Face 3 is read after face 5 was loaded, which shows that the second load left the first face
    // as it was.
    EXPECT_EQ(facePixel(buffer, 3, 3, 3)[2], 3);
    EXPECT_EQ(facePixel(buffer, 5, 3, 3)[2], 9);
    EXPECT_EQ(facePixel(buffer, 4, 0, 0)[2], 0) << "faces not loaded yet are black";
    EXPECT_EQ(cube->getWidth(), 4u);

    // Faces run from 0 to 5, and the values just outside on either side are refused. A file that
    // is not there keeps its own exception type.
    EXPECT_THROW(cube->loadFace(6, "small.tga"), GraphicsException);
    EXPECT_THROW(cube->loadFace(-1, "small.tga"), GraphicsException);
    EXPECT_THROW(cube->loadFace(0, "missing.tga"), quarn::io::FileNotFoundException);
}

// A 3x4 cross of cells of the given size; cell (column, row) is filled with
// the colour (column, row, 0) except for pixel (0, 0) of each cell, which is
// (column, row, 1) and marks the cell's first corner.
ImageRefPtr crossImage(std::uint32_t cell, std::uint32_t columns = 3, std::uint32_t rows = 4)
{
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t y = 0; y < rows * cell; ++y)
        for (std::uint32_t x = 0; x < columns * cell; ++x) {
            const bool corner = x % cell == 0 && y % cell == 0;
            rgb.insert(rgb.end(), {std::uint8_t(x / cell), std::uint8_t(y / cell), std::uint8_t(corner ? 1 : 0)});
        }
    return ImageRefPtr(new Image(rgb.data(), columns * cell, rows * cell, PixelFormat::RGB888));
}

TEST(CubeMapTest, ACrossGivesSixFacesWithTheBottomTurned)
{
    ImageRefPtr cross = crossImage(100);
    ASSERT_EQ(cross->getWidth(), 300u);
    ImageRefPtr cube(new Image);
    CubeMap::loadCubeMapFromCross(*cube, *cross);
    EXPECT_TRUE(cube->getFormat().isCubeMap());
    // The cells keep their size of 100; unlike loading from files, this path does not round up to
    // a power of two.
    EXPECT_EQ(cube->getWidth(), 100u);
    EXPECT_EQ(cube->getHeight(), 100u);
    // face, column, row
    const std::uint32_t cells[][3] = {{2, 1, 0}, {1, 0, 1}, {4, 1, 1}, {0, 2, 1}, {3, 1, 2}, {5, 1, 3}};
    // The marker pixel tells how a cell was placed. It stays at (0, 0) in an upright face and
    // lands at (99, 99) in FACE_NEGATIVE_Z, which is turned by 180 degrees.
    for (const auto& cell : cells) {
        const std::int32_t face = std::int32_t(cell[0]);
        const PixelBuffer::Pixel inside = facePixel(*cube, face, 50, 50);
        EXPECT_EQ(inside[0], cell[1]) << face;
        EXPECT_EQ(inside[1], cell[2]) << face;
        const bool turned = face == CubeMap::FACE_NEGATIVE_Z;
        EXPECT_EQ(facePixel(*cube, face, 0, 0)[2], turned ? 0 : 1) << face;
        EXPECT_EQ(facePixel(*cube, face, 99, 99)[2], turned ? 1 : 0) << face;
    }
}

TEST(CubeMapTest, CrossesWithoutSquareCellsAreRefused)
{
    // Divided into 3 columns and 4 rows, 300 x 800 gives cells of 100 x 200 and 300 x 200 gives
    // cells of 100 x 50. The sizes 2 x 4 and 3 x 3 leave less than one pixel per cell on one side,
    // and 0 x 0 has no cells at all.
    const std::uint32_t sizes[][2] = {{2, 4}, {3, 3}, {300, 800}, {300, 200}, {0, 0}};
    for (const auto& size : sizes) {
        ImageRefPtr cross(new Image(size[0], size[1], PixelFormat::RGB888));
        ImageRefPtr cube(new Image);
        EXPECT_THROW(CubeMap::loadCubeMapFromCross(*cube, *cross), GraphicsException) << size[0] << "x" << size[1];
        EXPECT_FALSE(cube->created());
    }
    // Sizes that do not divide evenly drop the remainder.
    ImageRefPtr uneven(new Image(301, 402, PixelFormat::RGB888));
    ImageRefPtr cube(new Image);
    // 301 / 3 and 402 / 4 both come to 100 in whole numbers, so the cells still count as square.
    CubeMap::loadCubeMapFromCross(*cube, *uneven);
    EXPECT_EQ(cube->getWidth(), 100u);
}

} // namespace
} // namespace quarn::graphics
