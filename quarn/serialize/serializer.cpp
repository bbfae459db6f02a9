/*
 * Keeps the registry of serializer prototypes and offers the entry points that save and load whole
 * values. Saving looks for a prototype for the value's effective type, then for its bases, falls
 * back to the default serializer, and hands the serializer and the value to the token. The file
 * and asset functions end in the stream ones and add the file name to errors, while loading lets
 * LoadToken recognize the format.
 */
#include "quarn/serialize/serializer.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "quarn/assets/asset.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/io/ioexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/xmlloadtoken.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::serialize {

using quarn::reflect::TypeInfoPtr;
using quarn::reflect::Value;

namespace {

struct Registry
{
    std::map<TypeInfoPtr, std::unique_ptr<Serializer>> serializers;
};

Registry& registry()
{
    // Made on first use, so a serializer registered from another file's static initializer already
    // finds it.
    static Registry instance;
    return instance;
}

// Brings an identity to the form used as key, with two flags cleared and the pointer flags kept.
// Registering, unregistering and lookup must all pass through here, or entries would be missed.
TypeInfoPtr plain(const TypeInfoPtr& identity)
{
    return TypeInfoPtr(identity.get(), false, identity.isPointer(), identity.isSmartPointer(), false,
                       identity.isAbstract(), identity.size());
}

// Depth first in the order of the bases: with bases A and B, a serializer of A or of any ancestor
// of A wins over one registered for B itself.
Serializer* findInBases(const quarn::reflect::Type* type)
{
    for (const quarn::reflect::Type* base : type->bases()) {
        auto found = registry().serializers.find(plain(base->identity()));
        if (found != registry().serializers.end())
            return found->second.get();
        if (Serializer* inherited = findInBases(base))
            return inherited;
    }
    return nullptr;
}

} // namespace

void Serializer::beginSave(const Value&, SaveToken&) {}
void Serializer::endSave(const Value&, SaveToken&) {}
void Serializer::afterLoad(Value&, LoadToken&) {}

std::string Serializer::typeName(const Value& value)
{
    return value.effectiveType()->name();
}

void Serializer::registerSerializer(const TypeInfoPtr& identity, Serializer* serializer)
{
    // The registry takes ownership, and a different serializer held under the same key is deleted.
    // Null is ignored and leaves the entry as it is.
    if (serializer)
        registry().serializers[plain(identity)].reset(serializer);
}

Serializer* Serializer::unregisterSerializer(const TypeInfoPtr& identity)
{
    auto found = registry().serializers.find(plain(identity));
    if (found == registry().serializers.end())
        return nullptr;
    // Released before the erase, which would otherwise delete the serializer; the caller owns it
    // from here on.
    Serializer* serializer = found->second.release();
    registry().serializers.erase(found);
    return serializer;
}

Serializer* Serializer::getSerializer(const TypeInfoPtr& identity)
{
    auto found = registry().serializers.find(plain(identity));
    if (found != registry().serializers.end())
        return found->second.get();
    const quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().findType(plain(identity));
    return type ? findInBases(type) : nullptr;
}

Serializer* Serializer::createSerializer(const TypeInfoPtr& identity)
{
    Serializer* prototype = getSerializer(identity);
    return prototype ? prototype->clone() : new DefaultSerializer;
}

void Serializer::saveToFile(const std::string& fileName, const Value& value, SaveToken& token)
{
    std::ofstream out(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out)
        QUARN_THROW(quarn::io::FileNotWritableException, fileName);
    saveToStream(out, value, token);
    if (!out) {
        quarn::io::FileWriteException error(QUARN_SOURCE_POSITION);
        error.setFileName(fileName);
        throw error;
    }
}

void Serializer::saveToStream(std::ostream& out, const Value& value, SaveToken& token)
{
    std::unique_ptr<Serializer> serializer(createSerializer(value.effectiveType()->identity()));
    // A binary token takes its own route through saveThroughMemory instead of the common save.
    if (auto* binary = dynamic_cast<BinarySaveToken*>(&token))
        binary->saveThroughMemory(out, *serializer, value);
    else
        token.save(out, *serializer, value);
}

Value Serializer::loadFromFile(const std::string& path)
{
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(path);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    return loadFromAsset(*asset);
}

Value Serializer::loadFromAsset(const quarn::assets::Asset& asset)
{
    std::istream in(asset.getStream());
    try {
        return loadFromStream(in);
    } catch (quarn::io::IOException& error) {
        // The stream functions do not know the name, so it is added here; the bare throw passes on
        // the same exception object with its full type.
        error.setFileName(asset.getDescription().getName());
        error.setThrowLocation(QUARN_FUNCTION, QUARN_FILE, __LINE__);
        throw;
    }
}

Value Serializer::loadFromStream(std::istream& in)
{
    std::unique_ptr<LoadToken> token(LoadToken::createLoadToken(in));
    if (!token)
        QUARN_THROW(quarn::io::ContentException, "Could not recognize file contents!");
    return token->load(in);
}

// Copies by writing the value as XML and reading it back, so whatever its serializers leave out,
// such as transient properties, is not carried over.
Value Serializer::cloneDeep(const Value& value)
{
    std::stringstream buffer;
    XMLSaveToken saver;
    saveToStream(buffer, value, saver);
    buffer.seekg(0);
    XMLLoadToken loader;
    loader.readRootType(buffer);
    return loader.load(buffer);
}

} // namespace quarn::serialize
