/*
 * Turns splines of timed keys into values written to a controlled object. Keys enter through
 * addKeyframe or addRotationKeyframe, which insert into the spline and then find the new key again
 * to fill in what the insertion does not take. On evaluation the node keyframers write
 * translation, rotation or scale straight to a node, while the generic one writes through a
 * reflected property bound on attachment. Without keys or a suitable target, evaluation writes
 * nothing. The spline's dimension must match the target's value, and changing it discards the
 * keys.
 */
#include "quarn/animate/keyframer.h"

#include <algorithm>

#include "quarn/core/logger.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::animate {

namespace {

// Null when nothing is attached or the attached object is not a node; the evaluate methods then do
// nothing.
quarn::objects::Node* nodeOf(const quarn::core::Controller& controller)
{
    return dynamic_cast<quarn::objects::Node*>(controller.getControllable());
}

// The object as its most derived reflected type sees it.
quarn::reflect::Value objectOf(quarn::core::Controllable* controllable)
{
    // A cast across to the reference-counted base, from which the value is built; null, or an
    // object without that base, gives an empty value.
    auto* counted = dynamic_cast<quarn::core::RefCounted*>(controllable);
    return counted ? quarn::reflect::Value(counted) : quarn::reflect::Value();
}

// Compares reflected types by name. A null type, or a T the registry does not find, counts as no
// match.
template <class T>
bool isType(const quarn::reflect::Type* type)
{
    const quarn::reflect::Type* wanted =
        quarn::reflect::TypeRegistry::instance().findType(quarn::reflect::TypeInfoPtr::of<T>());
    return wanted && type && type->name() == wanted->name();
}

// Strips one level of reference, so that a property declared by reference is matched like one
// declared by value. A null type stays null.
const quarn::reflect::Type* plainType(const quarn::reflect::Property& property)
{
    const quarn::reflect::Type* type = property.type();
    return type && type->referencedType() ? type->referencedType() : type;
}

} // namespace

void Keyframer::setDimension(int dimension)
{
    // An equal dimension must leave the spline alone, because binding a property calls this again
    // on splines that already hold keys.
    if (dimension != m_spline.getDimension())
        m_spline = quarn::math::Spline(dimension);
}

void Keyframer::addKeyframe(const float* values, float time, float tension, float continuity, float bias,
                            float easeFrom, float easeTo)
{
    m_spline.addControlPoint(time, values);
    // Inserting passes only time and values, so the shape parameters are set on the stored key
    // afterwards.
    quarn::math::ControlPoint& point = addedKey(time);
    point.tension = tension;
    point.continuity = continuity;
    point.bias = bias;
    point.easeFrom = easeFrom;
    point.easeTo = easeTo;
}

void Keyframer::addRotationKeyframe(const quarn::math::Quaternion& rotation, float time, float angle, float tension,
                                    float continuity, float bias, float easeFrom, float easeTo)
{
    const quarn::math::Vector axis = rotation.axis();
    // The angle is passed separately because a quaternion repeats after two full turns: 30 and 750
    // degrees about one axis give the same four components.
    const float values[8] = {rotation.x, rotation.y, rotation.z, rotation.w, angle, axis.x, axis.y, axis.z};
    addKeyframe(values, time, tension, continuity, bias, easeFrom, easeTo);
    // The spline copies only its four quaternion components; the angle and
    // the axis ride on the key, where the evaluation counts whole turns
    // between keys from the angles.
    quarn::math::ControlPoint& point = addedKey(time);
    std::copy(values, values + 8, point.values);
    // Marks the key as carrying all eight values although the spline itself stays at four.
    point.dimension = 8;
}

quarn::math::ControlPoint& Keyframer::addedKey(float time)
{
    // The new key was sorted behind the keys of its time, anywhere among
    // keys of other times.
    const auto& points = m_spline.getControlPoints();
    // Searches from the back, so among equal times the newest key is met first. With times 0, 1,
    // 1, 2 after adding a second 1, index 3 is passed over and index 2 is returned. The comparison
    // is exact, so the time must be the very float that was inserted.
    std::size_t index = points.size() - 1;
    while (index > 0 && points[index].time != time)
        --index;
    return m_spline.editControlPoint(index);
}

