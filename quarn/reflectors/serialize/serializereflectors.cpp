/*
 * Registers the serializers, the tokens that select binary or XML form, the XML node types and the
 * serialization annotation. The functions have no return value, as callers need just the effect on
 * the registry. reflectSerialize runs them with load tokens first, then the serializers and save
 * tokens, then the annotation.
 */
#include "quarn/reflectors/serialize/serializereflectors.h"

#include "quarn/assets/asset.h"
#include "quarn/io/xmldocument.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/serialize/binaryloadtoken.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/serializationannotation.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlloadtoken.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::serializereflectors {

using quarn::reflect::Reflector;
using namespace quarn::serialize;

void reflectLoadToken()
{
    // The base token gets no constructor; the binary and XML tokens that derive from it do, so
    // those are the ones reflection can create.
    Reflector<LoadToken>("quarn::serialize::LoadToken");
}

void reflectBinaryLoadToken()
{
    Reflector<BinaryLoadToken>("quarn::serialize::BinaryLoadToken").base<LoadToken>().constructor<>();
}

void reflectXMLLoadToken()
{
    Reflector<XMLLoadToken>("quarn::serialize::XMLLoadToken").base<LoadToken>().constructor<>();
}

void reflectSerializer()
{
    // Each annotation names the method it concerns by text. loadFromFile is marked as taking
    // paths, whereas saveToFile is marked hidden, so the two file methods are not treated alike
    // for scripts. Renaming a method means changing both strings.
    Reflector<Serializer>("quarn::serialize::Serializer")
        .method("loadFromFile", &Serializer::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}))
        .method("loadFromStream", &Serializer::loadFromStream)
        .method("loadFromAsset", &Serializer::loadFromAsset)
        .method("saveToFile", &Serializer::saveToFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"saveToFile"}))
        .method("saveToStream", &Serializer::saveToStream)
        .method("cloneDeep", &Serializer::cloneDeep);
    Reflector<DefaultSerializer>("quarn::serialize::DefaultSerializer").base<Serializer>();
    // Mirrors the load side: a base without a constructor, then the binary token, then the XML
    // one.
    Reflector<SaveToken>("quarn::serialize::SaveToken");
    Reflector<BinarySaveToken>("quarn::serialize::BinarySaveToken").base<SaveToken>().constructor<>();
    Reflector<XMLSaveToken>("quarn::serialize::XMLSaveToken").base<SaveToken>().constructor<>();
    // Element and document both build on XMLNode, so it goes first. The document gets no
    // constructor here; TinyXmlDocument names it as its base and brings one.
    Reflector<quarn::io::XMLNode>("quarn::io::XMLNode");
    Reflector<quarn::io::XMLElement>("quarn::io::XMLElement").base<quarn::io::XMLNode>();
    Reflector<quarn::io::XMLDocument>("quarn::io::XMLDocument").base<quarn::io::XMLNode>();
}

void reflectSerializationAnnotation()
{
    // Exposes the queries of the annotation and offers no constructor or setter, so reflection can
    // inspect an annotation but not make or alter one through this description.
    Reflector<SerializationAnnotation>("quarn::serialize::SerializationAnnotation")
        .method("isTransient", &SerializationAnnotation::isTransient)
        .method("isAtomic", &SerializationAnnotation::isAtomic)
        .method("isFilename", &SerializationAnnotation::isFilename)
        .method("extensions", &SerializationAnnotation::extensions);
}

// The binary token is registered first, so it is the one found first.
void reflectSerialize()
{
    reflectLoadToken();
    reflectBinaryLoadToken();
    reflectXMLLoadToken();
    reflectSerializer();
    reflectSerializationAnnotation();
}

} // namespace quarn::serializereflectors
