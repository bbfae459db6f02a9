#pragma once

#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::fuzz {

// The set-up of fuzz targets that import files: a quiet log (broken inputs
// are refused with a logged line each, which would only slow the search),
// buffers kept in memory so meshes are really written, and no asset
// providers, so every name a file references is answered as missing and
// nothing outside the input is read. Done once, however often it is called.
template <class Vertices = quarn::graphics::VertexBuffer>
void isolateImports()
{
    static const bool done = [] {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
        quarn::graphics::Display::setInstance(new quarn::test::BufferDisplay<Vertices>());
        quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
        return true;
    }();
    (void)done;
}

} // namespace quarn::fuzz
