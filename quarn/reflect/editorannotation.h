#pragma once

#include <string>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {

// The group an editor shows a property in, such as "Transform".
class EditorAnnotation : public Annotation
{
public:
    explicit EditorAnnotation(std::string group) : m_group(std::move(group)) {}
    const std::string& group() const { return m_group; }

private:
    std::string m_group;
};

} // namespace quarn::reflect
