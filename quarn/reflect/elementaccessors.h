#pragma once

namespace quarn::reflect {

class Type;
class Value;

// The element accessors of a container property. Each takes the owner: the
// value of the object that has the property, not the container itself.

class ElementAdder
{
public:
    virtual ~ElementAdder() = default;
    virtual void add(const Value& owner, const Value& element) const = 0;
};

class ElementCounter
{
public:
    virtual ~ElementCounter() = default;
    virtual unsigned count(const Value& owner) const = 0;
    virtual bool empty(const Value& owner) const = 0;
};

class ElementGetter
{
public:
    virtual ~ElementGetter() = default;
    virtual Value& get(const Value& owner, const Value& positionOrKey, Value& result) const = 0;
    virtual bool contains(const Value& owner, const Value& elementOrKey) const = 0;
};

// Stateful: starts on the first hasNext and walks one container; users
// clone the annotation's iterator for each walk.
class ElementIterator
{
public:
    virtual ~ElementIterator() = default;
    virtual Value next(const Value& owner) = 0;
    virtual bool hasNext(const Value& owner) = 0;
    virtual Type* type() const = 0;
    virtual ElementIterator* clone() const = 0;
};

class MapElementIterator : public ElementIterator
{
public:
    virtual Value key() const = 0;
    virtual Value mappedValue() const = 0;
};

class ElementRemover
{
public:
    virtual ~ElementRemover() = default;
    virtual void remove(const Value& owner, const Value& element) const = 0;
    virtual void clear(const Value& owner) const = 0;
};

class ElementSetter
{
public:
    virtual ~ElementSetter() = default;
    virtual void set(const Value& owner, const Value& positionOrKey, const Value& value) const = 0;
};

} // namespace quarn::reflect
