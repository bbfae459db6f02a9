/*
 * Turns Maya transform and camera attributes into the engine's node and camera settings, and the
 * curves connected to them into keyframers. The setup functions write the static values, with a
 * default for each missing attribute. The animation functions follow an attribute to its curve,
 * read the "ktv" keys and convert frames to seconds. Translation animation starts from the
 * position already on the node, so setupTransform has to run before convertTransformAnimation.
 */
#include "quarn/modules/maya/mayatransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "quarn/animate/keyframer.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/vector.h"
#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/camerafovkeyframer.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/mayanode.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::maya {

using quarn::math::Quaternion;
using quarn::math::Vector;

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;
// Negative on purpose: with "key time - time > epsilon", a key at the same time, or earlier by no
// more than rounding, still matches. With zero here, equal times would not match and a channel
// could not share the keys of the one before it.
constexpr float KEY_TIME_EPSILON = -1.1920929e-07f;

std::array<double, 3> double3(const MayaNode& node, const char* name, double fallback)
{
    auto* attribute = static_cast<Double3Attribute*>(node.getAttribute(name, ATTRIBUTE_DOUBLE3));
    if (!attribute)
        return {fallback, fallback, fallback};
    return attribute->value;
}

Vector vec(const std::array<double, 3>& v) { return Vector(float(v[0]), float(v[1]), float(v[2])); }

// Maya turns the other way round.
Quaternion mayaRotation(float xDegrees, float yDegrees, float zDegrees)
{
    return Quaternion::fromEulerAngles(-xDegrees * DEGREES_TO_RADIANS, -yDegrees * DEGREES_TO_RADIANS,
                                       -zDegrees * DEGREES_TO_RADIANS);
}

// One moment of a three-channel animation. Rotation keys stay in degrees per axis until they are
// turned into quaternions.
struct Key
{
    float time;
    std::array<float, 3> values;
};

// The "ktv" keys of the curve connected to the attribute, if any.
const Float2MultiAttribute* curveKeys(const MayaNode& node, const char* channel, const MayaImportContext& context)
{
    const MayaAttribute* attribute = node.findAttribute(channel);
    if (!attribute)
        return nullptr;
    // An attribute without a findable curve node is simply not animated, so the callers treat null
    // as nothing to do.
    const MayaNode* curve = context.findNode(MayaNode::TYPE_OTHER, attribute->connectedNode);
    if (!curve)
        return nullptr;
    return static_cast<Float2MultiAttribute*>(curve->getAttribute("ktv", ATTRIBUTE_FLOAT2MULTI));
}

// Keys of later channels land on the first key at or after their time; only
// keys past the end of the list make new keys.
void applyCurve(std::vector<Key>& keys, const MayaNode& node, const char* channel, int component,
                const MayaImportContext& context)
{
    const Float2MultiAttribute* ktv = curveKeys(node, channel, context);
    if (!ktv)
        return;
    for (const auto& element : ktv->elements) {
        const float time = frameToTime(element[0]);
        auto key = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.time - time > KEY_TIME_EPSILON; });
        if (key == keys.end()) {
            // The new key copies the last one so that the other two channels hold their value.
            // From a rest of (1, 2, 3), a "tx" key of 5 at frame 25 adds time 1 with (5, 2, 3). A
            // key at frame 1 has time 0 and overwrites the rest key instead. The list must not be
            // empty here, which the callers ensure with their first key.
            keys.push_back(Key{time, keys.back().values});
            key = keys.end() - 1;
        }
        key->values[std::size_t(component)] = element[1];
    }
}

// Reuses a keyframer of this type already on the target, so repeated calls do not stack several of
// them.
template <class K> K* keyframerOf(quarn::core::Controllable& target)
{
    for (const auto& controller : target.getControllers())
        if (auto* found = dynamic_cast<K*>(controller))
            return found;
    K* keyframer = new K;
    target.addController(keyframer);
    return keyframer;
}

void loopContinuously(quarn::math::Spline& spline)
{
    if (spline.getLoop() != quarn::math::Spline::LOOP_CONTINUOUS)
        spline.setLoop(quarn::math::Spline::LOOP_CONTINUOUS);
}

double cameraDouble(const MayaNode& node, const char* name, double fallback)
{
    auto* attribute = static_cast<DoubleAttribute*>(node.getAttribute(name, ATTRIBUTE_DOUBLE));
    return attribute ? attribute->value[0] : fallback;
}

// The attribute is in inches and only its first component is used; the default 1.417 gives about
// 36 mm.
double apertureMillimetres(const MayaNode& node)
{
    auto* cap = static_cast<Double2Attribute*>(node.getAttribute("cap", ATTRIBUTE_DOUBLE2));
    return (cap ? cap->value[0] : 1.417) * 25.4;
}

} // namespace

