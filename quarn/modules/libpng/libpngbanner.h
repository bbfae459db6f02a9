#pragma once

namespace quarn::libpng {

// Logs the library's version and notice the first time either the importer
// or the exporter runs in this process.
void logBannerOnce();

} // namespace quarn::libpng
