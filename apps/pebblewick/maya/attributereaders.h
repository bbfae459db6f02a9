#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/maya/entitybuilder.h"

namespace quarn::pebblewick::maya {

// Each looks the lower-case name up: a missing attribute gives the default,
// one of another kind throws the Maya reader's WrongAttributeTypeException.
bool getBoolAttribute(const AttributeMap& attributes, const std::string& name, bool defaultValue);
std::int32_t getLongAttribute(const AttributeMap& attributes, const std::string& name, std::int32_t defaultValue);
double getDoubleAttribute(const AttributeMap& attributes, const std::string& name, double defaultValue);
std::string getStringAttribute(const AttributeMap& attributes, const std::string& name,
                               const std::string& defaultValue);
// "id": a string's value, any other kind's text form.
std::string getIdAttribute(const AttributeMap& attributes, const std::string& defaultValue);
// The attribute's text form: a string's value, a number's decimal text,
// other kinds an empty text; empty when absent.
std::string getAttributeText(const AttributeMap& attributes, const std::string& name);
// Letter by letter, as attribute names are matched.
std::string lowerCase(std::string text);

} // namespace quarn::pebblewick::maya
