/*
 * Registers the 3DS importer and the three triangle-strip modifiers with the reflection system, so
 * that they can be created by their qualified names without arguments. Every helper builds one
 * Reflector chain and returns the resulting type, which lets a caller register a single class and
 * go on configuring it. reflectLib3ds runs the four helpers and drops those results.
 */
#include "quarn/reflectors/lib3ds/lib3dsreflectors.h"

#include "quarn/modules/lib3ds/lib3dsimporter.h"
#include "quarn/modules/lib3ds/stripmodifiers.h"
#include "quarn/reflect/reflector.h"
#include "quarn/visuals/topologymodifier.h"

namespace quarn::lib3dsreflectors {

using quarn::reflect::Reflector;
using quarn::visuals::TopologyModifier;

quarn::reflect::Type* reflectNvTriStripModifier()
{
    return Reflector<quarn::lib3ds::NvTriStripModifier>("quarn::lib3ds::NvTriStripModifier")
        .base<TopologyModifier>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectStriperModifier()
{
    return Reflector<quarn::lib3ds::StriperModifier>("quarn::lib3ds::StriperModifier")
        .base<TopologyModifier>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTriStripperModifier()
{
    return Reflector<quarn::lib3ds::TriStripperModifier>("quarn::lib3ds::TriStripperModifier")
        .base<TopologyModifier>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectLib3dsImporter()
{
    // The base here is SceneImporter, and unlike the modifiers the importer has no refPtr() step.
    return Reflector<quarn::lib3ds::Lib3dsImporter>("quarn::lib3ds::Lib3dsImporter")
        .base<quarn::scene::SceneImporter>()
        .constructor<>()
        .type();
}

void reflectLib3ds()
{
    reflectLib3dsImporter();
    reflectNvTriStripModifier();
    reflectStriperModifier();
    reflectTriStripperModifier();
}

} // namespace quarn::lib3dsreflectors
