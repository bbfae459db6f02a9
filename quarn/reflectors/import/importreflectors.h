#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the engine's own importers.
namespace quarn::importreflectors {

quarn::reflect::Type* reflectWrennetFontImporter();

// All of the above, in order.
void reflectImport();

} // namespace quarn::importreflectors
