#include "apps/pebblewick/level/cutscene.h"

#include "apps/pebblewick/actor/actor.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/inputcontrolleridentifier.h"

namespace quarn::pebblewick {

Cutscene::Cutscene(const std::string& name, const std::string& scriptFilename) : Level(name, scriptFilename)
{
    setStatisticsVisible(false);
}

Cutscene::~Cutscene() = default;

void Cutscene::pause()
{
    Level::pause();
    enableInputController(stage::INPUT_PELLIX, false);
}

void Cutscene::resume()
{
    Level::resume();
    // The level's resume has just switched the player's input on.
    enableInputController(stage::INPUT_PELLIX, false);
}

void Cutscene::initPlayerProfile(persistence::PlayerProfile*) {}

void Cutscene::update(double time, double step)
{
    Level::update(time, step);
    if (isActive())
        holdPlayer();
}

void Cutscene::holdPlayer()
{
    WorldModel* world = getWorldModel();
    auto* player = world ? dynamic_cast<Actor*>(world->getPellix()) : nullptr;
    if (!player)
        return;
    // Looked up, not switched by index, so that a missing state is not
    // warned about every frame.
    if (ActorState* state = player->getState(pellix::Pellix::STATE_CUTSCENE))
        player->switchState(state);
}

} // namespace quarn::pebblewick
