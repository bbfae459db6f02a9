/*
 * Picks the XML implementation through the type registry, so that callers depend on the document
 * interface alone, and falls back step by step until a document can be made.
 */
#include "quarn/serialize/xmldocuments.h"

#include "quarn/io/moduleregistry.h"
#include "quarn/modules/tinyxml/tinyxmldocument.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::serialize {

quarn::io::XMLDocumentRefPtr createXMLDocument()
{
    using quarn::reflect::TypeInfoPtr;
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* implementation = registry.getImplementation(TypeInfoPtr::of<quarn::io::XMLDocument>());
    if (!implementation) {
        quarn::io::ModuleRegistry::instanceMutable().loadModule("tinyxml");
        // Asked again because loading the module may have registered an implementation.
        implementation = registry.getImplementation(TypeInfoPtr::of<quarn::io::XMLDocument>());
    }
    if (implementation) {
        quarn::reflect::Value made = implementation->instantiate();
        // An instance that does not yield an XMLDocument pointer is passed over, and the linked-in
        // document below is used.
        if (auto* document = made.getPointer<quarn::io::XMLDocument>())
            return quarn::io::XMLDocumentRefPtr(document);
    }
    return quarn::io::XMLDocumentRefPtr(new quarn::tinyxml::TinyXmlDocument);
}

} // namespace quarn::serialize
