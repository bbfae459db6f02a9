#pragma once

namespace quarn::reflect {
class Type;
}

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectKernel();
quarn::reflect::Type* reflectSettingsRegistry();
quarn::reflect::Type* reflectSettings();
// All of the above, in this order.
void reflectPebblewick();

} // namespace quarn::pebblewickreflectors
