#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::pebblewick::persistence::serializers {

// Writes the save point's name, progress and position, then its item
// records as a raw array.
class SavePointSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new SavePointSerializer; }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
};

} // namespace quarn::pebblewick::persistence::serializers
