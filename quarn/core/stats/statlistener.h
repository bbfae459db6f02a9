#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::core {

class Stat;

// The value record that listeners receive.
struct StatValue
{
    float value = 0.0f;
};

// Receives the values of the statistics entries it is attached to, and the
// frame brackets.
class StatListener : public RefCounted
{
public:
    virtual void beginFrame() {}
    virtual void endFrame(double frameStep) { (void)frameStep; }
    virtual void record(const StatValue& value, Stat& stat) = 0;
};

using StatListenerRefPtr = RefPtr<StatListener>;

} // namespace quarn::core
