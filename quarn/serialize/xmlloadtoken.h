#pragma once

#include "quarn/io/xmldocument.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/lookupcache.h"

namespace quarn::reflect {
class Property;
}

namespace quarn::serialize {

struct ContainerAccess;

// Reads XML serialization files. The stream is parsed once, when its root
// type is asked for; the values are read from the kept document.
class XMLLoadToken : public LoadToken
{
public:
    void read(std::istream& in, quarn::reflect::Value& value) override;
    void readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout) override;
    // By the numbers the rest of the element's text can hold: each takes a
    // character and a separator.
    std::uint64_t podCapacity(std::istream& in, const PODLayout& layout) override;
    std::string readRootType(std::istream& in) override;
    unsigned loadImpl(std::istream& in, std::vector<quarn::reflect::Value>& values) override;

private:
    void loadValue(const quarn::io::XMLElement& element, std::vector<quarn::reflect::Value>& values);
    void loadProperty(const quarn::io::XMLElement& element, const quarn::reflect::Value& object);
    void loadMap(const quarn::io::XMLElement& element, const ContainerAccess& access,
                 const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    void loadText(std::istream& in, const quarn::reflect::Type* type, const ContainerAccess& access,
                  const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    void readLink(std::istream& in, const quarn::reflect::Value& object, const quarn::reflect::Property& property,
                  const quarn::reflect::Value* key = nullptr);

    quarn::io::XMLDocumentRefPtr m_document;
    LookupCache m_lookups;
};

} // namespace quarn::serialize
