#pragma once

#include <ctime>
#include <string>

#include "quarn/graphics/image.h"
#include "quarn/graphics/imageexporter.h"

namespace quarn::graphics {

class RenderTarget;

// "screenshot_" with the local date and time, then "." and the exporter's
// first extension when it has one: screenshot_2010-07-04_09-05-01.png.
std::string screenshotFileName(const std::tm& localTime, const quarn::assets::Exporter& exporter);

// Writes a captured image through the exporter into a file named after the
// current time, inside the directory when one is given; returns the path.
// An empty capture throws.
std::string saveScreenshot(const std::string* directory, ImageExporter& exporter, Image& captured);
// Captures the target's pixels first (readPixels).
std::string saveScreenshot(const std::string* directory, ImageExporter& exporter, RenderTarget& target);

} // namespace quarn::graphics
