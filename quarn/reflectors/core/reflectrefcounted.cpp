/*
 * Registers the reference-counted type that Library, Shell, Timer and ScriptEntity name as a base;
 * refPtr() asks for its pointer type as well.
 */
#include "quarn/core/refcounted.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectRefCounted()
{
    using quarn::core::RefCounted;
    return quarn::reflect::Reflector<RefCounted>("quarn::core::RefCounted")
        .method("addReference", &RefCounted::addReference)
        .method("release", &RefCounted::release)
        .method("shared", &RefCounted::shared)
        .refPtr()
        .type();
}

} // namespace quarn::corereflectors
