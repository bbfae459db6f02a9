/*
 * Registers the shell as a reference-counted type with one method, interpret; the bare member
 * pointer works as long as Shell has a single overload of that name.
 */
#include "quarn/core/shell.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/value.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectShell()
{
    using quarn::core::Shell;
    quarn::reflect::Reflector<Shell> reflector("quarn::core::Shell");
    reflector.base<quarn::core::RefCounted>().method("interpret", &Shell::interpret);
    return reflector.type();
}

} // namespace quarn::corereflectors
