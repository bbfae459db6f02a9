/*
 * Registers the action classes: the abstract view of an action, the queue that processes actions,
 * an action that names a method and an instance, and a controller that pairs an action with a
 * countdown. Action comes before CallAction, which names it as its base.
 */
#include "quarn/logic/actionqueue.h"
#include "quarn/logic/callaction.h"
#include "quarn/logic/controllers/timetriggeredactioncontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"
#include "quarn/reflectors/logic/logicreflectors.h"

namespace quarn::logicreflectors {

using namespace quarn::logic;
using quarn::logic::controllers::TimeTriggeredActionController;
using quarn::reflect::Reflector;

void reflectActions()
{
    // No constructor is registered for Action, so this entry serves as a base and as access to the
    // shared members.
    Reflector<Action>("quarn::logic::Action")
        .base<quarn::core::RefCounted>()
        .method("execute", &Action::execute)
        .property("preAction", &Action::getPreAction, &Action::setPreAction)
        .property("postAction", &Action::getPostAction, &Action::setPostAction)
        .property("breakOnExecute", &Action::getBreakOnExecute, &Action::setBreakOnExecute)
        .refPtr();

    // The reflector is kept in a variable because the destructor is replaced on its type after the
    // members are added.
    Reflector<ActionQueue> queue("quarn::logic::ActionQueue");
    queue.method("instance", &ActionQueue::instance).method("process", &ActionQueue::process);
    queue.type()->setDestructor(new quarn::ioreflectors::InaccessibleDestructor("quarn::logic::ActionQueue"));

    Reflector<CallAction>("quarn::logic::CallAction")
        .base<Action>()
        .constructor<>()
        .property("methodName", &CallAction::getMethodName, &CallAction::setMethodName)
        .property("instance", &CallAction::getInstance, &CallAction::setInstance)
        .refPtr();

    // The argument names follow the parameter order: "action" labels the Action pointer,
    // "countdown" the double.
    Reflector<TimeTriggeredActionController>("quarn::logic::controllers::TimeTriggeredActionController")
        .base<quarn::core::Controller>()
        .constructor<Action*, double>({"action", "countdown"})
        .property("action", &TimeTriggeredActionController::getAction, &TimeTriggeredActionController::setAction)
        .property("countdown", &TimeTriggeredActionController::getCountdown,
                  &TimeTriggeredActionController::setCountdown);
}

} // namespace quarn::logicreflectors
