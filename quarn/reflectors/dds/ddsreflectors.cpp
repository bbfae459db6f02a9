/*
 * Registers the DDS importer as an image importer with a default constructor; reflectDDS() runs
 * that registration and discards the returned type.
 */
#include "quarn/reflectors/dds/ddsreflectors.h"

#include "quarn/modules/dds/ddsimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::ddsreflectors {

quarn::reflect::Type* reflectDDSImporter()
{
    return quarn::reflect::Reflector<quarn::dds::DDSImporter>("quarn::dds::DDSImporter")
        .base<quarn::graphics::ImageImporter>()
        .constructor<>()
        .type();
}

void reflectDDS()
{
    reflectDDSImporter();
}

} // namespace quarn::ddsreflectors
