#pragma once

namespace quarn::mayareflectors {

// Builds the table of attributes every new Maya node starts with, so that no
// import pays for it and no thread races to build it.
void reflectMaya();

} // namespace quarn::mayareflectors
