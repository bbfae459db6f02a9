/*
 * Turns the linked key lists of lib3ds tracks into keyframers on a scene node or camera. Each
 * public function returns at once on an empty track; otherwise it makes a keyframer, attaches it,
 * adds the keys in list order and calls finish, which needs all keys in place. Translation and
 * scale share attachVectors and differ only in how they reorder the axes, while rotation carries a
 * running product from key to key.
 */
#include "quarn/modules/lib3ds/lib3dskeyframes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "quarn/animate/keyframer.h"
#include "quarn/math/quaternion.h"
#include "quarn/modules/lib3ds/lib3dsshim.h"
#include "quarn/objects/node.h"

namespace quarn::lib3ds::keyframes {

namespace {

using quarn::animate::Keyframer;
using quarn::math::Spline;

constexpr float PI = std::numbers::pi_v<float>;

// Attaches the keyframer first: a generic keyframer sizes its spline by the
// property it finds.
void attach(quarn::objects::Node& node, Keyframer* keyframer)
{
    node.addController(keyframer);
}

// Loop mode from the track flags, then the one-key rule.
void finish(quarn::objects::Node& node, Keyframer& keyframer, std::uint32_t flags, std::size_t keys)
{
    // With both bits set, the second call comes last, so LOOP_CONTINUOUS is the mode requested at
    // the end.
    if (flags & 1)
        keyframer.spline().setLoop(Spline::LOOP_REPEAT);
    if (flags & 2)
        keyframer.spline().setLoop(Spline::LOOP_CONTINUOUS);
    if (keys == 1) {
        // The value has to reach the node before the keyframer is removed, so evaluate comes
        // first. The caller's RefPtr keeps the keyframer alive past the removal.
        keyframer.evaluate(0.0, 0.0);
        node.removeController(&keyframer);
    }
}

// values must point to as many floats as the keyframer's property has components: three for
// translation and scale, one for the field of view.
void addKey(Keyframer& keyframer, const float* values, const Lib3dsTcb& tcb)
{
    keyframer.addKeyframe(values, float(tcb.frame), tcb.tens, tcb.cont, tcb.bias, tcb.ease_from, tcb.ease_to);
}

// mapping(v, i) returns component i of the converted value, so it is called three times per key
// with the untouched file vector.
template <class Mapping>
void attachVectors(quarn::objects::Node& node, Keyframer* made, const Lib3dsLin3Track& track, Mapping mapping)
{
    quarn::core::RefPtr<Keyframer> keyframer = made;
    attach(node, keyframer.get());
    for (const Lib3dsLin3Key* key = track.keyL; key; key = key->next) {
        const float values[3] = {mapping(key->value, 0), mapping(key->value, 1), mapping(key->value, 2)};
        addKey(*keyframer, values, key->tcb);
    }
    finish(node, *keyframer, track.flags, shim::keyCount(track.keyL));
}

} // namespace

void attachTranslation(quarn::objects::Node& node, const Lib3dsLin3Track& track)
{
    if (!track.keyL)
        return;
    attachVectors(node, new quarn::animate::NodeTranslationKeyframer, track, [](const float* v, int i) {
        // Position (1, 2, 3) becomes (1, 3, -2).
        return i == 0 ? v[0] : i == 1 ? v[2] : -v[1];
    });
}

void attachScale(quarn::objects::Node& node, const Lib3dsLin3Track& track)
{
    if (!track.keyL)
        return;
    attachVectors(node, new quarn::animate::NodeScaleKeyframer, track, [](const float* v, int i) {
        // Scale factors swap axes but carry no direction, so the sign stays: (1, 2, 3) becomes (1,
        // 3, 2). A minus here would mirror the node.
        return i == 0 ? v[0] : i == 1 ? v[2] : v[1];
    });
}

void attachFov(quarn::objects::Node& camera, const Lib3dsLin1Track& track)
{
    if (!track.keyL)
        return;
    quarn::core::RefPtr<Keyframer> keyframer = new quarn::animate::GenericKeyframer("fov");
    attach(camera, keyframer.get());
    for (const Lib3dsLin1Key* key = track.keyL; key; key = key->next)
        addKey(*keyframer, &key->value, key->tcb);
    finish(camera, *keyframer, track.flags, shim::keyCount(track.keyL));
}

void attachRotation(quarn::objects::Node& node, const Lib3dsQuatTrack& track)
{
    if (!track.keyL)
        return;
    quarn::core::RefPtr<Keyframer> keyframer = new quarn::animate::NodeRotationKeyframer;
    attach(node, keyframer.get());
    quarn::math::Quaternion r(0.0f, 0.0f, 0.0f, 1.0f);
    const Lib3dsQuatKey* previous = nullptr;
    for (const Lib3dsQuatKey* key = track.keyL; key; previous = key, key = key->next) {
        // The axis is converted like a position. That change of axes is a pure rotation, so the
        // angle keeps its sign.
        float axis[3] = {key->axis[0], key->axis[2], -key->axis[1]};
        float angle = key->angle;
        float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // A zero axis cannot be normalised. Its length stays 0, which selects the identity turn
        // further down, so such a key repeats the previous orientation.
        if (length == 0.0f) {
            angle = 0.0f;
        } else {
            for (float& a : axis)
                a /= length;
            length = 1.0f;
        }
        // Between neighbouring frames a turn of more than half a circle is
        // taken the short way round.
        if (std::fabs(angle) > PI && previous && previous->tcb.frame == key->tcb.frame - 1) {
            if (angle < 0.0f) {
                angle = -angle;
                for (float& a : axis)
                    a = -a;
            }
            // Whole turns dropped at once: subtracting them one by one never
            // ends for the huge angles a broken file may hold.
            if (angle > 2.0f * PI)
                angle = std::fmod(angle, 2.0f * PI);
            // A turn of 1.5 pi becomes -0.5 pi here, and the next step makes that 0.5 pi about the
            // reversed axis, leaving the angle non-negative.
            if (std::fabs(angle) > PI)
                angle -= 2.0f * PI;
            if (angle < 0.0f) {
                angle = -angle;
                for (float& a : axis)
                    a = -a;
            }
        }
        quarn::math::Quaternion k(0.0f, 0.0f, 0.0f, 1.0f);
        // length is 0 or 1 by now, so this only separates the zero axis from the usable ones. A
        // quarter turn gives sine and cosine of pi/4, about 0.707 each.
        if (length >= 1e-5f) {
            const float s = std::sin(angle / 2.0f) / length;
            k = quarn::math::Quaternion(axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2.0f));
        }
        // The product is r * k, with the new turn on the right. Quaternion products do not
        // commute, so swapping the operands would change every orientation that combines turns
        // about different axes.
        r = quarn::math::Quaternion(r.w * k.x + r.x * k.w + r.y * k.z - r.z * k.y,
                                    r.w * k.y - r.x * k.z + r.y * k.w + r.z * k.x,
                                    r.w * k.z + r.x * k.y - r.y * k.x + r.z * k.w,
                                    r.w * k.w - r.x * k.x - r.y * k.y - r.z * k.z);
        // A quaternion cannot hold whole turns, so those of this key's angle are counted apart: 5
        // pi gives trunc(2.5) = 2, which adds 4 pi to the total below.
        const float turns = std::trunc(angle / (2.0f * PI));
        const float norm = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        // Rounding can push w slightly past 1, where acos returns NaN; dividing by the norm and
        // clamping prevents that.
        const float w = norm > 0.0f ? std::clamp(r.w / norm, -1.0f, 1.0f) : 1.0f;
        const float total = 2.0f * std::acos(w) + turns * 2.0f * PI;
        keyframer->addRotationKeyframe(r, float(key->tcb.frame), total, key->tcb.tens, key->tcb.cont, key->tcb.bias,
                                       key->tcb.ease_from, key->tcb.ease_to);
    }
    finish(node, *keyframer, track.flags, shim::keyCount(track.keyL));
}

} // namespace quarn::lib3ds::keyframes
