/*
 * Declares the interface through which a property's value is read into the caller's result.
 */
#pragma once

namespace quarn::reflect {

class Type;
class Value;

class PropertyGetter
{
public:
    virtual ~PropertyGetter() = default;
    virtual Value& get(const Value& object, Value& result) const = 0;
    virtual Type* getType() const = 0;
};

} // namespace quarn::reflect
