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

// Rebuilds a triangle-list sub-mesh as one strip joined by degenerate
// triangles, keeping every triangle's winding. Declines meshes whose edges
// are shared by more than two triangles and indices above 16 bits.
class StriperModifier : public quarn::visuals::TopologyModifier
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
using StriperModifierRefPtr = quarn::core::RefPtr<StriperModifier>;
using TriStripperModifierRefPtr = quarn::core::RefPtr<TriStripperModifier>;

} // namespace quarn::lib3ds
