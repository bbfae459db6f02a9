/*
 * Declares the interface through which values of a type are written and read, along with static
 * functions for the registry and for whole files, streams and assets. In a save, SaveToken calls
 * beginSave on the root's serializer, then serializeImpl on the serializer chosen for each queued
 * value, and at last endSave on the root's.
 */
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/chunk.h"

namespace quarn::assets {
class Asset;
}
namespace quarn::reflect {
class Type;
}

namespace quarn::serialize {

class LoadToken;
class SaveToken;

// How values of a type are written and read. The registry keeps one
// prototype per type; every use works on a clone.
class Serializer
{
public:
    Serializer() = default;
    Serializer(const Serializer&) = default;
    Serializer& operator=(const Serializer&) = default;
    virtual ~Serializer() = default;

    virtual void resolveLink(const char* propertyName, const quarn::reflect::Value& object,
                             const quarn::reflect::Value& target, const quarn::reflect::Value& key) = 0;
    virtual quarn::reflect::Value createInstance(const quarn::reflect::Type& type) = 0;
    virtual void loadChunk(std::istream& in, quarn::reflect::Value& value, LoadToken& token, const Chunk& chunk) = 0;
    // The caller owns the new object; SaveToken makes one for each value of a type with a
    // registered prototype.
    virtual Serializer* clone() const = 0;
    virtual void beginSave(const quarn::reflect::Value& root, SaveToken& token);
    virtual void endSave(const quarn::reflect::Value& root, SaveToken& token);
    virtual void afterLoad(quarn::reflect::Value& value, LoadToken& token);
    // The token closes the value with this same chunk, so changes made to it here are seen when it
    // is closed.
    virtual void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, SaveToken& token,
                               Chunk& valueChunk) = 0;
    // Gives the type name for the head of the file and of a value; values written by the token's
    // shared default serializer get the name of their effective type directly.
    virtual std::string typeName(const quarn::reflect::Value& value);

    static void saveToFile(const std::string& fileName, const quarn::reflect::Value& value, SaveToken& token);
    static void saveToStream(std::ostream& out, const quarn::reflect::Value& value, SaveToken& token);
    static quarn::reflect::Value loadFromFile(const std::string& path);
    static quarn::reflect::Value loadFromStream(std::istream& in);
    static quarn::reflect::Value loadFromAsset(const quarn::assets::Asset& asset);
    static quarn::reflect::Value cloneDeep(const quarn::reflect::Value& value);

    static void registerSerializer(const quarn::reflect::TypeInfoPtr& identity, Serializer* serializer);
    static Serializer* unregisterSerializer(const quarn::reflect::TypeInfoPtr& identity);
    // The result still belongs to the registry, and null means that neither the type nor its bases
    // have one. createSerializer instead returns a new object for the caller to delete.
    static Serializer* getSerializer(const quarn::reflect::TypeInfoPtr& identity);
    static Serializer* createSerializer(const quarn::reflect::TypeInfoPtr& identity);
};

} // namespace quarn::serialize
