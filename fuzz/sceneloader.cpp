// Loads arbitrary bytes as a scene file through the scene loader, which tells
// binary from XML by the content. Broken files must be refused by exception
// or by a null resource; crashes, hangs and leaks are the findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "fuzz/importfuzz.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/scene/sceneloader.h"
#include "tests/support/bufferdisplay.h"

namespace {

// Keeps buffers in memory, so the meshes of a scene are really read.
using BufferDisplay = quarn::test::BufferDisplay<quarn::graphics::NullVertexBuffer>;

bool setUp()
{
    // Broken files are refused with a logged line each; the log would only
    // slow the search.
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    quarn::graphics::Display::setInstance(new BufferDisplay());
    // A scene may name a source file to import; with no providers every such
    // name is answered as missing, and nothing outside the input is read.
    quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        quarn::assets::ResourceRefPtr resource = quarn::scene::SceneLoader().load(in);
        (void)resource;
    } catch (const std::exception&) {
    }
    return 0;
}
