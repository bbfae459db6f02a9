// Levels whose cache is missing or stale are rebuilt from their scene by
// the Maya level interpreter, which sits above the level library.
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

void reflectMayaLevel() { quarn::pebblewick::maya::MayaLevelInterpreter::registerSceneBuilder(); }

} // namespace quarn::pebblewickreflectors
