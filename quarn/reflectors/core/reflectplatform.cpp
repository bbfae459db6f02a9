/*
 * Registers the platform, reached through its instance() method, and the library type. Library
 * gets its base and nothing else: neither a constructor nor a method is registered for it.
 */
#include "quarn/core/system/library.h"
#include "quarn/core/system/platform.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectLibrary()
{
    return quarn::reflect::Reflector<quarn::system::Library>("quarn::system::Library")
        .base<quarn::core::RefCounted>()
        .type();
}

quarn::reflect::Type* reflectPlatform()
{
    using quarn::system::Platform;
    // hidden() refers to methods by the strings given to method(). The compiler does not compare
    // the two, so renaming a method means changing both places.
    return quarn::reflect::Reflector<Platform>("quarn::system::Platform")
        .method("instance", &Platform::instance)
        .method("time", &Platform::time)
        .method("loadLibrary", &Platform::loadLibrary)
        .method("isDebugBuild", &Platform::isDebugBuild)
        .method("breakIntoDebugger", &Platform::breakIntoDebugger)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"loadLibrary", "breakIntoDebugger"}))
        .type();
}

} // namespace quarn::corereflectors
