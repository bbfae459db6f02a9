#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::animate {

// Stores a keyframer with the keys of its spline in a chunk of its own. The
// keys are no reflected properties, and a spline written as a value of its
// own would be an object files could create apart from any keyframer.
class KeyframerSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new KeyframerSerializer; }
};

} // namespace quarn::animate
