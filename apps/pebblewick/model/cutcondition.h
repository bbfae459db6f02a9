#pragma once

#include "apps/pebblewick/model/helpingarrowcondition.h"

namespace quarn::pebblewick::helpingarrow {

// The hint to cut a stone. A cut replaces the stone by new pieces: the old
// entity leaves the world and its arrow leaves with it, so the condition
// itself never ends the hint.
class CutCondition : public Condition
{
public:
    bool check() override { return false; }
    void init() override {}
};

using CutConditionRefPtr = quarn::core::RefPtr<CutCondition>;

} // namespace quarn::pebblewick::helpingarrow
