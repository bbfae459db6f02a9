/*
 * Declares the serializer that the load token falls back on for types without one of their own. It
 * declares no fields, and its link and value helpers are static, so they can be used without an
 * instance.
 */
#pragma once

#include "quarn/serialize/serializer.h"

namespace quarn::reflect {
class Property;
}

namespace quarn::serialize {

// Writes any reflected class through its properties.
class DefaultSerializer : public Serializer
{
public:
    // An empty `key` means that no map key is given, and the target then goes in through the
    // container's adder.
    void resolveLink(const char* propertyName, const quarn::reflect::Value& object,
                     const quarn::reflect::Value& target, const quarn::reflect::Value& key) override;
    // The same for a property found already by its name.
    static void resolveLink(const quarn::reflect::Property& property, const char* propertyName,
                            const quarn::reflect::Value& object, const quarn::reflect::Value& target,
                            const quarn::reflect::Value& key);
    quarn::reflect::Value createInstance(const quarn::reflect::Type& type) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, LoadToken& token, const Chunk& chunk) override;
    Serializer* clone() const override;
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, SaveToken& token,
                       Chunk& valueChunk) override;

    // Writes the property without consulting shouldSerialize, so the caller has to filter first.
    void saveProperty(std::ostream& out, const quarn::reflect::Value& object, const quarn::reflect::Property& property,
                      SaveToken& token);
    // Throws if the object has no property of that name.
    void saveProperty(std::ostream& out, const quarn::reflect::Value& object, const std::string& name,
                      SaveToken& token);
    static void saveValue(std::ostream& out, const quarn::reflect::Value& value, SaveToken& token);
    static bool shouldSerialize(const quarn::reflect::Property& property, const quarn::reflect::Value& object);
};

} // namespace quarn::serialize