void setupTransform(const MayaNode& mayaNode, quarn::objects::Node& node)
{
    const Vector t = vec(double3(mayaNode, "t", 0.0));
    const Vector s = vec(double3(mayaNode, "s", 1.0));
    const Vector r = vec(double3(mayaNode, "r", 0.0));
    const Vector rp = vec(double3(mayaNode, "rp", 0.0));
    const Vector rpt = vec(double3(mayaNode, "rpt", 0.0));
    const Vector sp = vec(double3(mayaNode, "sp", 0.0));
    const Vector spt = vec(double3(mayaNode, "spt", 0.0));

    const Quaternion rotation = mayaRotation(r.x, r.y, r.z);
    // The translation of T(t) T(rpt) T(rp) R T(-rp) T(spt) T(sp) S T(-sp).
    const Vector scaledPivot(s.x * sp.x, s.y * sp.y, s.z * sp.z);
    // This is where the whole chain sends the origin, worked from right to left. Example: scale 2,
    // both pivots at x = 1, no rotation or other offsets: 1 + (0 + 1 - 2 - 1) = -1, and the pivot
    // itself stays put, since -1 + 2 * 1 = 1.
    const Vector position = t + rpt + rp + rotation.rotate(spt + sp - scaledPivot - rp);

    node.setName(mayaNode.name);
    node.setTranslationXYZ(position.x, position.y, position.z);
    node.setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    node.setScaleXYZ(s.x, s.y, s.z);
}

void convertTransformAnimation(const MayaNode& mayaNode, quarn::objects::Node& node, const MayaImportContext& context)
{
    const Vector rest = node.getTranslation();
    std::vector<Key> keys{Key{0.0f, {rest.x, rest.y, rest.z}}};
    applyCurve(keys, mayaNode, "tx", 0, context);
    applyCurve(keys, mayaNode, "ty", 1, context);
    applyCurve(keys, mayaNode, "tz", 2, context);
    // A lone key means that no curve reached past time 0, so no keyframer is made and the node
    // keeps its static position.
    if (keys.size() > 1) {
        auto* keyframer = keyframerOf<quarn::animate::NodeTranslationKeyframer>(node);
        loopContinuously(keyframer->spline());
        for (const Key& key : keys)
            keyframer->spline().addControlPoint(key.time, key.values.data());
    }

    // Starts from the attribute and not from the node's quaternion, because the curves replace
    // single Euler angles in degrees.
    const Vector r = vec(double3(mayaNode, "r", 0.0));
    keys.assign(1, Key{0.0f, {r.x, r.y, r.z}});
    applyCurve(keys, mayaNode, "rx", 0, context);
    applyCurve(keys, mayaNode, "ry", 1, context);
    applyCurve(keys, mayaNode, "rz", 2, context);
    if (keys.size() > 1) {
        auto* keyframer = keyframerOf<quarn::animate::NodeRotationKeyframer>(node);
        loopContinuously(keyframer->spline());
        for (const Key& key : keys) {
            Quaternion q = mayaRotation(key.values[0], key.values[1], key.values[2]);
            q.normalize();
            // Rounding in normalize can leave w just outside -1 to 1, where acos has no result.
            q.w = std::clamp(q.w, -1.0f, 1.0f);
            const float values[4] = {q.x, q.y, q.z, q.w};
            keyframer->addKeyframe(values, key.time);
        }
    }
}

void setupCamera(const MayaNode& mayaNode, quarn::objects::Camera& camera)
{
    camera.setName(mayaNode.name);
    camera.setNearPlane(float(cameraDouble(mayaNode, "ncp", 0.01)));
    camera.setFarPlane(float(cameraDouble(mayaNode, "fcp", 1000.0)));
    const double focalLength = cameraDouble(mayaNode, "fl", 35.0);
    // The angle is in radians: the defaults give 2 * atan(35.99 / 35 * 0.5), about 0.95 or 54
    // degrees.
    camera.setFov(float(2.0 * std::atan(apertureMillimetres(mayaNode) / focalLength * 0.5)));
}

void convertCameraAnimation(const MayaNode& mayaNode, quarn::objects::Camera& camera, const MayaImportContext& context)
{
    const double aperture = apertureMillimetres(mayaNode);
    const Float2MultiAttribute* ktv = curveKeys(mayaNode, "fl", context);
    if (!ktv)
        return;
    // Unlike the transform channels, a curve with a single key is enough for a keyframer. The
    // aperture is read once, so only the focal length varies over time.
    auto* keyframer = keyframerOf<CameraFOVKeyframer>(camera);
    for (const auto& element : ktv->elements) {
        const float fov = float(2.0 * std::atan(aperture / double(element[1]) * 0.5));
        keyframer->spline().addControlPoint(frameToTime(element[0]), &fov);
    }
}

} // namespace quarn::maya
