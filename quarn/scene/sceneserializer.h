#pragma once

#include "quarn/serialize/defaultserializer.h"

namespace quarn::scene {

// A scene imported from a file is stored as a reference to that file and
// imported again on load; a scene built in code is stored in full.
class SceneSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override { return new SceneSerializer; }
};

} // namespace quarn::scene
