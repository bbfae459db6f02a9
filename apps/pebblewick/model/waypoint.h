#pragma once

#include "apps/pebblewick/model/scripttrigger.h"

namespace quarn::pebblewick {

// A route point the level designer places for creatures: a script trigger
// that runs "onEnter" and "onLeave" of its entity script.
class Waypoint : public ScriptTrigger
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"waypoint"};

    Waypoint() = default;
    Waypoint(const Waypoint& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Waypoint(*this); }
};

using WaypointRefPtr = quarn::core::RefPtr<Waypoint>;

} // namespace quarn::pebblewick
