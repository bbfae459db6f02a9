#pragma once

#include <string>

namespace quarn::graphics {
class RenderTarget;
}

namespace quarn::pebblewick::pellix::controllers {

// Saves the frame buffer as a PNG file beside the game when the working
// directory is writable, else on the user's desktop, else among the user's
// files. Failures are logged; play goes on.
void takeScreenshot(quarn::graphics::RenderTarget* frameBuffer);

// Where screenshots go: the working directory (empty text) when writable,
// else the desktop when that directory exists, else the user data directory.
std::string screenshotDirectory(bool workingDirectoryWritable, const std::string& desktop,
                                const std::string& userData);

} // namespace quarn::pebblewick::pellix::controllers
