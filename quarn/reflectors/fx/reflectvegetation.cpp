/*
 * Registers the two vegetation types, each with a default constructor and the methods that fill it
 * with instances.
 */
#include "quarn/graphics/image.h"
#include "quarn/modules/fx/vegetation.h"
#include "quarn/modules/fx/vegetationbsptree.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/fx/fxreflectors.h"
#include "quarn/scene/terrain/terrain.h"

namespace quarn::fxreflectors {

using quarn::reflect::Reflector;

void reflectVegetation()
{
    Reflector<quarn::fx::Vegetation>("quarn::fx::Vegetation")
        .base<quarn::visuals::InstanceCrowd>()
        .constructor<>()
        .method("addInstance", &quarn::fx::Vegetation::addInstance)
        .refPtr();
    // The name addInstancesFromMap stands for the C++ method addInstancesFromImage. Callers by
    // name depend on the registered string, so the C++ method can be renamed without touching it,
    // but not the other way round.
    Reflector<quarn::fx::VegetationBSPTree>("quarn::fx::VegetationBSPTree")
        .base<quarn::objects::Node>()
        .constructor<>()
        .method("addInstance", &quarn::fx::VegetationBSPTree::addInstance)
        .method("addInstances", &quarn::fx::VegetationBSPTree::addInstances)
        .method("addInstancesFromMap", &quarn::fx::VegetationBSPTree::addInstancesFromImage)
        .refPtr();
}

} // namespace quarn::fxreflectors
