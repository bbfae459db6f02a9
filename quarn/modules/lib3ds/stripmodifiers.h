#pragma once

#include "quarn/core/refptr.h"
#include "quarn/visuals/topologymodifier.h"

namespace quarn::lib3ds {

// Rebuilds triangle-list sub-meshes as strips through the strip kit: one
// stitched strip and a list of whatever no strip took. 2-byte lists only.
class NvTriStripModifier : public quarn::visuals::TopologyModifier
{
protected:
    bool modifyIndexBuffer(quarn::graphics::IndexBuffer* indices) override;
};

// Rebuilds triangle-list sub-meshes as cache-friendly short strips plus a
// list of the leftover triangles.
class TriStripperModifier : public quarn::visuals::TopologyModifier
{
protected:
    bool modifyIndexBuffer(quarn::graphics::IndexBuffer* indices) override;
};

using NvTriStripModifierRefPtr = quarn::core::RefPtr<NvTriStripModifier>;
using TriStripperModifierRefPtr = quarn::core::RefPtr<TriStripperModifier>;

} // namespace quarn::lib3ds
