#pragma once

#include <lib3ds/tracks.h>

namespace quarn::objects {
class Node;
}

// Keyframers from 3DS node tracks, key times in frames. A track with one key
// sets its value once and leaves no keyframer behind.
namespace quarn::lib3ds::keyframes {

void attachTranslation(quarn::objects::Node& node, const Lib3dsLin3Track& track);
void attachScale(quarn::objects::Node& node, const Lib3dsLin3Track& track);
// 3DS rotation keys are relative axis-angle turns; the keyframer gets their
// running product as absolute quaternions.
void attachRotation(quarn::objects::Node& node, const Lib3dsQuatTrack& track);
// The field of view in degrees, as the file stores it.
void attachFov(quarn::objects::Node& camera, const Lib3dsLin1Track& track);

} // namespace quarn::lib3ds::keyframes
