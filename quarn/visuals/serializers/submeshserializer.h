#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::visuals::serializers {

// Stores a sub-mesh as its index buffer and material only.
class SubMeshSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    Serializer* clone() const override { return new SubMeshSerializer; }
};

} // namespace quarn::visuals::serializers
