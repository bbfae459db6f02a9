#pragma once

#include <set>
#include <string>

#include "quarn/modules/cg/cgpreprocessor.h"
#include "quarn/modules/cg/cgtranslation.h"

namespace quarn::cg {

// The Cg front end in one call: preprocess, parse, translate one entry point
// to GLSL 1.20. It touches no OpenGL, so it runs without a display.
//
// Supported: float, half and fixed (all as float) scalars, vectors and 2x2 to
// 4x4 matrices, int and bool scalars and vectors, sampler1D/2D/3D/CUBE,
// structs, fixed-size arrays, static and const globals, uniform globals and
// uniform entry parameters; if, for, while, do, return, break, continue,
// discard; the operators except the bitwise ones, with '?:' choosing per
// component when its condition is a vector (both branches are evaluated);
// casts, constructors and initializer lists; the intrinsics mul (M[i] is row i), tex1D, tex2D,
// tex2Dproj, tex3D, texCUBE (two arguments), lerp, saturate, frac, fmod (the
// sign of the dividend), rsqrt, ddx, ddy, atan2, clip, abs, sign, floor,
// ceil, round, trunc, sin, cos, tan, asin, acos, atan, exp, exp2, log, log2,
// log10, sqrt, pow, min, max, clamp, step, smoothstep, dot, cross, length,
// distance, normalize, reflect, refract, faceforward, radians, degrees, any,
// all, transpose. Entry parameters map their semantics to the fixed
// attributes and varyings: vertex inputs POSITION, NORMAL, COLOR0/1,
// TEXCOORD0-7, FOGCOORD and generic ATTRn, TANGENT (14), BINORMAL (15),
// BLENDWEIGHT (1), BLENDINDICES (7); vertex outputs POSITION, COLOR0/1,
// TEXCOORD0-7, PSIZE, FOG; fragment inputs COLOR0/1, TEXCOORD0-7, WPOS (and
// POSITION), FOG, FACE; fragment outputs COLOR0-3, DEPTH. Samplers take the
// texture unit of a TEXUNIT0-7 semantic, else the free units in declaration
// order. Samplers asked for as shadow samplers are read with shadow2D and
// shadow2DProj.
//
// Refused with a listing: function-like macros, '#' and '##', bitwise
// operators, the comma operator, switch, goto, typedef, varying, volatile,
// recursion, default arguments, arrays of arrays, sampler arrays, matrix
// swizzles, comparing or dividing matrices, '%' on matrices and '%=',
// arithmetic on bool values and ordering bool vectors, nested structs in
// entry parameters, texture lookups with derivatives or other argument
// counts, arguments to compiled effect programs, and every other intrinsic.
// Types the front end does not know are refused as unknown names, a syntax
// error at best: matrices of int, bool or one row or column (int2x2,
// float1x4), the vector<> and matrix<> templates, packed arrays, and the
// interface and sampler types beyond those listed (sampler2DRECT and the
// like). half and fixed carry float precision.
class CgTranslator
{
public:
    explicit CgTranslator(CgPreprocessor::IncludeResolver resolver = {});

    // Throws CgCompileError; getFileNames() then names the file of its location.
    // shadowSamplers: depth-lookup samplers to read as shadow samplers (see
    // emitGlsl).
    Translation translate(const std::string& source, const std::string& entry, CgStage stage,
                          const std::set<std::string>& shadowSamplers = {});

    const std::vector<std::string>& getFileNames() const { return m_preprocessor.getFileNames(); }

    // "name(line) : error: message", the listing line of a compile error.
    std::string listingLine(const class CgCompileError& error) const;

private:
    CgPreprocessor m_preprocessor;
};

} // namespace quarn::cg
