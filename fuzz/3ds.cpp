// Imports arbitrary bytes as 3DS scenes through the chunk check and lib3ds.
// Broken files must be refused by false or by exception; crashes, hangs and
// leaks are findings, and so is a file that passes the chunk check but that
// lib3ds fails to read: lib3ds leaves its reader state unbalanced after a
// failed read, and enough of them overrun it.
#include "fuzz/importfuzz.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/lib3ds/chunkcheck3ds.h"
#include "quarn/modules/lib3ds/lib3dsimporter.h"
#include "quarn/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::fuzz::isolateImports();
    quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
    quarn::lib3ds::Lib3dsImporter importer;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    bool imported = false;
    try {
        imported = importer.importStream(input, *scene);
    } catch (const std::exception&) {
        return 0;
    }
    if (!imported && *quarn::lib3ds::checkChunks3ds(data, size) == 0)
        __builtin_trap();
    return 0;
}
