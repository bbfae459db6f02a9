#pragma once

namespace quarn::reflect {
class Type;
}

// Registration of the JPEG importer; program start calls it by hand.
namespace quarn::libjpegreflectors {

void reflectLibJPEGImporter();

} // namespace quarn::libjpegreflectors
