#pragma once

namespace quarn::lzmareflectors {

// Registers quarn::lzma::SevenZipArchive as a kind of quarn::io::Archive.
void reflectSevenZipArchive();

} // namespace quarn::lzmareflectors
