/*
 * Registers the framework's entities: the abstract script entity, the level and high score built
 * on it, the sound node and the listener updater. ScriptEntity carries the shared life-cycle
 * methods and script paths, so Level and HighScore add just their own members. Members that take
 * file paths are listed in path annotations, which refer to them by string and must follow a
 * rename.
 */
#include "quarn/framework/audiodevicelistenerupdater.h"
#include "quarn/framework/highscore.h"
#include "quarn/framework/level.h"
#include "quarn/framework/scriptentity.h"
#include "quarn/framework/soundnode.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"

namespace quarn::frameworkreflectors {

using quarn::reflect::Reflector;

// initScript and updateScript have getters alone; the writable side is the two path properties.
// The annotation lists updateScriptPath before that property is registered, so it ties names by
// string and not by position in the chain.
void reflectScriptEntity()
{
    using quarn::framework::ScriptEntity;
    // No constructor: the entity is abstract. The member pointers call
    // through the virtual table, so scripts reach the overrides.
    Reflector<ScriptEntity>("quarn::framework::ScriptEntity")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Controllable>()
        .base<quarn::core::Named>()
        .method("initialize", &ScriptEntity::initialize)
        .method("shutdown", &ScriptEntity::shutdown)
        .method("finish", &ScriptEntity::finish)
        .method("beginEntityTrace", &ScriptEntity::beginEntityTrace)
        .method("endEntityTrace", &ScriptEntity::endEntityTrace)
        .property("initScriptPath", &ScriptEntity::getInitScriptPath, &ScriptEntity::setInitScriptPath)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"initScriptPath", "updateScriptPath"}))
        .property("initScript", &ScriptEntity::getInitScript)
        .property("updateScriptPath", &ScriptEntity::getUpdateScriptPath, &ScriptEntity::setUpdateScriptPath)
        .property("updateScript", &ScriptEntity::getUpdateScript);
}

void reflectLevel()
{
    using quarn::framework::Level;
    // The root, the timer and the three scenes can be replaced through setters, while bindings can
    // be read but not assigned.
    Reflector<Level>("quarn::framework::Level")
        .base<quarn::framework::ScriptEntity>()
        .constructor<>()
        .property("path", &Level::getPath, &Level::setPath)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"path"}))
        .property("root", &Level::getRoot, &Level::setRoot)
        .property("timer", &Level::getTimer, &Level::setTimer)
        .property("welcomeScene", &Level::getWelcomeScene, &Level::setWelcomeScene)
        .property("failureScene", &Level::getFailureScene, &Level::setFailureScene)
        .property("successScene", &Level::getSuccessScene, &Level::setSuccessScene)
        .property("bindings", &Level::getBindings);
}

// The pointer as a value, a reference and a const reference, all comparable
// and cast to and from level pointers.
void reflectLevelRefPtr()
{
    // The pointer type gets an explicit name here, unlike the refPtr() call in a reflector chain,
    // which takes none.
    quarn::reflect::registerRefPtr<quarn::framework::Level>("quarn::framework::LevelRefPtr");
}

void reflectHighScore()
{
    using quarn::framework::HighScore;
    // loadFont stands in the path list although it is a method, so the annotation is not limited
    // to properties.
    Reflector<HighScore>("quarn::framework::HighScore")
        .base<quarn::framework::ScriptEntity>()
        .constructor<>()
        .method("loadFont", &HighScore::loadFont)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFont"}))
        .method("submit", &HighScore::submit)
        .method("getRank", &HighScore::getRank)
        .property("entryCount", &HighScore::getEntryCount, &HighScore::setEntryCount);
}

void reflectSoundNode()
{
    using quarn::framework::SoundNode;
    // Constructors have no name of their own to list, so the CONSTRUCTORS constant stands for
    // them; the path in question is the fileName argument of the two-argument form. The argument
    // names follow the template types by position: fileName is the string, buffered the bool.
    Reflector<SoundNode>("quarn::framework::SoundNode")
        .base<quarn::objects::Node>()
        .constructor<>()
        .constructor<quarn::audio::Sound*>({"sound"})
        .constructor<const std::string&, bool>({"fileName", "buffered"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({quarn::reflect::ScriptAccessAnnotation::CONSTRUCTORS}))
        .property("sourceStream", &SoundNode::getSourceStream, &SoundNode::setSourceStream)
        .property("loop", &SoundNode::getLoop, &SoundNode::setLoop)
        .property("volume", &SoundNode::getVolume, &SoundNode::setVolume)
        .property("duration", &SoundNode::getDuration)
        .method("play", &SoundNode::play)
        .method("stop", &SoundNode::stop);
}

void reflectAudioDeviceListenerUpdater()
{
    using quarn::framework::AudioDeviceListenerUpdater;
    // The one registered constructor takes a camera, so an updater cannot be made from a script
    // without passing that argument.
    Reflector<AudioDeviceListenerUpdater>("quarn::framework::AudioDeviceListenerUpdater")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .constructor<quarn::objects::Camera*>({"camera"});
}

} // namespace quarn::frameworkreflectors
