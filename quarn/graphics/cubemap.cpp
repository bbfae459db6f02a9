/*
 * Fills cube maps from six separate image files or from one cross-shaped image. Both routes bring
 * each face to the cube's size and pixel format and then copy its bytes into that face's section
 * of one shared buffer. When loading from files, the first face creates the cube and the later
 * ones are adapted to it.
 */
#include "quarn/graphics/cubemap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quarn/graphics/image.h"

namespace quarn::graphics {

namespace {

void checkFace(std::int32_t face)
{
    if (face < 0 || face >= std::int32_t(CubeMapFaceContainer::FACE_COUNT))
        QUARN_THROW(GraphicsException, "Invalid cube map face " + std::to_string(face));
}

// Copies the bytes of a face image into the target's face, never beyond it.
void writeFace(PixelBuffer& target, std::int32_t face, const PixelBuffer& faceImage)
{
    // The six faces share the buffer equally, so the face number times this size is the start of a
    // face. At 256 by 256 pixels of 3 bytes a face takes 196608 bytes, and face 4 starts at
    // 786432.
    const std::uint32_t faceBytes = target.getFormat().getByteSize() / CubeMapFaceContainer::FACE_COUNT;
    const PixelBuffer::ReadLock source(faceImage);
    // The lock spans the whole buffer while one face is overwritten; the other five must keep
    // their contents.
    const PixelBuffer::WriteLock lock(target, quarn::core::BufferBase::LOCK_READ_WRITE);
    std::memcpy(lock.bytes() + std::size_t(face) * faceBytes, source.bytes(),
                std::min(faceBytes, faceImage.getFormat().getByteSize()));
}

// Turns an image by 180 degrees: the pixels in reverse order.
void turnAround(PixelBuffer& image)
{
    const std::uint32_t width = image.getWidth();
    const std::uint32_t height = image.getHeight();
    const std::uint32_t step = image.getFormat().getBytesPerPixel();
    const std::uint32_t rowBytes = image.getFormat().getRowBytes();
    const PixelBuffer::WriteLock lock(image, quarn::core::BufferBase::LOCK_READ_WRITE);
    // Reading from a copy is necessary because the loop overwrites pixels it needs later: in a 4
    // by 4 image (0, 0) takes (3, 3), and (3, 3) later takes the old (0, 0).
    std::vector<std::uint8_t> copy(lock.bytes(), lock.bytes() + std::size_t(rowBytes) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            std::memcpy(lock.bytes() + std::size_t(y) * rowBytes + std::size_t(x) * step,
                        copy.data() + std::size_t(height - 1 - y) * rowBytes + std::size_t(width - 1 - x) * step,
                        step);
}

} // namespace

std::uint32_t CubeMap::faceSize(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t larger = std::max(width, height);
    // 300 by 200 gives 512, 1 by 1 gives 2, and 5000 by 100 stops at 2048.
    std::uint32_t size = 2;
    while (size < larger && size < MAX_FACE_SIZE)
        size *= 2;
    return size;
}

PixelBufferFormat CubeMap::cubeFormat(std::uint32_t size, const PixelFormat& format)
{
    return PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, size, size, 1, format);
}

void CubeMap::loadFace(std::int32_t face, const std::string& fileName)
{
    checkFace(face);
    loadFaceInto(*m_pixelBuffer, face, fileName);
    // The face went straight into the texture's own pixel buffer, which may just have been
    // created, so the format is refreshed before the change is announced. Neither step runs if
    // loading throws.
    m_format = m_pixelBuffer->getFormat();
    contentsChanged();
}

void CubeMap::loadFaces(const std::string& front, const std::string& back, const std::string& left,
                        const std::string& right, const std::string& top, const std::string& bottom)
{
    // Gathering the faces in a temporary image means that a file that fails to load leaves this
    // texture as it was.
    ImageRefPtr faces(new Image);
    // Being first, the right image decides the size and pixel format of the whole cube.
    loadFaceInto(*faces, FACE_POSITIVE_X, right);
    loadFaceInto(*faces, FACE_NEGATIVE_X, left);
    loadFaceInto(*faces, FACE_POSITIVE_Y, top);
    loadFaceInto(*faces, FACE_NEGATIVE_Y, bottom);
    loadFaceInto(*faces, FACE_POSITIVE_Z, front);
    loadFaceInto(*faces, FACE_NEGATIVE_Z, back);
    copyFrom(*faces, PixelBuffer::FLAG_NO_MIPMAPS);
}

void CubeMap::loadFaceInto(PixelBuffer& target, std::int32_t face, const std::string& fileName)
{
    checkFace(face);
    ImageRefPtr image = Image::loadFromFile(fileName);
    if (image->getWidth() == 0 || image->getHeight() == 0)
        QUARN_THROW(GraphicsException, "Empty cube map face '" + fileName + "'");
    if (!target.created()) {
        target.create(cubeFormat(faceSize(image->getWidth(), image->getHeight()), image->getPixelFormat()),
                      PixelBuffer::FLAG_NO_MIPMAPS);
        // Faces not loaded yet show black rather than whatever memory held.
        target.fill(Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    const std::uint32_t size = target.getWidth();
    // writeFace copies raw bytes, so size and pixel format must match the target's by then.
    image->adaptTo(PixelBufferFormat(size, size, target.getPixelFormat()));
    writeFace(target, face, *image);
}

void CubeMap::loadCubeMapFromCross(PixelBuffer& target, const PixelBuffer& cross)
{
    // Division rounds down, so surplus pixels at the right or bottom are ignored: 770 by 1024
    // still yields cells of 256.
    const std::uint32_t width = cross.getWidth() / 3;
    // A cross lower than four rows has no bottom cell to read; it is refused
    // with every other cross whose cells are not square.
    const std::uint32_t height = cross.getHeight() / 4;
    // Cells are cut out by bytes per pixel, which compressed formats do not allow.
    if (width == 0 || width != height || cross.getPixelFormat().isCompressed())
        QUARN_THROW(UnsupportedPixelBufferFormatException,
                    "Not a vertical cube map cross of square faces: " + cross.getFormat().toString());
    // The cell size is used as it is, without rounding to a power of two as for faces from files.
    target.create(cubeFormat(width, cross.getPixelFormat()), PixelBuffer::FLAG_NO_MIPMAPS);

    // (face, column, row) of each cell of the cross.
    static const std::uint32_t cells[6][3] = {{2, 1, 0}, {1, 0, 1}, {4, 1, 1}, {0, 2, 1}, {3, 1, 2}, {5, 1, 3}};
    const std::uint32_t rowBytes = cross.getFormat().getRowBytes();
    const std::uint32_t step = cross.getFormat().getBytesPerPixel();
    const PixelBuffer::ReadLock source(cross);
    for (const auto& cell : cells) {
        ImageRefPtr face(new Image(width, height, cross.getPixelFormat()));
        // Rows above the cell are skipped first, then the columns to its left. For a 768 by 1024
        // cross with 2304 bytes per row, the cell at column 1, row 1 starts at 256 * 2304 + 256 *
        // 3 = 590592.
        const std::uint8_t* corner =
            source.bytes() + std::size_t(cell[2]) * height * rowBytes + std::size_t(cell[1]) * width * step;
        // The step between source rows is that of the whole cross, so each row jumps over the
        // neighbouring cells.
        face->writeRegion(0, 0, width, height, corner, rowBytes);
        if (cell[0] == FACE_NEGATIVE_Z)
            turnAround(*face);
        writeFace(target, std::int32_t(cell[0]), *face);
    }
}

} // namespace quarn::graphics
