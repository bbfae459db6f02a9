#pragma once

#include <cstdint>
#include <string>

#include "quarn/core/exception.h"

namespace quarn::maya {

class MELCommand;

// The attribute kinds; their names (attributeTypeName) are those scenes and
// messages use.
enum AttributeKind
{
    ATTRIBUTE_BOOL = 0,
    ATTRIBUTE_COLORSET = 1,
    ATTRIBUTE_COMPOUND = 2,
    ATTRIBUTE_DOUBLE = 3,
    ATTRIBUTE_DOUBLE2 = 4,
    ATTRIBUTE_DOUBLE3 = 5,
    ATTRIBUTE_DUMMY = 6,
    ATTRIBUTE_FLOAT = 7,
    ATTRIBUTE_FLOAT2 = 8,
    ATTRIBUTE_FLOAT2MULTI = 9,
    ATTRIBUTE_FLOAT3 = 10,
    ATTRIBUTE_FLOAT3MULTI = 11,
    ATTRIBUTE_FLOAT4MULTI = 12,
    ATTRIBUTE_GENERIC = 13,
    ATTRIBUTE_GENERICMULTI = 14,
    ATTRIBUTE_LONG = 15,
    ATTRIBUTE_LONG2 = 16,
    ATTRIBUTE_LONG2MULTI = 17,
    ATTRIBUTE_LONG3MULTI = 18,
    ATTRIBUTE_NURBSCURVE = 19,
    ATTRIBUTE_NURBSSURFACE = 20,
    ATTRIBUTE_POLYFACES = 21,
    ATTRIBUTE_REFERENCEEDITS = 22,
    ATTRIBUTE_STRING = 23,
    ATTRIBUTE_UVSET = 24,
    ATTRIBUTE_KIND_COUNT = 25
};

// An attribute of an unexpected kind.
class WrongAttributeTypeException : public quarn::core::Exception
{
public:
    using quarn::core::Exception::Exception;
};

// One value or connection of a Maya node.
class MayaAttribute
{
public:
    explicit MayaAttribute(int kind) : kind(kind) {}
    virtual ~MayaAttribute();

    // Reads the value of a setAttr statement: argument 0 is the attribute's
    // name with its index range, the value starts at argument 1.
    virtual void setValue(const MELCommand& command) = 0;
    // The index is -1 when the peer was named without one.
    virtual void connect(int index, const std::string& node, const std::string& attribute);
    virtual MayaAttribute* clone() const = 0;
    virtual std::string toString() const;

    int kind;
    std::string name;
    std::string connectedNode;
    std::string connectedAttribute;

protected:
    MayaAttribute(const MayaAttribute&) = default;
    MayaAttribute& operator=(const MayaAttribute&) = default;
};

// The kind's name, or an empty text for a value outside the table.
const char* attributeTypeName(int kind);
// Throws for a name not in the table (names are case-sensitive).
int attributeTypeFromString(const std::string& name);
// -1 for a name not in the table.
int findAttributeType(const std::string& name);

// A new attribute of the kind with an empty name; null for "dummy" and kinds
// outside the table.
MayaAttribute* createAttribute(int kind);
// Only bool, double, double3, float, long and string are made; null otherwise.
MayaAttribute* createAttributeFromString(const std::string& name);

// The first bracket of the text: "[3]" or "[3:7]". False without a bracket.
bool extractMultiAttributeBoundsFromName(const std::string& text, unsigned int& first, unsigned int& last);
// The bracket of the text, else the statement's "-s" size; 0 to 0 without either.
void getMultiAttributeBounds(const MELCommand& command, const std::string& text, unsigned int& first,
                             unsigned int& last);

// Files name element counts and indices themselves; no attribute grows to
// more elements than this, nor a set or index list to more than the set limit.
std::int64_t maxElementCount();
void setMaxElementCount(std::int64_t count);
const std::int64_t MAX_SET_COUNT = 1024;

// Throws the MEL error of an element count beyond the limit.
void checkElementCount(const MELCommand& command, std::int64_t count, std::int64_t limit);

// A file number as an integer, truncated toward zero and clamped to the
// range of int (NaN gives 0): what reaches a count or index is always defined.
int toInt(double value);
std::int64_t toInt64(double value);

} // namespace quarn::maya
