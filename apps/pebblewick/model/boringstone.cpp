#include "apps/pebblewick/model/boringstone.h"

#include "apps/pebblewick/model/itemcollecthandler.h"

namespace quarn::pebblewick {

BoringStone::BoringStone() : Item("boringstone", "materials.item.boringstonecorona") { installHandlers(); }

BoringStone::BoringStone(const BoringStone& other) : Item(other) { installHandlers(); }

void BoringStone::installHandlers()
{
    // The pick-up takes the stone out of the world, which ends the run: the
    // cutscene handler after it never runs.
    setEnterHandlers(new ItemCollectHandler("sounds.pellix.pickboringstone"), newCutsceneHandler());
}

} // namespace quarn::pebblewick
