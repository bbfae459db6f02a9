#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::animate {

// Stores a spline with its keys: the keys are no reflected properties, so
// the default serializer alone would bring back an empty curve.
class SplineSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new SplineSerializer; }
};

} // namespace quarn::animate
