#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::objects {
class Visual;
}

namespace quarn::visuals {

// An operation that rewrites one visual's vertex buffer and the index
// buffers of its sub-meshes in place. The caller owns the modifier and may
// apply it to many visuals in turn.
class MeshModifier : public quarn::core::RefCounted
{
public:
    virtual void apply(quarn::objects::Visual& visual) = 0;
};

using MeshModifierRefPtr = quarn::core::RefPtr<MeshModifier>;

} // namespace quarn::visuals
