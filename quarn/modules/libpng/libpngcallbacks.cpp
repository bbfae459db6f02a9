/*
 * Connects libpng's message and I/O callbacks to the engine's log and to standard streams. Stream
 * work is done in small helpers that turn exceptions into a bool, because a C++ exception must not
 * unwind through libpng's C frames. The callbacks call png_error only after such a helper has
 * returned, so the jump leaves no handler or object behind.
 */
#include "quarn/modules/libpng/libpngcallbacks.h"

#include <istream>
#include <ostream>

#include "quarn/core/logger.h"

namespace quarn::libpng {

namespace {

// The log line's objects are gone before the caller jumps away.
void logMessage(quarn::core::Logger::Verbosity level, const char* message)
{
    if (level == quarn::core::Logger::LOG_ERROR)
        QUARN_LOG(LOG_ERROR) << "libpng: " << message << std::endl;
    else
        QUARN_LOG(LOG_WARNING) << "libpng: " << message << std::endl;
}

bool readAll(std::istream& stream, png_bytep data, size_t length)
{
    try {
        stream.read(reinterpret_cast<char*>(data), std::streamsize(length));
        // A short read counts as failure even though some bytes have arrived.
        return stream.gcount() == std::streamsize(length);
    } catch (...) {
        return false;
    }
}

bool writeAll(std::ostream& stream, png_bytep data, size_t length)
{
    try {
        stream.write(reinterpret_cast<const char*>(data), std::streamsize(length));
        return bool(stream);
    } catch (...) {
        return false;
    }
}

} // namespace

void onError(png_structp png, png_const_charp message)
{
    logMessage(quarn::core::Logger::LOG_ERROR, message);
    // libpng requires that its error handler does not return; this lands in the setjmp made on
    // png_jmpbuf.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp message)
{
    // Returning lets libpng carry on with the image.
    logMessage(quarn::core::Logger::LOG_WARNING, message);
}

void readFromStream(png_structp png, png_bytep data, size_t length)
{
    // The pointer comes back as void, so whoever registers the callback must have passed a
    // std::istream pointer and not one to a derived class.
    if (!readAll(*static_cast<std::istream*>(png_get_io_ptr(png)), data, length))
        png_error(png, "Unexpected end of PNG data");
}

void writeToStream(png_structp png, png_bytep data, size_t length)
{
    if (!writeAll(*static_cast<std::ostream*>(png_get_io_ptr(png)), data, length))
        png_error(png, "Could not write PNG data");
}

void flushStream(png_structp png)
{
    try {
        static_cast<std::ostream*>(png_get_io_ptr(png))->flush();
    } catch (...) {
    }
}

} // namespace quarn::libpng
