#pragma once

#include "quarn/graphics/material.h"

namespace quarn::maya {

class MayaImportContext;
class MayaNode;

// A material made from a Maya shader node.
class MayaMaterial : public quarn::graphics::Material
{
public:
    // Reads the material's settings from the shader node it was made from.
    virtual void initFromMayaNode(const MayaNode& node, const MayaImportContext& context) = 0;
};

using MayaMaterialRefPtr = quarn::core::RefPtr<MayaMaterial>;

} // namespace quarn::maya
