/*
 * Registers the console, the property map, the material builder and the node input bindings, and
 * holds reflectFramework(), which runs the module's registration steps. The steps share no
 * variables and return nothing; they are linked through the registered types, so a type used as a
 * base is registered before the types derived from it.
 */
#include "quarn/framework/console.h"
#include "quarn/framework/globalpropertymap.h"
#include "quarn/framework/materialbuilder.h"
#include "quarn/framework/nodeinputbinding.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/framework/globalpropertymapcallers.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"

namespace quarn::frameworkreflectors {

using quarn::reflect::Reflector;

// Values pass through as they come and return with their own type.
void reflectGlobalPropertyMap()
{
    using quarn::framework::GlobalPropertyMap;
    // Kept in a variable because two of the methods go in through addMethod() with hand-written
    // callers instead of member pointers.
    Reflector<GlobalPropertyMap> map("quarn::framework::GlobalPropertyMap");
    map.method("instance", &GlobalPropertyMap::instance);
    // The caller object is handed over as a raw pointer, and nothing in this function deletes it.
    map.addMethod(new GlobalPropertyMapGetValueCaller, "getValue", false);
    map.addMethod(new GlobalPropertyMapRegisterValueCaller, "registerValue", false);
    map.method("containsKey", &GlobalPropertyMap::containsKey);
}

void reflectMaterialBuilder()
{
    using quarn::framework::MaterialBuilder;
    // Neither a base nor a constructor is registered, just the two creation methods, and both are
    // listed as taking paths.
    Reflector<MaterialBuilder>("quarn::framework::MaterialBuilder")
        .method("createShaderProgramState", &MaterialBuilder::createShaderProgramState)
        .method("createTextureState", &MaterialBuilder::createTextureState)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"createShaderProgramState", "createTextureState"}));
}

// This function has no declaration in the header, so its definition must stay above
// reflectFramework(), which calls it.
void reflectConsole()
{
    using quarn::framework::Console;
    Reflector<Console>("quarn::framework::Console")
        .base<quarn::objects::Node>()
        .constructor<>()
        .method("addText", &Console::addText)
        .method("removeText", &Console::removeText)
        .method("processKey", &Console::processKey)
        .property("font", &Console::getFont, &Console::setFont)
        .property("inputEnabled", &Console::isInputEnabled, &Console::setInputEnabled)
        .property("shell", &Console::getShell, &Console::setShell)
        .property("lineCount", &Console::getLineCount, &Console::setLineCount)
        .property("defaultInputBinding", &Console::getDefaultInputBinding);
    // Scripts name the pointer type as the scene objects' own.
    quarn::reflect::registerRefPtr<Console>("quarn::objects::ConsoleRefPtr");
}

void reflectNodeInputBindings()
{
    using namespace quarn::framework;
    // node and camera are registered once here, and the bindings below get them through this base.
    // No constructor is registered for the base itself, so scripts create one of the derived
    // bindings.
    Reflector<NodeInputBinding>("quarn::framework::NodeInputBinding")
        .base<quarn::input::InputBinding>()
        .property("node", &NodeInputBinding::getNode, &NodeInputBinding::setNode)
        .property("camera", &NodeInputBinding::getCamera, &NodeInputBinding::setCamera);
    Reflector<MoveNodeInputBinding>("quarn::framework::MoveNodeInputBinding")
        .base<NodeInputBinding>()
        .constructor<>();
    Reflector<RotateNodeInputBinding>("quarn::framework::RotateNodeInputBinding")
        .base<NodeInputBinding>()
        .constructor<>();
    Reflector<FirstPersonInputBinding>("quarn::framework::FirstPersonInputBinding")
        .base<NodeInputBinding>()
        .constructor<>();
    Reflector<FreeCameraInputBinding>("quarn::framework::FreeCameraInputBinding")
        .base<NodeInputBinding>()
        .constructor<>()
        .property("speed", &FreeCameraInputBinding::getSpeed, &FreeCameraInputBinding::setSpeed);
    Reflector<ScriptNodeInputBinding>("quarn::framework::ScriptNodeInputBinding")
        .base<NodeInputBinding>()
        .constructor<>()
        .property("script", &ScriptNodeInputBinding::getScript, &ScriptNodeInputBinding::setScript);
}

void reflectFramework()
{
    reflectConsole();
    reflectNodeInputBindings();
    reflectKeyBindings();
    reflectGlobalPropertyMap();
    reflectMaterialBuilder();
    // Must come before Level, Application and HighScore, which name ScriptEntity as their base.
    reflectScriptEntity();
    reflectLevel();
    // Goes ahead of reflectApplication(), whose levels container has LevelRefPtr as its element
    // type.
    reflectLevelRefPtr();
    reflectApplication();
    reflectHighScore();
    // The bases of the sound node and of the listener updater lie outside the framework, so
    // neither relies on a base registered in the steps above.
    reflectSoundNode();
    reflectAudioDeviceListenerUpdater();
}

} // namespace quarn::frameworkreflectors
