/*
 * Registers the type that Pacemaker names as its base and also keeps in its updateables list;
 * update is its one registered method.
 */
#include "quarn/core/updateable.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectUpdateable()
{
    using quarn::core::Updateable;
    return quarn::reflect::Reflector<Updateable>("quarn::core::Updateable")
        .method("update", &Updateable::update)
        .type();
}

} // namespace quarn::corereflectors
