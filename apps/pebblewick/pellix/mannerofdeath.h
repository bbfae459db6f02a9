#pragma once

namespace quarn::pebblewick::pellix::deadstate {

// How the player died; the dead state frames the body by it.
enum MannerOfDeath : int { MOD_HITGROUND = 0, MOD_HITBYSTONE = 1, MOD_ENDLESSFALL = 2 };

// What the dead state offers the player's die: the manner is stored before
// the switch, so the state can read it on entering.
class MannerOfDeathStore
{
public:
    virtual ~MannerOfDeathStore() = default;
    virtual void setMannerOfDeath(MannerOfDeath manner) = 0;
};

} // namespace quarn::pebblewick::pellix::deadstate
