/*
 * Writes two named properties of a sub-mesh, index buffer first, through saveProperty; the value
 * chunk passed in goes unused.
 */
#include "quarn/visuals/serializers/submeshserializer.h"

namespace quarn::visuals::serializers {

void SubMeshSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                      quarn::serialize::SaveToken& token, quarn::serialize::Chunk&)
{
    for (const char* name : {"indexBuffer", "material"})
        saveProperty(out, value, name, token);
}

} // namespace quarn::visuals::serializers
