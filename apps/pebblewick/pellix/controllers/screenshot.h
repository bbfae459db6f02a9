#pragma once

namespace quarn::graphics {
class RenderTarget;
}

namespace quarn::pebblewick::pellix::controllers {

// Saves the frame buffer as a PNG file among the user's files, the folder of
// the log, whatever folder the game was started from; the log names the
// whole path. Failures are logged; play goes on.
void takeScreenshot(quarn::graphics::RenderTarget* frameBuffer);

} // namespace quarn::pebblewick::pellix::controllers
