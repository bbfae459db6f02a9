#pragma once

#include "quarn/core/refcounted.h"

namespace quarn::physics {

// Hears about every step a space takes.
class SpaceEventListener : public quarn::core::RefCounted
{
public:
    virtual void stepped(double time, double deltaTime) = 0;
};

using SpaceEventListenerRefPtr = quarn::core::RefPtr<SpaceEventListener>;

} // namespace quarn::physics
