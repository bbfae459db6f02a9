#pragma once

#include <string>

class CalCoreModel;

namespace quarn::cal3d {

// Cal3D trusts the indices in its files: bone, vertex and child numbers are
// used without a range check. Before a model is made of the parts, every
// such index is checked against what it indexes; a part that fails throws
// ContentException naming its file. A model needs a skeleton.
void checkParts(CalCoreModel& core, const std::string& skeletonFile);

} // namespace quarn::cal3d
