#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::pebblewick::persistence::serializers {

// Writes the profile's name and save point, then its flags, statistics and
// high scores as raw arrays.
class PlayerProfileSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new PlayerProfileSerializer; }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
};

} // namespace quarn::pebblewick::persistence::serializers
