#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick::pellix::strategies {

// The common base of the animation and camera halves of a player state.
class BaseStrategy : public quarn::core::RefCounted
{
public:
    ~BaseStrategy() override = default;
    void finalize() override {}
};

using BaseStrategyRefPtr = quarn::core::RefPtr<BaseStrategy>;

} // namespace quarn::pebblewick::pellix::strategies
