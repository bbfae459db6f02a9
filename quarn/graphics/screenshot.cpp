/*
 * Turns captured pixels into an image file named after the local time. The render target overload
 * reads the pixels and hands them to the image overload, which builds the path, exports into a
 * temporary file and renames it into place. Failed writes surface as exceptions, and the path is
 * returned only once the rename has succeeded.
 */
#include "quarn/graphics/screenshot.h"

#include <cstdio>
#include <fstream>

#include "quarn/core/logger.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/filepath.h"

namespace quarn::graphics {

namespace {

[[noreturn]] void writeFailed(const std::string& path)
{
    quarn::io::FileWriteException error(QUARN_SOURCE_POSITION);
    error.setFileName(path);
    throw error;
}

} // namespace

std::string screenshotFileName(const std::tm& localTime, const quarn::assets::Exporter& exporter)
{
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 110 and 6 print as 2010 and 07. With a
    // four-digit year the text has 30 characters.
    std::snprintf(text, sizeof text, "screenshot_%04d-%02d-%02d_%02d-%02d-%02d", localTime.tm_year + 1900,
                  localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    std::string name = text;
    const char* extension = exporter.extension(0);
    // Without an extension, null or empty, the name gets no trailing dot.
    if (extension && *extension)
        name += std::string(".") + extension;
    return name;
}

std::string saveScreenshot(const std::string* directory, ImageExporter& exporter, Image& captured)
{
    if (!captured.created())
        QUARN_THROW(quarn::core::Exception, "Failed to capture image from render target!");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshotFileName(local, exporter);
    const std::string path = directory ? quarn::io::FilePath::join(*directory, name) : name;
    QUARN_LOG(LOG_INFO) << "Saving screenshot to " << path << std::endl;

    // Written beside the target and renamed, so a failed write leaves no half file.
    const std::string native = quarn::io::FilePath::toNative(path);
    const std::string temporary = native + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            writeFailed(path);
        try {
            exporter.exportStream(file, captured);
            // Closing flushes the buffered bytes, so a late write error shows in the stream state
            // before the rename.
            file.close();
            if (!file)
                writeFailed(path);
        } catch (...) {
            std::remove(temporary.c_str());
            throw;
        }
    }
    if (std::rename(temporary.c_str(), native.c_str()) != 0) {
        std::remove(temporary.c_str());
        writeFailed(path);
    }
    return path;
}

std::string saveScreenshot(const std::string* directory, ImageExporter& exporter, RenderTarget& target)
{
    ImageRefPtr captured(new Image);
    target.readPixels(*captured);
    return saveScreenshot(directory, exporter, *captured);
}

} // namespace quarn::graphics
