/*
 * Registers the application class, through which scripts reach the camera, console, input devices,
 * renderer and levels. Apart from clearColor, these properties are registered with a getter alone.
 * The levels property is then turned into a container whose changes go through the application's
 * own add, remove and clear methods.
 */
#include <vector>

#include "quarn/framework/application.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"

namespace quarn::frameworkreflectors {

using quarn::framework::Application;
using quarn::framework::LevelRefPtr;

void reflectApplication()
{
    quarn::reflect::Reflector<Application> application("quarn::framework::Application");
    application.base<quarn::framework::ScriptEntity>()
        .constructor<>()
        .method("initLevels", &Application::initLevels)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"initLevels"}))
        .property("camera", &Application::getCamera)
        .property("console", &Application::getConsole)
        .property("root", &Application::getRoot)
        .property("hud", &Application::getHud)
        .property("keyboard", &Application::getKeyboard)
        .property("mouse", &Application::getMouse)
        .property("audioDevice", &Application::getAudioDevice)
        .property("renderer", &Application::getRenderer)
        .property("timer", &Application::getTimer)
        .property("clearColor", &Application::getClearColor, &Application::setClearColor);
    application.property("levels", &Application::getLevels);
    // Reading copies the levels into a new vector, so adding or removing a level does not disturb
    // a walk over that copy. getLevels() is called once for begin and once for end, so it has to
    // return a reference to the same container both times. Adding and removing unwrap the element
    // with get(), since the callbacks pass a plain level pointer on.
    quarn::assetsreflectors::makeContainer<Application, LevelRefPtr>(
        application.lastProperty(),
        {[](Application& owner) { return std::vector<LevelRefPtr>(owner.getLevels().begin(), owner.getLevels().end()); },
         [](Application& owner, const LevelRefPtr& level) { owner.addLevel(level.get()); },
         [](Application& owner, const LevelRefPtr& level) { owner.removeLevel(level.get()); },
         [](Application& owner) { owner.clearLevels(); }});
}

} // namespace quarn::frameworkreflectors
