#pragma once

#include <string>
#include <unordered_map>

namespace quarn::reflect {
class Property;
class Type;
class Value;
}

namespace quarn::serialize {

// The types and properties a load finds by name. A file names the same few
// for every value it holds, so each name is looked up in the registry once;
// names found nowhere are asked again, as they may be registered meanwhile.
class LookupCache
{
public:
    // With `loadModule`, an unknown name first loads the module providing it.
    quarn::reflect::Type* findType(const std::string& name, bool loadModule);
    quarn::reflect::Property* findProperty(const quarn::reflect::Value& object, const std::string& name);
    // Properties a reflection extension adds depend on the object, so such
    // types cannot keep what was found for another object.
    static bool dependsOnObject(const quarn::reflect::Type* type);

private:
    struct TypeProperties
    {
        // Properties a reflection extension adds depend on the object, so
        // such types are asked every time.
        bool extended = false;
        std::unordered_map<std::string, quarn::reflect::Property*> byName;
    };

    std::unordered_map<std::string, quarn::reflect::Type*> m_types;
    std::unordered_map<const quarn::reflect::Type*, TypeProperties> m_properties;
};

} // namespace quarn::serialize
