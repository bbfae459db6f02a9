#include "apps/pebblewick/model/dottiehole.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectDottieHole()
{
    using quarn::pebblewick::DottieHole;
    return quarn::reflect::Reflector<DottieHole>("quarn::pebblewick::DottieHole")
        .base<quarn::pebblewick::Trigger>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("dottieHoleId", &DottieHole::getDottieHoleId, &DottieHole::setDottieHoleId)
        .refPtr()
        .type();
}

void reflectCreatures() { reflectDottieHole(); }

} // namespace quarn::pebblewickreflectors
