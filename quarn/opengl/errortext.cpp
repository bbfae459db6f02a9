/*
 * Turns numeric OpenGL, frame-buffer and GLU codes into text and raises an exception for nonzero
 * ones. Scattered codes sit in code/name rows that are searched in order, while the two dense GLU
 * ranges are plain arrays indexed by the distance from a first code. getErrorText builds on
 * getErrorName and always yields some text; checkError tests only the number and hands the raw
 * code to the exception. Enum values have a table of their own and fall back to hexadecimal. The
 * functions make no OpenGL calls and keep no state between calls.
 */
#include "quarn/opengl/errortext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <iterator>
#include <sstream>

#include "quarn/core/sourcelocation.h"
#include "quarn/opengl/openglexception.h"

namespace quarn::opengl {

namespace {

// One row for findName, used by both the error table and the enum table. The names are string
// literals, so a returned pointer stays valid for the whole run and must not be freed.
struct CodeName
{
    unsigned code;
    const char* name;
};

// GLU reports its errors in the same channel; its codes sit above 100000.
constexpr CodeName ERROR_NAMES[] = {
    {0, "no error"},
    {GL_INVALID_ENUM, "invalid enum"},
    {100900, "invalid enum"},
    {GL_INVALID_VALUE, "invalid value"},
    {100901, "invalid value"},
    {GL_INVALID_OPERATION, "invalid operation"},
    {GL_STACK_OVERFLOW, "stack overflow"},
    {GL_STACK_UNDERFLOW, "stack underflow"},
    {GL_OUT_OF_MEMORY, "out of memory"},
    {100902, "out of memory"},
    {100903, "incompatible GL version"},
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "incomplete attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "missing attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "incomplete dimensions"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "incomplete formats"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "incomplete draw buffer"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "incomplete read buffer"},
    {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "FBO unsupported"},
    {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE_EXT, "incomplete multisample buffer"},
};

// Entry i of the array belongs to code 100151 + i, so the order is part of the data. The eight
// entries cover 100151 to 100158.
constexpr unsigned TESSELLATOR_FIRST = 100151;
constexpr const char* TESSELLATOR_NAMES[] = {
    "missing gluBeginPolygon",
    "missing gluBeginContour",
    "missing gluEndPolygon",
    "missing gluEndContour",
    "misoriented or self-intersecting loops",
    "coincident vertices",
    "colinear vertices",
    "FIST recovery process fatal error",
};

// Indexed by position as well: 37 entries cover 100251 to 100287. The "UNUSED" entry holds the
// place of 100280; without it the names that follow would move down by one code.
constexpr unsigned NURBS_FIRST = 100251;
constexpr const char* NURBS_NAMES[] = {
    "spline order un-supported",
    "too few knots",
    "valid knot range is empty",
    "decreasing knot sequence knot",
    "knot multiplicity greater than order of spline",
    "endcurve() must follow bgncurve()",
    "bgncurve() must precede endcurve()",
    "missing or extra geometric data",
    "can't draw pwlcurves",
    "missing bgncurve()",
    "missing bgnsurface()",
    "endtrim() must precede endsurface()",
    "bgnsurface() must precede endsurface()",
    "curve of improper type passed as trim curve",
    "bgnsurface() must precede bgntrim()",
    "endtrim() must follow bgntrim()",
    "bgntrim() must precede endtrim()",
    "invalid or missing trim curve",
    "bgntrim() must precede pwlcurve()",
    "pwlcurve referenced twice",
    "pwlcurve and nurbscurve mixed",
    "improper usage of trim data type",
    "nurbscurve referenced twice",
    "nurbscurve and pwlcurve mixed",
    "nurbssurface referenced twice",
    "invalid property",
    "endsurface() must follow bgnsurface()",
    "misoriented trim curves",
    "intersecting trim curves",
    "UNUSED",
    "unconnected trim curves",
    "unknown knot error",
    "negative vertex count encountered",
    "negative byte-stride encountered",
    "unknown type descriptor",
    "null control array or knot vector",
    "duplicate point on pwlcurve",
};

constexpr CodeName ENUM_NAMES[] = {
    {GL_NONE, "GL_NONE"},
    {GL_TEXTURE_1D, "GL_TEXTURE_1D"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
    {GL_BYTE, "GL_BYTE"},
    {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
    {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"},
    {GL_UNSIGNED_INT, "GL_UNSIGNED_INT"},
    {GL_FLOAT, "GL_FLOAT"},
    {GL_DEPTH_COMPONENT, "GL_DEPTH_COMPONENT"},
    {GL_ALPHA, "GL_ALPHA"},
    {GL_RGB, "GL_RGB"},
    {GL_RGBA, "GL_RGBA"},
    {GL_LUMINANCE, "GL_LUMINANCE"},
    {GL_UNSIGNED_INT_8_8_8_8, "GL_UNSIGNED_INT_8_8_8_8"},
    {GL_RGB8, "GL_RGB8"},
    {GL_RGB16, "GL_RGB16"},
    {GL_RGBA8, "GL_RGBA8"},
    {GL_TEXTURE_3D, "GL_TEXTURE_3D"},
    {GL_BGR, "GL_BGR"},
    {GL_DEPTH_COMPONENT16, "GL_DEPTH_COMPONENT16"},
    {GL_DEPTH_COMPONENT24, "GL_DEPTH_COMPONENT24"},
    {GL_DEPTH_COMPONENT32, "GL_DEPTH_COMPONENT32"},
    {GL_UNSIGNED_INT_8_8_8_8_REV, "GL_UNSIGNED_INT_8_8_8_8_REV"},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, "GL_COMPRESSED_RGB_S3TC_DXT1_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT1_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT3_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT5_EXT"},
    {GL_TEXTURE_RECTANGLE_ARB, "GL_TEXTURE_RECTANGLE_ARB"},
    {GL_TEXTURE_CUBE_MAP, "GL_TEXTURE_CUBE_MAP"},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, "GL_TEXTURE_CUBE_MAP_POSITIVE_X"},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, "GL_TEXTURE_CUBE_MAP_NEGATIVE_X"},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, "GL_TEXTURE_CUBE_MAP_POSITIVE_Y"},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, "GL_TEXTURE_CUBE_MAP_NEGATIVE_Y"},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, "GL_TEXTURE_CUBE_MAP_POSITIVE_Z"},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, "GL_TEXTURE_CUBE_MAP_NEGATIVE_Z"},
    {GL_ALPHA32F_ARB, "GL_ALPHA32F_ARB"},
    {GL_LUMINANCE32F_ARB, "GL_LUMINANCE32F_ARB"},
    {GL_STREAM_DRAW_ARB, "GL_STREAM_DRAW_ARB"},
    {GL_STATIC_DRAW_ARB, "GL_STATIC_DRAW_ARB"},
    {GL_STATIC_READ_ARB, "GL_STATIC_READ_ARB"},
    {GL_DYNAMIC_DRAW_ARB, "GL_DYNAMIC_DRAW_ARB"},
    {GL_DYNAMIC_READ_ARB, "GL_DYNAMIC_READ_ARB"},
    {GL_COLOR_ATTACHMENT0_EXT, "GL_COLOR_ATTACHMENT0_EXT"},
    {GL_COLOR_ATTACHMENT1_EXT, "GL_COLOR_ATTACHMENT1_EXT"},
    {GL_COLOR_ATTACHMENT2_EXT, "GL_COLOR_ATTACHMENT2_EXT"},
    {GL_COLOR_ATTACHMENT3_EXT, "GL_COLOR_ATTACHMENT3_EXT"},
    {GL_DEPTH_ATTACHMENT_EXT, "GL_DEPTH_ATTACHMENT_EXT"},
};

