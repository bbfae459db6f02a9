#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the DDS importer; the exporter and the builders are made
// directly by the game.
namespace quarn::ddsreflectors {

quarn::reflect::Type* reflectDDSImporter();

// All of the above, in order.
void reflectDDS();

} // namespace quarn::ddsreflectors
