#pragma once

namespace quarn::reflect {

// Base of everything that can be attached to a type or a property.
class Annotation
{
public:
    virtual ~Annotation() = default;
};

} // namespace quarn::reflect
