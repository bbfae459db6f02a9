/*
 * Builds a spline of two keys once, in the constructor, and on each evaluate samples it at the
 * elapsed time and writes the result to the node.
 */
#include "apps/pebblewick/scenario/rotatecontroller.h"

#include "quarn/objects/node.h"

namespace quarn::pebblewick {

namespace {

using quarn::math::Quaternion;

void addRotationKey(quarn::math::Spline& spline, float time, const Quaternion& rotation)
{
    // The eight floats match the size m_spline is made with; evaluate reads back the first four.
    const quarn::math::Vector axis = rotation.axis();
    const float values[8] = {rotation.x, rotation.y, rotation.z, rotation.w, rotation.angle(), axis.x, axis.y, axis.z};
    spline.addControlPoint(time, values);
}

} // namespace

RotateController::RotateController(const Quaternion& start, const Quaternion& end, float duration,
                                   Scenario::Interpolation interpolation)
    : TimedController(duration), m_end(end), m_interpolation(interpolation)
{
    // The same rotation with every sign flipped lies on the short way.
    const Quaternion towards = start.dot(end) < 0.0f ? Quaternion(-end.x, -end.y, -end.z, -end.w) : end;
    addRotationKey(m_spline, 0.0f, start);
    addRotationKey(m_spline, duration, towards);
}

void RotateController::evaluate(double, double step)
{
    advance(step);
    // An instant or finished turn lands on the exact end instead of a spline sample.
    Quaternion rotation = m_end;
    if (!isInstant() && !isOver()) {
        // The keys lie at 0 and m_duration, so the smoothed share is scaled back: 0.5 of 2 gives
        // 1.
        const float t = m_interpolation == Scenario::SMOOTH ? m_duration * smooth(progress()) : m_elapsed;
        const float* q = m_spline.evaluate(t);
        rotation = Quaternion(q[0], q[1], q[2], q[3]);
    }
    if (quarn::objects::Node* node = getNode())
        node->setRotationXYZW(rotation.x, rotation.y, rotation.z, rotation.w);
    detachWhenOver();
}

} // namespace quarn::pebblewick
