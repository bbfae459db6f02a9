// Loads arbitrary bytes as a scene file through the scene loader, which tells
// binary from XML by the content. Broken files must be refused by exception
// or by a null resource; crashes, hangs and leaks are the findings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "fuzz/importfuzz.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/scene/sceneloader.h"

namespace {

bool setUp()
{
    // A scene may name a source file to import: it is answered as missing.
    quarn::fuzz::isolateImports<quarn::graphics::NullVertexBuffer>();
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
