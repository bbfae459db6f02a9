/*
 * Wraps an object that already exists as a resource: construction stores it and marks it loaded,
 * and prepare() later rebuilds a dirty material.
 */
#include "apps/pebblewick/resourcemanager/objectresource.h"

#include "apps/pebblewick/resourcemanager/materialrebuildvisitor.h"
#include "quarn/graphics/material.h"

namespace quarn::pebblewick {

ObjectResource::ObjectResource(quarn::core::RefCounted* object)
{
    setData(object, 0);
    setLoaded();
}

void ObjectResource::prepare()
{
    if (auto* material = dynamic_cast<quarn::graphics::Material*>(data()))
        rebuildIfDirty(*material);
}

} // namespace quarn::pebblewick
