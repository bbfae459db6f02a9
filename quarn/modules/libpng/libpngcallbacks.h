#pragma once

#include <png.h>

namespace quarn::libpng {

// libpng's hooks into the engine: messages go to the log, errors return to
// the caller's setjmp frame, and a stream that cannot deliver or take all
// the bytes asked for is a libpng error, never silent garbage.
void onError(png_structp png, png_const_charp message);
void onWarning(png_structp png, png_const_charp message);
void readFromStream(png_structp png, png_bytep data, size_t length);
void writeToStream(png_structp png, png_bytep data, size_t length);
void flushStream(png_structp png);

} // namespace quarn::libpng
