/*
 * Builds the constant table of attributes that nodes of each listed type start with. The value
 * helpers allocate a typed default, entry() names it and takes ownership, and build() collects the
 * rows. KnownAttribute::table() runs build() once and hands out the same vector afterwards. Rows
 * made without a default hold a null defaultValue, so a reader has to test it before use.
 */
#include "quarn/modules/maya/knownattribute.h"

#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/mayanode.h"

namespace quarn::maya {

namespace {

KnownAttribute entry(int nodeType, const char* name, int kind, MayaAttribute* defaultValue = nullptr)
{
    // The value helpers leave the name unset, so it is filled in here and the default carries the
    // same name as its row.
    if (defaultValue)
        defaultValue->name = name;
    return KnownAttribute{nodeType, name, kind, std::unique_ptr<MayaAttribute>(defaultValue)};
}

// Like the other value helpers, this returns a raw pointer that nobody owns until entry() wraps it
// in a unique_ptr.
MayaAttribute* doubleValue(double value)
{
    auto* attribute = new DoubleAttribute;
    attribute->value[0] = value;
    return attribute;
}

MayaAttribute* double2Value(double a, double b)
{
    auto* attribute = new Double2Attribute;
    attribute->value = {a, b};
    return attribute;
}

MayaAttribute* boolValue(bool value)
{
    auto* attribute = new BoolAttribute;
    attribute->value = value;
    return attribute;
}

std::vector<KnownAttribute> build()
{
    // The unique_ptr member makes a row move-only, so rows are pushed as temporaries; a braced
    // initialiser list would have to copy them.
    std::vector<KnownAttribute> table;
    table.push_back(entry(MayaNode::TYPE_ANIM_CURVE_TA, "ktv", ATTRIBUTE_FLOAT2MULTI));
    table.push_back(entry(MayaNode::TYPE_ANIM_CURVE_TL, "ktv", ATTRIBUTE_FLOAT2MULTI));
    table.push_back(entry(MayaNode::TYPE_ANIM_CURVE_TU, "ktv", ATTRIBUTE_FLOAT2MULTI));
    // Aperture in inches, clipping limits and focal length in millimetres.
    table.push_back(entry(MayaNode::TYPE_CAMERA, "cap", ATTRIBUTE_DOUBLE2, double2Value(1.417, 0.945)));
    table.push_back(entry(MayaNode::TYPE_CAMERA, "fcp", ATTRIBUTE_DOUBLE, doubleValue(1000.0)));
    table.push_back(entry(MayaNode::TYPE_CAMERA, "fl", ATTRIBUTE_DOUBLE, doubleValue(35.0)));
    table.push_back(entry(MayaNode::TYPE_CAMERA, "ncp", ATTRIBUTE_DOUBLE, doubleValue(0.01)));
    table.push_back(entry(MayaNode::TYPE_LAMBERT, "c", ATTRIBUTE_FLOAT3));
    // The name "ed" occurs again for TYPE_REFERENCE with another kind, so a row is identified by
    // node type and name together.
    table.push_back(entry(MayaNode::TYPE_MESH, "ed", ATTRIBUTE_LONG3MULTI));
    table.push_back(entry(MayaNode::TYPE_MESH, "fc", ATTRIBUTE_POLYFACES));
    table.push_back(entry(MayaNode::TYPE_MESH, "pt", ATTRIBUTE_FLOAT3MULTI));
    table.push_back(entry(MayaNode::TYPE_MESH, "vt", ATTRIBUTE_FLOAT3MULTI));
    table.push_back(entry(MayaNode::TYPE_MESH, "uvst", ATTRIBUTE_UVSET));
    table.push_back(entry(MayaNode::TYPE_MESH, "clst", ATTRIBUTE_COLORSET));
    table.push_back(entry(MayaNode::TYPE_NURBS_CURVE, "cc", ATTRIBUTE_NURBSCURVE));
    table.push_back(entry(MayaNode::TYPE_REFERENCE, "ed", ATTRIBUTE_REFERENCEEDITS));
    table.push_back(entry(MayaNode::TYPE_REFERENCE, "phl", ATTRIBUTE_GENERICMULTI));
    table.push_back(entry(MayaNode::TYPE_SHADING_ENGINE, "dsm", ATTRIBUTE_GENERIC));
    table.push_back(entry(MayaNode::TYPE_SHADING_ENGINE, "ss", ATTRIBUTE_GENERIC));
    table.push_back(entry(MayaNode::TYPE_TRANSFORM, "v", ATTRIBUTE_BOOL, boolValue(true)));
    return table;
}

} // namespace

const std::vector<KnownAttribute>& KnownAttribute::table()
{
    // A local static is initialised once even when several threads arrive together, and the
    // returned reference stays valid until static destruction.
    static const std::vector<KnownAttribute> known = build();
    return known;
}

} // namespace quarn::maya
