#pragma once

#include <string>

#include "quarn/math/vector.h"
#include "quarn/reflect/annotation.h"

namespace quarn::toolbase {

// A hint for the developer GUI's property panel: the group it shows the
// property in (such as "Transform"), a flag and two four-float values for
// the panel's own use.
class EditorAnnotation : public quarn::reflect::Annotation
{
public:
    explicit EditorAnnotation(std::string group);
    ~EditorAnnotation() override;

    const std::string& group() const { return m_group; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    const quarn::math::Vector& getFirstValue() const { return m_firstValue; }
    void setFirstValue(const quarn::math::Vector& value) { m_firstValue = value; }
    const quarn::math::Vector& getSecondValue() const { return m_secondValue; }
    void setSecondValue(const quarn::math::Vector& value) { m_secondValue = value; }

private:
    std::string m_group;
    bool m_flag = false;
    quarn::math::Vector m_firstValue{0.0f, 0.0f, 0.0f, 1.0f};
    quarn::math::Vector m_secondValue{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace quarn::toolbase
