#pragma once

#include <string>

#include "quarn/serialize/defaultserializer.h"

namespace quarn::reflect {
class Type;
}

namespace quarn::logic::message {

// Writes a generic message with what its reflected properties leave out:
// the name of its type and its parameters. Only plain parameter values
// travel (bool, numbers, text, vectors); a message with any other value is
// refused. Reading makes no message type: an unknown name is refused.
class GenericMessageSerializer : public quarn::serialize::DefaultSerializer
{
public:
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    Serializer* clone() const override;
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& valueChunk) override;

    // Whether values of the type may be a message's parameter on the wire.
    static bool isPlainType(const quarn::reflect::Type* type);
    // Throws quarn::io::ContentException unless the XML text holds exactly
    // one generic message of a known type with plain parameters, so that
    // loading it makes nothing else.
    static void checkText(const std::string& xml);
};

} // namespace quarn::logic::message
