/*
 * Reads the stream into a node store that lives for one call, then converts it straight into the
 * scene.
 */
#include "quarn/modules/maya/mayaimporter.h"

#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/scene/scene.h"

namespace quarn::maya {

bool MayaImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    MayaImportContext context;
    if (!context.interpretStream(stream))
        return false;
    context.convert(scene);
    return true;
}

} // namespace quarn::maya
