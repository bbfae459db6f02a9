#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/lookupcache.h"
#include "quarn/serialize/xmlloadtree.h"

namespace quarn::reflect {
class Property;
class ValueReader;
} // namespace quarn::reflect

namespace quarn::serialize {

struct ContainerAccess;

// Reads XML serialization files. The stream is parsed once, when its root
// type is asked for; the values are read from the kept element tree.
// Numbers in the plain form a save writes are parsed without a stream; any
// other text goes through the type's reader as before.
class XMLLoadToken : public LoadToken
{
public:
    XMLLoadToken();
    ~XMLLoadToken() override;

    void read(std::istream& in, quarn::reflect::Value& value) override;
    void readPOD(std::istream& in, void* data, unsigned count, const PODLayout& layout) override;
    // By the numbers the rest of the element's text can hold: each takes a
    // character and a separator.
    std::uint64_t podCapacity(std::istream& in, const PODLayout& layout) override;
    std::string readRootType(std::istream& in) override;
    unsigned loadImpl(std::istream& in, std::vector<quarn::reflect::Value>& values) override;

private:
    // Which builtin number a reader reads, so plain text can skip the stream.
    enum PlainKind : unsigned char
    {
        PLAIN_NONE,
        PLAIN_UCHAR,
        PLAIN_SHORT,
        PLAIN_USHORT,
        PLAIN_INT,
        PLAIN_UINT,
        PLAIN_LONG,
        PLAIN_LONGLONG,
        PLAIN_ULONGLONG,
        PLAIN_BOOL,
        PLAIN_FLOAT,
        PLAIN_DOUBLE
    };

    void loadValue(const XMLLoadTree::Element& element, std::vector<quarn::reflect::Value>& values);
    void loadProperty(const XMLLoadTree::Element& element, const quarn::reflect::Value& object);
    void loadMap(const XMLLoadTree::Element& element, const ContainerAccess& access, const quarn::reflect::Property& property,
                 const quarn::reflect::Value& object);
    // A single value or link given as the whole text; false when the text is
    // not plain and must be read through the stream.
    bool loadPlain(std::string_view text, const quarn::reflect::Type* type, bool atomic, const ContainerAccess& access,
                   const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    PlainKind plainKind(const quarn::reflect::Type* type);
    void loadText(std::istream& in, const quarn::reflect::Type* type, const ContainerAccess& access,
                  const quarn::reflect::Property& property, const quarn::reflect::Value& object);
    void readLink(std::istream& in, const quarn::reflect::Value& object, const quarn::reflect::Property& property,
                  const quarn::reflect::Value* key = nullptr);

    std::unique_ptr<XMLLoadTree> m_tree;
    LookupCache m_lookups;
    std::vector<std::pair<const quarn::reflect::ValueReader*, PlainKind>> m_plainKinds;
    std::string m_typeName;
};

} // namespace quarn::serialize
