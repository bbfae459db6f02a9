#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::pebblewick::persistence::serializers {

// Writes the progress's level name and times, then its achievements,
// statistics and item flags as raw arrays.
class PlayerProgressSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new PlayerProgressSerializer; }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
};

} // namespace quarn::pebblewick::persistence::serializers
