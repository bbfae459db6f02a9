#pragma once

#include <cstdint>
#include <string>

#include "quarn/graphics/texture.h"

namespace quarn::graphics {

// The faces of a cube map, in the order the texture back end stores them.
class CubeMapFaceContainer
{
public:
    enum Face : std::int32_t {
        FACE_POSITIVE_X = 0,
        FACE_NEGATIVE_X = 1,
        FACE_POSITIVE_Y = 2,
        FACE_NEGATIVE_Y = 3,
        FACE_POSITIVE_Z = 4,
        FACE_NEGATIVE_Z = 5
    };
    static constexpr std::uint32_t FACE_COUNT = 6;
};

// A texture of six square faces lying one after the other in its buffer.
class CubeMap : public Texture, public CubeMapFaceContainer
{
public:
    // Faces are at most this many pixels wide.
    static constexpr std::uint32_t MAX_FACE_SIZE = 2048;

    CubeMap() = default;

    // Loads one face, scaled to a power of two (the first face fixes the
    // cube's size; later faces are scaled to it).
    void loadFace(std::int32_t face, const std::string& fileName);
    // The six faces from the files, given in the order +Z, -Z, -X, +X, +Y, -Y.
    void loadFaces(const std::string& front, const std::string& back, const std::string& left,
                   const std::string& right, const std::string& top, const std::string& bottom);

    // Cuts the six faces out of an image laid out as a vertical cross of 3 by
    // 4 square cells; the bottom cell is turned by 180 degrees. Crosses whose
    // cells are empty or not square are refused.
    static void loadCubeMapFromCross(PixelBuffer& target, const PixelBuffer& cross);

    // The face size for an image: the smallest power of two at least 2 and
    // at least the image's larger side, at most MAX_FACE_SIZE.
    static std::uint32_t faceSize(std::uint32_t width, std::uint32_t height);
    static PixelBufferFormat cubeFormat(std::uint32_t size, const PixelFormat& format);

private:
    static void loadFaceInto(PixelBuffer& target, std::int32_t face, const std::string& fileName);
};

using CubeMapRefPtr = quarn::core::RefPtr<CubeMap>;

} // namespace quarn::graphics
