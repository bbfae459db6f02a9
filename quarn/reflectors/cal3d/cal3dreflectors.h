#pragma once

namespace quarn::cal3dreflectors {

// The importer, the animation and its controller, and the Cal3D model
// classes scripts reach through them.
void reflectCal3D();

} // namespace quarn::cal3dreflectors
