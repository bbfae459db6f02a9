// Imports the bytes as a Collada document through the XML layer.
#include "fuzz/importfuzz.h"
#include "quarn/modules/import/collada/colladaimporter.h"
#include "quarn/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
    quarn::import::collada::ColladaImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *scene);
    return 0;
}
