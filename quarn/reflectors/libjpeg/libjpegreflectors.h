#pragma once

namespace quarn::reflect {
class Type;
}

// Registration of the JPEG importer. It is in no module's start-up line:
// the program's main calls it, as must a test that imports JPEG files.
namespace quarn::libjpegreflectors {

void reflectLibJPEGImporter();

} // namespace quarn::libjpegreflectors
