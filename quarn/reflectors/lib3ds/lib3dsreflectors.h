#pragma once

namespace quarn::reflect {
class Type;
}

namespace quarn::lib3dsreflectors {

quarn::reflect::Type* reflectNvTriStripModifier();
quarn::reflect::Type* reflectStriperModifier();
quarn::reflect::Type* reflectTriStripperModifier();
quarn::reflect::Type* reflectLib3dsImporter();

// Registers every type of the 3DS module.
void reflectLib3ds();

} // namespace quarn::lib3dsreflectors
