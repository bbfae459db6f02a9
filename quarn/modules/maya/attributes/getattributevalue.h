/*
 * Reads typed values by name from a map of attributes. AttributeKindOf pairs a C++ type with one
 * kind tag and the cast that fits it, and getAttributeValue compares the tag before it lets the
 * cast run.
 */
#pragma once

#include <map>
#include <string>

#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"

namespace quarn::maya {

namespace detail {

// Left undefined, so asking for a type without a specialisation fails to compile.
template <class T> struct AttributeKindOf;
template <> struct AttributeKindOf<bool>
{
    static constexpr int kind = ATTRIBUTE_BOOL;
    // The cast is unchecked: the caller must have compared the kind first.
    static bool read(const MayaAttribute& a) { return static_cast<const BoolAttribute&>(a).value; }
};
template <> struct AttributeKindOf<double>
{
    static constexpr int kind = ATTRIBUTE_DOUBLE;
    static double read(const MayaAttribute& a) { return static_cast<const DoubleAttribute&>(a).value[0]; }
};
template <> struct AttributeKindOf<int>
{
    static constexpr int kind = ATTRIBUTE_LONG;
    static int read(const MayaAttribute& a) { return static_cast<const LongAttribute&>(a).value[0]; }
};
template <> struct AttributeKindOf<std::string>
{
    static constexpr int kind = ATTRIBUTE_STRING;
    static std::string read(const MayaAttribute& a) { return static_cast<const StringAttribute&>(a).value; }
};

} // namespace detail

// The value of a named attribute of the map, the default when the name is
// absent; an attribute of another kind throws.
template <class T>
T getAttributeValue(const std::map<std::string, MayaAttribute*>& attributes, const std::string& name,
                    const T& defaultValue)
{
    auto found = attributes.find(name);
    // A null pointer stored under the name counts as absent.
    if (found == attributes.end() || !found->second)
        return defaultValue;
    const MayaAttribute& attribute = *found->second;
    using Kind = detail::AttributeKindOf<T>;
    // Kinds must match exactly, with no numeric conversion. When T is deduced from the default, 0
    // demands ATTRIBUTE_LONG and 0.0 demands ATTRIBUTE_DOUBLE, so reading a double attribute with
    // a default of 0 throws.
    if (attribute.kind != Kind::kind)
        throw WrongAttributeTypeException("Wrong attribute type for attribute '" + name + "'. Expected " +
                                              attributeTypeName(Kind::kind) + ", but was " +
                                              attributeTypeName(attribute.kind) + "!",
                                          QUARN_FILE, __LINE__, "quarn::maya::getAttributeValue");
    return Kind::read(attribute);
}

} // namespace quarn::maya
