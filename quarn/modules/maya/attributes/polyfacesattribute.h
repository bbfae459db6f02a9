#pragma once

#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

// The faces of a mesh: each a loop of signed edge indices (negative for an
// edge walked backwards) with its UV and colour indices per set.
class PolyFacesAttribute : public MayaAttribute
{
public:
    struct Face
    {
        std::vector<int> edges;
        std::vector<std::vector<int>> uvs;
        std::vector<std::vector<int>> colors;
    };

    PolyFacesAttribute() : MayaAttribute(ATTRIBUTE_POLYFACES) {}

    // Records "f" (a face's edges), "mu" and "mc" (its UV and colour indices)
    // and "h" (a hole, skipped together with the records that follow it).
    void setValue(const MELCommand& command) override;
    MayaAttribute* clone() const override { return new PolyFacesAttribute(*this); }

    std::vector<Face> faces;
};

} // namespace quarn::maya
