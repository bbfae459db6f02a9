/*
 * Registers scripts, their argument lists, the action that runs a script function and the
 * controller that holds a script. Argument lists appear in two forms: as a list type of its own,
 * whose accessors work on the container directly, and as a property of ScriptAction, whose changes
 * go through the action's methods.
 */
#include "quarn/logic/script.h"
#include "quarn/logic/scriptaction.h"
#include "quarn/logic/scriptcontroller.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/logic/logicreflectors.h"
#include "quarn/reflectors/logic/valuecontaineraccessors.h"

namespace quarn::logicreflectors {

using namespace quarn::logic;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

void reflectParameterList()
{
    using List = quarn::reflect::ContainerGetter<Script::ParameterList>;
    Reflector<Script::ParameterList> reflector("quarn::logic::Script::ParameterList");
    reflector.constructor<>();
    // The annotation sits on the type itself, since here the reflected object is the container and
    // not the owner of one.
    quarn::reflect::ContainerAnnotation* list = reflector.type()->annotationSet().getOrAddContainerAnnotation();
    list->setElementCounter(new quarn::reflect::STLContainerElementCounter<List>);
    list->setElementIterator(new quarn::reflect::STLContainerElementIterator<List>);
    list->setElementGetter(new quarn::reflect::IndexedElementGetter<List>);
    list->setElementAdder(new quarn::reflect::STLContainerElementAdder<List>);
    // This remover compares elements with Value::equals and drops every match: removing 2 from 1,
    // 2, 3, 2 leaves 1, 3.
    list->setElementRemover(new ValueListRemover<List>);
    list->setReadOnly(false);
}

void reflectScriptAction()
{
    Reflector<ScriptAction> reflector("quarn::logic::ScriptAction");
    // The access annotation refers to "sourceFilename" by string, so renaming the property means
    // changing both places.
    reflector.base<Action>()
        .constructor<>()
        .constructor<Script*>({"parameter1"})
        .property("sourceFilename", &ScriptAction::getSourceFilename, &ScriptAction::setSourceFilename)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"sourceFilename"}))
        .property("cacheScript", &ScriptAction::getCacheScript, &ScriptAction::setCacheScript)
        .property("functionName", &ScriptAction::getFunctionName, &ScriptAction::setFunctionName)
        .refPtr();
    reflector.property("functionArguments", &ScriptAction::getFunctionArguments);
    quarn::assetsreflectors::makeContainer<ScriptAction, Value>(
        reflector.lastProperty(),
        {[](ScriptAction& action) {
             // The arguments are copied into a vector, so a caller can walk the result while
             // arguments are added to or removed from the action. Edits to the copy do not reach
             // the action.
             const Script::ParameterList& arguments = action.getFunctionArguments();
             return std::vector<Value>(arguments.begin(), arguments.end());
         },
         [](ScriptAction& action, const Value& argument) { action.addFunctionArgument(argument); },
         [](ScriptAction& action, const Value& argument) { action.removeFunctionArgument(argument); },
         [](ScriptAction& action) { action.clearFunctionArguments(); }});
}

} // namespace

void reflectScripts()
{
    reflectParameterList();
    // No constructor is registered for Script, so reflection creates scripts through derived
    // types. The annotation's strings must match the method names registered just before it.
    Reflector<Script>("quarn::logic::Script")
        .base<quarn::assets::CodeResource>()
        .method("call", &Script::call)
        .method("run", &Script::run)
        .method("isDefined", &Script::isDefined)
        .method("runScript", &Script::runScript)
        .method("loadFromFile", &Script::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"runScript", "loadFromFile"}))
        .refPtr();
    reflectScriptAction();
    // The controller is registered after Script, the type its "script" property deals with.
    Reflector<ScriptController>("quarn::logic::ScriptController")
        .base<quarn::core::Controller>()
        .constructor<>()
        .property("script", &ScriptController::getScript, &ScriptController::setScript);
}

} // namespace quarn::logicreflectors
