/*
 * Saves four named properties through saveProperty, in a fixed order, and leaves the chunk it is
 * given unused.
 */
#include "quarn/visuals/meshserializer.h"

namespace quarn::visuals {

void MeshSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                   quarn::serialize::SaveToken& token, quarn::serialize::Chunk&)
{
    for (const char* name : {"name", "vertexBuffer", "subMeshes", "material"})
        saveProperty(out, value, name, token);
}

} // namespace quarn::visuals
