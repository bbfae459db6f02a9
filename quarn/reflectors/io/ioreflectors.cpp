/*
 * Describes archives, file paths and the module registry to the reflection system, and runs the
 * registrations of the whole io module in order through reflectIo. Archive and ModuleRegistry have
 * their destructors replaced, so that deleting them through reflection throws instead of freeing
 * the object.
 */
#include "quarn/reflectors/io/ioreflectors.h"

#include "quarn/io/archive.h"
#include "quarn/io/filepath.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/io/quarnarchive.h"
#include "quarn/io/ziparchive.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"

namespace quarn::ioreflectors {

using quarn::reflect::Reflector;

void reflectArchive()
{
    Reflector<quarn::io::Archive> archive("quarn::io::Archive");
    // Destroying a value as this type throws "Destructor of type 'quarn::io::Archive' is
    // inaccessible!". The two archive classes below get constructors and set no such destructor of
    // their own.
    archive.type()->setDestructor(new InaccessibleDestructor("quarn::io::Archive"));
}

void reflectQuarnArchive()
{
    Reflector<quarn::io::QuarnArchive>("quarn::io::QuarnArchive").base<quarn::io::Archive>().constructor<>();
}

void reflectZIPArchive()
{
    Reflector<quarn::io::ZIPArchive>("quarn::io::ZIPArchive").base<quarn::io::Archive>().constructor<>();
}

void reflectFilePath()
{
    Reflector<quarn::io::FilePath>("quarn::io::FilePath").method("pathExists", &quarn::io::FilePath::pathExists)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"pathExists"}));
}

void reflectModuleRegistry()
{
    using quarn::io::ModuleRegistry;
    Reflector<ModuleRegistry> registry("quarn::io::ModuleRegistry");
    // No constructor is registered either: the registry is reached through instance or
    // instanceMutable, and reflection can neither make nor delete it.
    registry.type()->setDestructor(new InaccessibleDestructor("quarn::io::ModuleRegistry"));
    registry.method("loadModule", &ModuleRegistry::loadModule)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden())
        .method("loadReflectorLibrary", &ModuleRegistry::loadReflectorLibrary)
        .method("loadModules", &ModuleRegistry::loadModules)
        .method("registerModuleDirectory", &ModuleRegistry::registerModuleDirectory)
        .method("unregisterModuleDirectory", &ModuleRegistry::unregisterModuleDirectory)
        .method("registerExecutablePath", &ModuleRegistry::registerExecutablePath)
        .method("instance", &ModuleRegistry::instance)
        .method("instanceMutable", &ModuleRegistry::instanceMutable);
}

// Archive precedes the two archive classes and Connection precedes ReliableConnection, so each
// base is described before the classes built on it.
void reflectIo()
{
    reflectArchive();
    reflectQuarnArchive();
    reflectZIPArchive();
    reflectFilePath();
    reflectModuleRegistry();
    reflectIPAddress();
    reflectSocket();
    reflectConnection();
    reflectPeer();
    reflectReliableConnection();
}

} // namespace quarn::ioreflectors
