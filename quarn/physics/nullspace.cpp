/*
 * Makes the two objects a null space can create itself: an inert body and a rope joint.
 */
#include "quarn/physics/nullspace.h"

#include "quarn/physics/nullbody.h"
#include "quarn/physics/nullropejoint.h"

namespace quarn::physics {

Body* NullSpace::createBodyImpl()
{
    return new NullBody;
}

RopeJoint* NullSpace::createRopeJointImpl()
{
    return new NullRopeJoint(this);
}

} // namespace quarn::physics