// Taking the array by reference makes its length part of the type, so no count has to be passed.
// The scan is linear, the first matching row wins, and null lets the caller try another source.
template <size_t N> const char* findName(const CodeName (&table)[N], unsigned code)
{
    for (const CodeName& entry : table)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

} // namespace

const char* getErrorName(unsigned code)
{
    if (const char* name = findName(ERROR_NAMES, code))
        return name;
    // The lower bound is tested first, which keeps the unsigned subtraction from wrapping. Code
    // 100153 gives index 2, "missing gluEndPolygon"; 100159 is past the end and falls through to
    // the next range.
    if (code >= TESSELLATOR_FIRST && code < TESSELLATOR_FIRST + std::size(TESSELLATOR_NAMES))
        return TESSELLATOR_NAMES[code - TESSELLATOR_FIRST];
    if (code >= NURBS_FIRST && code < NURBS_FIRST + std::size(NURBS_NAMES))
        return NURBS_NAMES[code - NURBS_FIRST];
    return nullptr;
}

std::string getErrorText(unsigned code)
{
    if (const char* name = getErrorName(code))
        return name;
    // This code has no row in the tables, so getErrorName returns null for it and the text is
    // supplied here.
    if (code == GL_INVALID_FRAMEBUFFER_OPERATION)
        return "Invalid framebuffer operation";
    // The number is written in decimal: 1234 becomes "Unknown error: 1234".
    return "Unknown error: " + std::to_string(code);
}

void checkError(unsigned code, const char* function, const char* file, int line)
{
    // Every nonzero code throws, whether or not a name is known for it. The exception takes the
    // position before the function name, unlike this function's own parameters.
    if (code != 0)
        throw OpenGLException(code, file, line, function);
}

std::string getEnumName(unsigned value)
{
    if (const char* name = findName(ENUM_NAMES, value))
        return name;
    // A local stream keeps std::hex from sticking to a stream of the caller. The digits are lower
    // case and not padded, so 255 gives "0xff".
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

} // namespace quarn::opengl
