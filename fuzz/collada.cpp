// Imports the bytes as a Collada document through the XML layer.
#include "fuzz/importfuzz.h"
#include "quarn/core/logger.h"
#include "quarn/modules/import/collada/colladaimporter.h"
#include "quarn/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Warnings for broken input come by the thousand and only slow the search.
    static const int quiet = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    (void)quiet;
    quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
    quarn::import::collada::ColladaImporter importer;
    quarn::fuzz::importBytes(data, size, importer, *scene);
    return 0;
}
