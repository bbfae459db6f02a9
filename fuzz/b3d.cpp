// Imports arbitrary bytes as Blitz3D meshes. Broken files must be
// refused by false or by exception; crashes, hangs and leaks are findings.
#include "fuzz/importfuzz.h"
#include "fuzz/isolatedimports.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/import/b3dimporter.h"
#include "quarn/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::fuzz::isolateImports();
    quarn::core::RefPtr<quarn::scene::Scene> scene = new quarn::scene::Scene;
    quarn::import::B3DImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *scene);
    return 0;
}
