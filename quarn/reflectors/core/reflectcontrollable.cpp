#include "quarn/core/controllable.h"
#include "quarn/core/controller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"
#include "quarn/reflectors/core/listaccessors.h"

namespace quarn::corereflectors {

using quarn::core::Controllable;
using quarn::core::Controller;

quarn::reflect::Type* reflectControllable()
{
    quarn::reflect::Reflector<Controllable> reflector("quarn::core::Controllable");
    reflector.base<quarn::core::Updateable>().property("controllers", &Controllable::getControllers);
    makeListProperty<Controllable, Controller>(
        reflector.lastProperty(),
        {&Controllable::getControllers, &Controllable::addController, &Controllable::removeController});
    return reflector.type();
}

quarn::reflect::Type* reflectController()
{
    return quarn::reflect::Reflector<Controller>("quarn::core::Controller")
        .base<Controllable>()
        .base<quarn::core::RefCounted>()
        .property("enabled", &Controller::isEnabled, &Controller::setEnabled)
        .method("evaluate", &Controller::evaluate)
        .method("clone", &Controller::clone)
        .type();
}

} // namespace quarn::corereflectors
