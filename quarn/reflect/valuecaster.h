#pragma once

#include "quarn/reflect/typeinfoptr.h"

namespace quarn::reflect {

class Value;

// Converts a value of its source identity into a value of its target identity.
class ValueCaster
{
public:
    enum Kind
    {
        CAST_STATIC = 0,
        CAST_DYNAMIC = 1,
        CAST_IMPLICIT = 2
    };

    explicit ValueCaster(Kind kind) : m_kind(kind) {}
    virtual ~ValueCaster() = default;

    virtual Value& cast(Value& result, const Value& source) const = 0;
    virtual TypeInfoPtr getSourceType() const = 0;
    virtual TypeInfoPtr getTargetType() const = 0;
    // A caster that makes a plain value cannot serve a pointer or reference
    // request, and a plain source never becomes a pointer or reference.
    virtual bool canCast(const TypeInfoPtr& source, const TypeInfoPtr& requested) const;

    // Converts a raw number of the source type at `source` into one of the
    // target type at `target`, exactly as cast() would, without boxing
    // either. False when the caster does not work on plain numbers.
    virtual bool castNumber(const void* source, void* target) const
    {
        (void)source;
        (void)target;
        return false;
    }

    // The object pointer that cast() would give for `source` when both ends
    // are pointers, without boxing it. False when the caster only works on
    // boxes or the source is not stored as its source pointer.
    virtual bool castPointer(const Value& source, void*& target) const
    {
        (void)source;
        (void)target;
        return false;
    }
    // The same from the address of an object of the source's pointee, as
    // the later steps of a chain get it.
    virtual bool castAddress(void* source, void*& target) const
    {
        (void)source;
        (void)target;
        return false;
    }

    Kind kind() const { return m_kind; }
    virtual bool isComposite() const { return false; }

private:
    Kind m_kind;
};

} // namespace quarn::reflect
