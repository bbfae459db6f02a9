#pragma once

#include <string>

#include "quarn/core/controller.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/spline.h"

namespace quarn::reflect {
class Property;
}

namespace quarn::animate {

// Animates one value of the controlled object over time from a spline of
// keys; evaluation uses the absolute time.
class Keyframer : public quarn::core::Controller
{
public:
    Keyframer() : m_spline(1) {}
    Keyframer(const Keyframer& other) = default;

    // Another dimension replaces the spline by an empty one of it.
    void setDimension(int dimension);
    // The spline's dimension of values, the time and five shape parameters
    // (tension, continuity, bias, ease from, ease to).
    void addKeyframe(const float* values, float time, float tension = 0, float continuity = 0, float bias = 0,
                     float easeFrom = 0, float easeTo = 0);
    // Eight values: the quaternion, its angle and its axis.
    void addRotationKeyframe(const quarn::math::Quaternion& rotation, float time, float angle, float tension = 0,
                             float continuity = 0, float bias = 0, float easeFrom = 0, float easeTo = 0);

    const quarn::math::Spline& getSpline() const { return m_spline; }
    quarn::math::Spline& spline() { return m_spline; }
    void setSpline(const quarn::math::Spline& spline) { m_spline = spline; }

protected:
    // The last key of the time, which was just added.
    quarn::math::ControlPoint& addedKey(float time);

    quarn::math::Spline m_spline;
};

using KeyframerRefPtr = quarn::core::RefPtr<Keyframer>;

// Base of the keyframers that drive a scene node.
class NodeKeyframer : public Keyframer
{
protected:
    NodeKeyframer() = default;
    NodeKeyframer(const NodeKeyframer& other) = default;
};

class NodeTranslationKeyframer : public NodeKeyframer
{
public:
    NodeTranslationKeyframer() { setDimension(3); }
    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new NodeTranslationKeyframer(*this); }
};

class NodeRotationKeyframer : public NodeKeyframer
{
public:
    NodeRotationKeyframer() { setDimension(4); }
    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new NodeRotationKeyframer(*this); }
};

class NodeScaleKeyframer : public NodeKeyframer
{
public:
    NodeScaleKeyframer() { setDimension(3); }
    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new NodeScaleKeyframer(*this); }
};

// Drives a reflected float, Vector or Quaternion property of any object by
// name; the property is looked up whenever the keyframer is attached.
class GenericKeyframer : public Keyframer
{
public:
    GenericKeyframer() = default;
    explicit GenericKeyframer(const std::string& propertyName) : m_propertyName(propertyName) {}
    GenericKeyframer(const GenericKeyframer& other) = default;

    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new GenericKeyframer(*this); }

    const std::string& getPropertyName() const { return m_propertyName; }
    // Binds the new name at once when the keyframer is attached already.
    void setPropertyName(const std::string& propertyName);
    quarn::reflect::Property* getProperty() const { return m_property; }

protected:
    void controllableChanged(quarn::core::Controllable* controllable) override;

private:
    quarn::reflect::Property* m_property = nullptr;
    std::string m_propertyName;
};

} // namespace quarn::animate
