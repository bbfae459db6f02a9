#pragma once

namespace quarn::reflect {

class Value;

class TypeDestructor
{
public:
    virtual ~TypeDestructor() = default;
    // The value holds a pointer to the object to delete.
    virtual void destroy(const Value& object) const = 0;
};

} // namespace quarn::reflect
