#pragma once

#include <iosfwd>

#include "quarn/graphics/pixelformat.h"

namespace quarn::opengl {

struct OpenGLDisplayCaps;

// The three OpenGL enums a texture is created and filled with; all 0 means
// the format is not supported.
struct GLFormat
{
    unsigned internalFormat = 0;
    unsigned pixelFormat = 0;
    unsigned dataType = 0;

    bool isSupported() const { return internalFormat != 0 || pixelFormat != 0 || dataType != 0; }
    bool operator==(const GLFormat& other) const = default;
};

// The enums for a pixel format; all 0 when OpenGL has none.
GLFormat toGLFormat(const quarn::graphics::PixelFormat& format);
// The pixel format of the storage a triple describes, channels in memory
// order (the first in the first byte) with BYTE_ORDER_MSB_FIRST; empty when
// there is none.
quarn::graphics::PixelFormat fromGLFormat(const GLFormat& format);

// Adapts the triple to the driver: float and half-float data, sRGB and S3TC
// support; any other format is tried on a 1 x 1 texture, whose answer names
// the internal format the driver really stores, and a format the driver
// refuses comes back all 0. Throws for S3TC formats without S3TC support.
void adjustOpenGLPixelFormatForCaps(GLFormat& format, const OpenGLDisplayCaps& caps);

// The generic compressed internal format of an uncompressed one, else 0.
unsigned getCompressedFormat(unsigned internalFormat);
bool isS3TCFormat(unsigned internalFormat);
// The sRGB counterpart of a linear internal format and back; 0 when the
// format has none.
unsigned getSRGBFormat(unsigned linearFormat);
unsigned getLinearFormat(unsigned srgbFormat);

// The three enum names joined with ", ".
std::ostream& operator<<(std::ostream& out, const GLFormat& format);

} // namespace quarn::opengl
