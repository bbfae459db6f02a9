#pragma once

namespace quarn::objects {
class Camera;
class Node;
} // namespace quarn::objects

namespace quarn::maya {

class MayaImportContext;
class MayaNode;

// Name, position, orientation and scale of the node from a Maya transform.
// The pivots only move the position: rotation and scale act about the
// node's own origin.
void setupTransform(const MayaNode& mayaNode, quarn::objects::Node& node);
// Translation and rotation keyframers from the curves connected to the
// transform's channels.
void convertTransformAnimation(const MayaNode& mayaNode, quarn::objects::Node& node, const MayaImportContext& context);

// Name, clipping planes and field of view from a Maya camera.
void setupCamera(const MayaNode& mayaNode, quarn::objects::Camera& camera);
// A field-of-view keyframer from the curve connected to the focal length.
void convertCameraAnimation(const MayaNode& mayaNode, quarn::objects::Camera& camera, const MayaImportContext& context);

// Curve keys are frames at 24 per second, frame 1 at time 0.
inline float frameToTime(float frame) { return (frame - 1.0f) * 0.041666668f; }

} // namespace quarn::maya
