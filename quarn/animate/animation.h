#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::animate {

// A named, weighted clip that a controller plays on one object; subclasses
// hold the data. A weight of 0 means not playing.
class Animation : public quarn::core::RefCounted
{
public:
    explicit Animation(const std::string& name = std::string()) : m_name(name) {}

    virtual void setWeight(float weight) { m_weight = weight; }
    virtual float getWeight() const { return m_weight; }
    // In seconds.
    virtual float getDuration() const = 0;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

private:
    std::string m_name;
    float m_weight = 1.0f;
};

using AnimationRefPtr = quarn::core::RefPtr<Animation>;

} // namespace quarn::animate
