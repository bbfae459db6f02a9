/*
 * Describes the pacemaker, with its list of updateables, its timing settings and its frame calls.
 * The reflector is kept in a variable because the list property must be fetched back and given its
 * accessors before further properties are added.
 */
#include "quarn/core/pacemaker.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"
#include "quarn/reflectors/core/listaccessors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectPacemaker()
{
    using quarn::core::Updateable;
    using quarn::logic::Pacemaker;
    quarn::reflect::Reflector<Pacemaker> reflector("quarn::logic::Pacemaker");
    reflector.base<Updateable>().constructor<>().property("updateables", &Pacemaker::getUpdateables);
    // lastProperty() yields the property added last, which is updateables at this point; once
    // updateEnabled is registered, the same call would hand the list accessors to the wrong
    // property.
    makeListProperty<Pacemaker, Updateable>(
        reflector.lastProperty(),
        {&Pacemaker::getUpdateables, &Pacemaker::addUpdateable, &Pacemaker::removeUpdateable});
    // frameTime and deltaTime come with a getter alone, so this registration gives no way to
    // assign them.
    reflector.property("updateEnabled", &Pacemaker::isUpdateEnabled, &Pacemaker::setUpdateEnabled)
        .property("updateTimeScale", &Pacemaker::getUpdateTimeScale, &Pacemaker::setUpdateTimeScale)
        .property("updateTimeOffset", &Pacemaker::getUpdateTimeOffset, &Pacemaker::setUpdateTimeOffset)
        .property("maximumUpdateFrequency", &Pacemaker::getMaximumUpdateFrequency,
                  &Pacemaker::setMaximumUpdateFrequency)
        .property("frameTime", &Pacemaker::getFrameTime)
        .property("deltaTime", &Pacemaker::getDeltaTime)
        .method("tick", &Pacemaker::tick)
        .method("instance", &Pacemaker::instance)
        .method("beginFrame", &Pacemaker::beginFrame)
        .method("endFrame", &Pacemaker::endFrame);
    return reflector.type();
}

} // namespace quarn::corereflectors
