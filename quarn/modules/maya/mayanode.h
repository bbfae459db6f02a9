#pragma once

#include <string>
#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

class MayaImportContext;

// One node of a Maya scene with its attributes. It starts with the known
// attributes of its type and their defaults.
class MayaNode
{
public:
    // The values are fixed: level code compares them.
    enum Type
    {
        TYPE_OTHER = 0,
        TYPE_ANIM_CURVE_TA = 1,
        TYPE_ANIM_CURVE_TL = 2,
        TYPE_ANIM_CURVE_TU = 3,
        TYPE_BLINN = 4,
        TYPE_CAMERA = 5,
        TYPE_DIRECTIONAL_LIGHT = 6,
        TYPE_FILE = 7,
        TYPE_LAMBERT = 8,
        TYPE_MESH = 9,
        TYPE_NURBS_CURVE = 10,
        TYPE_NURBS_SURFACE = 11,
        TYPE_POLY_CUBE = 12,
        TYPE_POLY_SPHERE = 13,
        TYPE_REFERENCE = 14,
        TYPE_TRANSFORM = 15,
        TYPE_SHADING_ENGINE = 16
    };

    explicit MayaNode(int type);
    ~MayaNode();

    MayaNode(const MayaNode&) = delete;
    MayaNode& operator=(const MayaNode&) = delete;

    // The first attribute of exactly that name, or null.
    MayaAttribute* findAttribute(const std::string& attributeName) const
    {
        for (MayaAttribute* attribute : attributes)
            if (attribute->name == attributeName)
                return attribute;
        return nullptr;
    }

    // The attribute, or null when absent; one of another kind throws.
    MayaAttribute* getAttribute(const std::string& attributeName, int expectedKind) const
    {
        MayaAttribute* attribute = findAttribute(attributeName);
        if (attribute && attribute->kind != expectedKind)
            throwWrongKind(*attribute, expectedKind);
        return attribute;
    }

    // Hidden by its own "v" or by any ancestor's; a node whose parents form
    // a cycle is hidden.
    bool isVisible(const MayaImportContext& context) const;

    int type;
    std::string name;
    // The parent's name or DAG path as the scene wrote it.
    std::string parent;
    // Owned, in the order they were added.
    std::vector<MayaAttribute*> attributes;
    // The position in the context's node list; -1 until added.
    int index = -1;

private:
    [[noreturn]] void throwWrongKind(const MayaAttribute& attribute, int expectedKind) const;
};

} // namespace quarn::maya
