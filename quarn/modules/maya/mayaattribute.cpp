/*
 * Holds what the attribute classes share: the mapping between kinds, names and new objects, the
 * parsing of index ranges, and the conversion of file numbers to integers. getMultiAttributeBounds
 * ties these together: it takes the range from the bracket in a name, or else converts the "-s"
 * flag with toInt64 and tests it against the element limit. That limit is a process-wide atomic
 * that setMaxElementCount can change. Errors in a statement are raised as MELException with the
 * command attached.
 */
#include "quarn/modules/maya/mayaattribute.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "quarn/core/outofboundsexception.h"
#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/multiattributeset.h"
#include "quarn/modules/maya/attributes/nurbsattributes.h"
#include "quarn/modules/maya/attributes/polyfacesattribute.h"
#include "quarn/modules/maya/attributes/referenceeditsattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "quarn/modules/maya/melcommand.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

namespace {

// Indexed by AttributeKind, so the order must follow the enum: "bool" is 0 and "uvset" is 24. A
// new kind needs its name at the same position, because a gap at the end would be a null pointer
// that findAttributeType then compares.
const char* const KIND_NAMES[ATTRIBUTE_KIND_COUNT] = {
    "bool",        "colorset",    "compound",     "double",     "double2",      "double3",
    "dummy",       "float",       "float2",       "float2multi", "float3",      "float3multi",
    "float4multi", "generic",     "genericmulti", "long",       "long2",        "long2multi",
    "long3multi",  "nurbscurve",  "nurbssurface", "polyFaces",  "dataReferenceEdits", "string",
    "uvset"};

// Four million elements hold the largest meshes a level has many times over.
std::atomic<std::int64_t> g_maxElementCount{std::int64_t(1) << 22};

} // namespace

MayaAttribute::~MayaAttribute() = default;

// This base version ignores the index and keeps a single peer, so a second call replaces the
// first.
void MayaAttribute::connect(int, const std::string& node, const std::string& attribute)
{
    connectedNode = node;
    connectedAttribute = attribute;
}

std::string MayaAttribute::toString() const { return std::string(); }

const char* attributeTypeName(int kind)
{
    return kind >= 0 && kind < ATTRIBUTE_KIND_COUNT ? KIND_NAMES[kind] : "";
}

int findAttributeType(const std::string& name)
{
    for (int kind = 0; kind < ATTRIBUTE_KIND_COUNT; ++kind)
        if (name == KIND_NAMES[kind])
            return kind;
    return -1;
}

int attributeTypeFromString(const std::string& name)
{
    int kind = findAttributeType(name);
    if (kind < 0)
        QUARN_THROW(quarn::core::Exception, "Unknown attribute type '" + name + "'!");
    return kind;
}

// The caller owns the returned object. A kind added to the enum also needs a case here, or it
// yields null.
MayaAttribute* createAttribute(int kind)
{
    switch (kind) {
    case ATTRIBUTE_BOOL: return new BoolAttribute;
    case ATTRIBUTE_COLORSET: return new ColorSetAttribute;
    case ATTRIBUTE_COMPOUND: return new CompoundAttribute;
    case ATTRIBUTE_DOUBLE: return new DoubleAttribute;
    case ATTRIBUTE_DOUBLE2: return new Double2Attribute;
    case ATTRIBUTE_DOUBLE3: return new Double3Attribute;
    case ATTRIBUTE_FLOAT: return new FloatAttribute;
    case ATTRIBUTE_FLOAT2: return new Float2Attribute;
    case ATTRIBUTE_FLOAT2MULTI: return new Float2MultiAttribute;
    case ATTRIBUTE_FLOAT3: return new Float3Attribute;
    case ATTRIBUTE_FLOAT3MULTI: return new Float3MultiAttribute;
    case ATTRIBUTE_FLOAT4MULTI: return new Float4MultiAttribute;
    case ATTRIBUTE_GENERIC: return new GenericTypedDataAttribute;
    case ATTRIBUTE_GENERICMULTI: return new GenericMultiAttribute;
    case ATTRIBUTE_LONG: return new LongAttribute;
    case ATTRIBUTE_LONG2: return new Long2Attribute;
    case ATTRIBUTE_LONG2MULTI: return new Long2MultiAttribute;
    case ATTRIBUTE_LONG3MULTI: return new Long3MultiAttribute;
    case ATTRIBUTE_NURBSCURVE: return new NURBSCurveAttribute;
    case ATTRIBUTE_NURBSSURFACE: return new NURBSSurfaceAttribute;
    case ATTRIBUTE_POLYFACES: return new PolyFacesAttribute;
    case ATTRIBUTE_REFERENCEEDITS: return new ReferenceEditsAttribute;
    case ATTRIBUTE_STRING: return new StringAttribute;
    case ATTRIBUTE_UVSET: return new UVSetAttribute;
    default: return nullptr;
    }
}

