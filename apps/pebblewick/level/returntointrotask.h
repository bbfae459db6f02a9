#pragma once

#include "apps/pebblewick/scenario/basetask.h"

namespace quarn::pebblewick {

class Credits;

// The end of the credits: the running level's director stops its cutscene
// and loads the intro. Without a running level nothing happens.
class ReturnToIntroTask : public Task<Credits*>
{
public:
    static constexpr const char* INTRO = "00intro";

    explicit ReturnToIntroTask(Credits* credits) : Task<Credits*>(credits) {}

    void run() override;
};

} // namespace quarn::pebblewick
