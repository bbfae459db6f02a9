#include "quarn/modules/import/collada/colladaimporter.h"

#include "quarn/io/binaryioexception.h"
#include "quarn/modules/import/collada/colladaxmlhandler.h"
#include "quarn/scene/scene.h"

namespace quarn::import::collada {

const char* ColladaImporter::extension(unsigned index) const
{
    switch (index) {
    case 0: return "dae";
    case 1: return "xml";
    default: return nullptr;
    }
}

bool ColladaImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    ColladaXMLHandler handler(scene);
    try {
        handler.parse(stream);
    } catch (const quarn::io::XMLHandler::InvalidDocumentException&) {
        return false;
    } catch (const quarn::io::ContentException&) {
        // The XML layer's verdict on text that is no XML: no handler ran, so
        // the scene is untouched and the next importer may take the stream.
        return false;
    }
    return true;
}

} // namespace quarn::import::collada
