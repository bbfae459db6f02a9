#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the libpng importer and exporter.
namespace quarn::libpngreflectors {

quarn::reflect::Type* reflectLibPNGImporter();
quarn::reflect::Type* reflectLibPNGExporter();

// All of the above, in order.
void reflectLibPNG();

} // namespace quarn::libpngreflectors
