#pragma once

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

// Marks a property whose setter or element adder keeps its own copy of the
// object it is given: a loader destroys the object it made once it is set.
class LinkAnnotation : public Annotation
{
public:
    explicit LinkAnnotation(bool destroyTarget = true) : m_destroyTarget(destroyTarget) {}
    bool destroysTarget() const { return m_destroyTarget; }

private:
    bool m_destroyTarget;
};

} // namespace quarn::reflect