void NodeTranslationKeyframer::evaluate(double time, double)
{
    quarn::objects::Node* node = nodeOf(*this);
    if (!node || m_spline.getControlPoints().empty())
        return;
    const float* v = m_spline.interpolate(static_cast<float>(time), quarn::math::Spline::INTERPOLATION_CUBIC);
    node->setTranslationXYZ(v[0], v[1], v[2]);
}

void NodeRotationKeyframer::evaluate(double time, double)
{
    quarn::objects::Node* node = nodeOf(*this);
    if (!node || m_spline.getControlPoints().empty())
        return;
    // Rotations go through evaluate instead of the component-wise cubic call used for translation
    // and scale; the four results are in x, y, z, w order.
    const float* q = m_spline.evaluate(static_cast<float>(time));
    node->setRotationXYZW(q[0], q[1], q[2], q[3]);
}

void NodeScaleKeyframer::evaluate(double time, double)
{
    quarn::objects::Node* node = nodeOf(*this);
    if (!node || m_spline.getControlPoints().empty())
        return;
    const float* v = m_spline.interpolate(static_cast<float>(time), quarn::math::Spline::INTERPOLATION_CUBIC);
    node->setScaleXYZ(v[0], v[1], v[2]);
}

// Looks up the named property on the new object and fits the spline to its type. A spline starts
// with dimension 1, so keys for a Vector or Quaternion property must be added after binding or
// after a matching setDimension; otherwise the change of dimension here empties the spline.
void GenericKeyframer::controllableChanged(quarn::core::Controllable* controllable)
{
    // Cleared first, so that each early return leaves the keyframer unbound and evaluate idle
    // instead of writing through the previous object's property.
    m_property = nullptr;
    const quarn::reflect::Value object = objectOf(controllable);
    if (object.empty() || m_propertyName.empty())
        return;
    quarn::reflect::Type* type = object.effectiveType();
    quarn::reflect::Property* property = type ? type->getProperty(object, m_propertyName) : nullptr;
    if (!property) {
        QUARN_LOG(LOG_WARNING) << "Property '" << m_propertyName << "' not found in type '"
                               << (type ? type->name() : std::string()) << "'!" << std::endl;
        return;
    }
    const quarn::reflect::Type* valueType = plainType(*property);
    if (isType<float>(valueType)) {
        setDimension(1);
    } else if (isType<quarn::math::Vector>(valueType)) {
        setDimension(3);
    } else if (isType<quarn::math::Quaternion>(valueType)) {
        setDimension(4);
    } else {
        // Left bound, each evaluation would hand the setter a value of
        // another type; unbound, the keyframer writes nothing.
        QUARN_LOG(LOG_WARNING) << "Unsupported property type: " << (valueType ? valueType->name() : std::string())
                               << std::endl;
        return;
    }
    m_property = property;
}

void GenericKeyframer::setPropertyName(const std::string& propertyName)
{
    m_propertyName = propertyName;
    // While detached only the name is stored; the lookup then happens on attachment.
    if (getControllable())
        controllableChanged(getControllable());
}

void GenericKeyframer::evaluate(double time, double)
{
    if (!m_property || m_spline.getControlPoints().empty())
        return;
    const quarn::reflect::Value object = objectOf(getControllable());
    if (object.empty())
        return;
    const float t = static_cast<float>(time);
    // The dimension stands for the property type chosen at binding: 1 is float, 3 is Vector, 4 is
    // Quaternion.
    switch (m_spline.getDimension()) {
    case 1:
        m_property->setValue(object, quarn::reflect::Value(
                                         m_spline.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC)[0]));
        break;
    case 3: {
        const float* v = m_spline.interpolate(t, quarn::math::Spline::INTERPOLATION_CUBIC);
        // The spline supplies three components; the fourth is fixed at 1.
        m_property->setValue(object, quarn::reflect::Value(quarn::math::Vector(v[0], v[1], v[2], 1.0f)));
        break;
    }
    case 4: {
        const float* q = m_spline.evaluate(t);
        m_property->setValue(object, quarn::reflect::Value(quarn::math::Quaternion(q[0], q[1], q[2], q[3])));
        break;
    }
    default:
        break;
    }
}

} // namespace quarn::animate
