#include "quarn/core/named.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/core/corereflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectNamed()
{
    using quarn::core::Named;
    quarn::reflect::Reflector<Named> reflector("quarn::core::Named");
    reflector.property("name", &Named::getName, &Named::setName).property("id", &Named::getId);
    reflector.lastProperty()->setPrettyName("ID");
    // The id is drawn anew for every object, so files never store it.
    reflector.annotateProperty(new quarn::serialize::SerializationAnnotation(true));
    return reflector.type();
}

} // namespace quarn::corereflectors