MayaAttribute* createAttributeFromString(const std::string& name)
{
    // A name can be in the table and still give null: "float3" is found as kind 10 but is not
    // among these cases. An unknown name arrives as -1 and takes the default too.
    switch (findAttributeType(name)) {
    case ATTRIBUTE_BOOL:
    case ATTRIBUTE_DOUBLE:
    case ATTRIBUTE_DOUBLE3:
    case ATTRIBUTE_FLOAT:
    case ATTRIBUTE_LONG:
    case ATTRIBUTE_STRING:
        return createAttribute(findAttributeType(name));
    default:
        return nullptr;
    }
}

namespace {

// Digits as an unsigned value, saturating rather than wrapping; no digits read as 0.
std::uint64_t readIndex(const std::string& text, std::size_t& position)
{
    std::uint64_t value = 0;
    const std::uint64_t limit = std::numeric_limits<unsigned int>::max();
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // The value never exceeds 4294967295 before this step, so multiplying by ten and adding a
        // digit cannot overflow 64 bits. "4294967296" therefore reads as 4294967295.
        value = std::min(limit, value * 10 + static_cast<std::uint64_t>(text[position] - '0'));
        ++position;
    }
    return value;
}

} // namespace

// Both bounds are inclusive. "vt[3:7]" gives 3 and 7, "vt[3]" gives 3 and 3, and "[]" gives 0 and
// 0, since missing digits read as zero.
bool extractMultiAttributeBoundsFromName(const std::string& text, unsigned int& first, unsigned int& last)
{
    std::size_t position = text.find('[');
    if (position == std::string::npos)
        return false;
    ++position;
    std::uint64_t from = readIndex(text, position);
    std::uint64_t to = from;
    if (position < text.size() && text[position] == ':') {
        ++position;
        to = readIndex(text, position);
    }
    // Tested before the outputs are written, so a reversed range such as "[7:3]" leaves first and
    // last untouched.
    if (to < from)
        QUARN_THROW(quarn::core::Exception, "Invalid range");
    first = static_cast<unsigned int>(from);
    last = static_cast<unsigned int>(to);
    return true;
}

void getMultiAttributeBounds(const MELCommand& command, const std::string& text, unsigned int& first,
                             unsigned int& last)
{
    std::int64_t size = command.hasFlag("s") ? toInt64(command.getFlagNumber("s")) : 0;
    bool bracketed = false;
    // The bracket parser does not know the statement, so its errors are rethrown here with the
    // command attached.
    try {
        bracketed = extractMultiAttributeBoundsFromName(text, first, last);
    } catch (const quarn::core::Exception& error) {
        QUARN_THROW(MELException, error.getMessage(), command);
    } catch (const std::exception& error) {
        QUARN_THROW(MELException, error.what(), command);
    }
    // A bracket takes precedence over "-s", even when both are given.
    if (bracketed)
        return;
    // Without a positive size the range stays 0 to 0, which as an inclusive range still names one
    // element.
    first = 0;
    last = 0;
    if (size > 0) {
        // The check has to come before the cast, because a huge size would lose its upper bits in
        // an unsigned int. With "-s 8", last becomes 7.
        checkElementCount(command, size, maxElementCount());
        last = static_cast<unsigned int>(size - 1);
    }
}

// Relaxed order is enough because the limit is a lone number and no other data is published
// through it.
std::int64_t maxElementCount() { return g_maxElementCount.load(std::memory_order_relaxed); }

void setMaxElementCount(std::int64_t count) { g_maxElementCount.store(count, std::memory_order_relaxed); }

void checkElementCount(const MELCommand& command, std::int64_t count, std::int64_t limit)
{
    // A count equal to the limit passes. The message is given the last index, count - 1, rather
    // than the count.
    if (count > limit)
        QUARN_THROW(MELException, quarn::core::OutOfBoundsException::describe(count - 1, limit), command);
}

std::int64_t toInt64(double value)
{
    // NaN compares false with everything, so it would slip past both range tests below and reach a
    // cast that is undefined for it.
    if (std::isnan(value))
        return 0;
    // This lies just below 2^63, about 9.22e18, so the cast is defined. The largest int64 itself
    // would round up to 2^63 as a double and no longer fit.
    const double limit = 9.0e18;
    if (value >= limit)
        return static_cast<std::int64_t>(limit);
    if (value <= -limit)
        return -static_cast<std::int64_t>(limit);
    return static_cast<std::int64_t>(value);
}

int toInt(double value)
{
    // Going through 64 bits settles NaN and huge values first, leaving only the int range to
    // clamp: 3e9 becomes 2147483647, and -2.7 becomes -2.
    std::int64_t wide = toInt64(value);
    if (wide > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

} // namespace quarn::maya
