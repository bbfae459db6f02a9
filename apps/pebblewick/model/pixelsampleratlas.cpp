// The pixel sampler lives with the effects, below the world; its bake from
// a world model needs the world's classes and so is defined here.
#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodel.h"

namespace quarn::pebblewick {

void PixelSampler::buildAtlas(const WorldModel& world)
{
    std::vector<quarn::objects::Node*> roots;
    for (const EntityRefPtr& entity : world.getEntities())
        if (entity && entity->getNode())
            roots.push_back(entity->getNode());
    buildAtlas(roots);
}

} // namespace quarn::pebblewick
