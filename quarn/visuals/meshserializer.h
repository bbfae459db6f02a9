#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::visuals {

// Stores a mesh as its name, vertex buffer, sub-meshes and material only;
// everything else (bounds, flags) is rebuilt on load.
class MeshSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    Serializer* clone() const override { return new MeshSerializer; }
};

} // namespace quarn::visuals
