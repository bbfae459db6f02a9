/*
 * Reads typed values out of a Maya node's attribute map. The typed getters pass the lookup to the
 * Maya module, while the id and text readers search the map themselves and accept an attribute of
 * whatever kind by taking its text form.
 */
#include "apps/pebblewick/maya/attributereaders.h"

#include <cctype>

#include "quarn/modules/maya/attributes/getattributevalue.h"

namespace quarn::pebblewick::maya {

bool getBoolAttribute(const AttributeMap& attributes, const std::string& name, bool defaultValue)
{
    return quarn::maya::getAttributeValue<bool>(attributes, name, defaultValue);
}

std::int32_t getLongAttribute(const AttributeMap& attributes, const std::string& name, std::int32_t defaultValue)
{
    return quarn::maya::getAttributeValue<int>(attributes, name, defaultValue);
}

double getDoubleAttribute(const AttributeMap& attributes, const std::string& name, double defaultValue)
{
    return quarn::maya::getAttributeValue<double>(attributes, name, defaultValue);
}

std::string getStringAttribute(const AttributeMap& attributes, const std::string& name,
                               const std::string& defaultValue)
{
    return quarn::maya::getAttributeValue<std::string>(attributes, name, defaultValue);
}

std::string getAttributeText(const AttributeMap& attributes, const std::string& name)
{
    const auto found = attributes.find(name);
    // An entry can exist with a null attribute, which counts as absent.
    if (found == attributes.end() || !found->second)
        return std::string();
    return found->second->toString();
}

std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string getIdAttribute(const AttributeMap& attributes, const std::string& defaultValue)
{
    const auto found = attributes.find("id");
    if (found == attributes.end() || !found->second)
        return defaultValue;
    // A numeric id does not throw here as it would in getStringAttribute: the number 7 gives "7".
    return found->second->toString();
}

} // namespace quarn::pebblewick::maya
