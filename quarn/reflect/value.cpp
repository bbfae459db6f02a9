/*
 * Carries out the operations of a boxed value that depend on its registered types: conversion,
 * text input and output, comparison and cloning. Conversions ask findCaster with both the static
 * and the dynamic type; convertNumber and convertPointer are shortcuts that avoid a box and return
 * false to send the caller on to conversion(). Readers, writers and most comparisons are looked up
 * under the effective type, so a pointer is served by the handlers of the class it points to,
 * while operator< stays with the static type. An empty value throws when converted or read into,
 * but prints as empty text.
 */
#include "quarn/reflect/value.h"

#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/refcounted.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/propertyvaluewriter.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/valuecaster.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

namespace detail {

void throwTypedNullPointerException(const Type* type)
{
    QUARN_THROW(quarn::core::Exception, "Null pointer of type " + type->toString());
}

void throwConversionFailure(const Value& value, const TypeInfoPtr& target)
{
    throw TypeConversionException(value, target);
}

// The comparator both types agree on; null when they cannot be compared.
ValueComparator* findComparator(const Type* a, const Type* b)
{
    if (!Type::isCompatible(a, b) || a->identity().isPointer() != b->identity().isPointer())
        return nullptr;
    // One registered comparator is enough and serves both sides. Two different ones, or none at
    // all, throw, so a null result means only that the types do not match.
    ValueComparator* first = a->getComparator();
    ValueComparator* second = b->getComparator();
    if (first && second && first != second)
        throw quarn::core::Exception("Ambiguous comparison between types '" + a->toString() + "' and '" +
                                     b->toString() + "'!");
    if (!first && !second)
        throw quarn::core::Exception("Cannot compare values of type '" + a->toString() + "'!");
    return first ? first : second;
}

bool valuesEqual(const Value& a, const Value& b, const Type* typeA, const Type* typeB)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    // Tested before the comparator is looked up, so two values that refer to one object are equal
    // even if its type has no comparator, where findComparator would throw.
    if (Value::isSame(a, b))
        return true;
    ValueComparator* comparator = findComparator(typeA, typeB);
    return comparator && comparator->equal(a, b);
}

} // namespace detail

Value& Value::operator=(const Value& other)
{
    if (this == &other)
        return *this;
    // Other may live inside the old heap box, so that goes last; a room box
    // holds plain data only, so other cannot be inside it.
    BoxedValueStorage* old = heapStorage();
    m_storage = other.m_storage ? other.m_storage->cloneInto(m_room) : nullptr;
    delete old;
    m_staticType = other.m_staticType;
    m_dynamicType = other.m_dynamicType;
    return *this;
}

Type* Value::effectiveType() const
{
    Type* type = dynamicType();
    return type->referencedType() ? type->referencedType() : type;
}

Value Value::conversion(const TypeInfoPtr& target) const
{
    if (!m_storage)
        throw TypeConversionException(QUARN_SOURCE_POSITION);
    if (m_staticType->identity() == target)
        return *this;
    ValueCaster* caster = findCaster(target, m_staticType, dynamicType());
    // The caster was searched with the dynamic type as well, but the box presents its static type,
    // so that is the one the caster has to accept.
    if (!caster || !caster->canCast(m_staticType->identity(), target))
        throw TypeConversionException(*this, target);
    Value result;
    caster->cast(result, *this);
    return result;
}

bool Value::convertNumber(const TypeInfoPtr& target, void* out) const
{
    if (!m_storage || !target.isPlain())
        return false;
    const TypeInfoPtr& source = m_staticType->identity();
    if (!source.isPlain() || source == target)
        return false;
    ValueCaster* caster = findCaster(target, m_staticType, dynamicType());
    // castNumber receives a bare address with no type beside it, so the caster's source must be
    // exactly the boxed type. For an int asked for as double, only a caster that takes int itself
    // may read those bytes.
    if (!caster || !caster->canCast(source, target) || caster->getSourceType() != source)
        return false;
    const void* address = m_storage->getAddress();
    return address && caster->castNumber(address, out);
}

bool Value::convertPointer(const TypeInfoPtr& target, void*& out) const
{
    if (!m_storage || !target.isPointer() || m_staticType->identity() == target)
        return false;
    ValueCaster* caster = findCaster(target, m_staticType, dynamicType());
    // Only a caster whose result is exactly the requested pointer gives the
    // pointer that a box of its result would.
    if (!caster || !caster->canCast(m_staticType->identity(), target) || caster->getTargetType() != target)
        return false;
    return caster->castPointer(*this, out);
}

Value& Value::convert(const TypeInfoPtr& target)
{
    if (!m_storage)
        throw TypeConversionException(QUARN_SOURCE_POSITION);
    // The conversion is finished before the assignment starts, so if it throws, the value keeps
    // its old content. On success the old box is gone, and pointers into it with it.
    if (m_staticType->identity() != target)
        *this = conversion(target);
    return *this;
}

namespace {
// Depth first, the type itself before its bases: for D with bases A and B, where A derives from R,
// the order is D, A, R, B. The first hit wins, so a class overrides what it inherits.
template <class Accessor>
auto searchAccessor(const Type* type, Accessor accessor) -> decltype(accessor(type))
{
    if (auto found = accessor(type))
        return found;
    for (const Type* base : type->bases())
        if (auto found = searchAccessor(base, accessor))
            return found;
    return nullptr;
}
} // namespace

ValueReader* Value::getReader() const
{
    if (!m_storage)
        QUARN_THROW(quarn::core::Exception,
                    "Cannot read into an empty Value! Create a Value of the type you want to read!");
    return searchAccessor(effectiveType(), [](const Type* type) { return type->getReader(); });
}

// Unlike getReader, which may return null, this falls back to the property writer, so toString can
// use the result unchecked.
ValueWriter* Value::getWriter() const
{
    ValueWriter* writer = searchAccessor(effectiveType(), [](const Type* type) { return type->getWriter(); });
    return writer ? writer : &PropertyValueWriter::instance();
}

std::string Value::toString() const
{
    if (!m_storage)
        return std::string();
    std::ostringstream out;
    getWriter()->write(out, *this);
    return out.str();
}

void Value::fromString(const std::string& text)
{
    ValueReader* reader = getReader();
    // With no reader on the type or its bases, the text is ignored and the value stays as it was.
    if (!reader)
        return;
    std::istringstream in(text);
    reader->read(in, *this);
}

bool Value::equals(const Value& other) const
{
    if (empty() || other.empty())
        return empty() && other.empty();
    return detail::valuesEqual(*this, other, effectiveType(), other.effectiveType());
}

bool Value::isSame(const Value& a, const Value& b)
{
    // An address alone does not identify an object, since a class object and its first member can
    // share one; hence the type test. Two null pointers of compatible types count as the same.
    if (!Type::isCompatible(a.type(), b.type()))
        return false;
    return a.getAddress() == b.getAddress();
}

namespace {
// The same test that makes findComparator return null, but here it throws: equality can answer
// false for unrelated types, an ordering has no such answer.
void requireComparable(const Type* a, const Type* b)
{
    if (!Type::isCompatible(a, b) || a->identity().isPointer() != b->identity().isPointer())
        throw quarn::core::Exception("Types cannot be compared: " + a->toString() + ", " + b->toString());
}
} // namespace

bool Value::operator<(const Value& other) const
{
    requireComparable(type(), other.type());
    ValueComparator* comparator = detail::findComparator(type(), other.type());
    return comparator && comparator->less(*this, other);
}

int Value::compare(const Value& other) const
{
    Type* a = effectiveType();
    Type* b = other.effectiveType();
    // The effective types lose the pointer flag; the static types keep it.
    requireComparable(a, b);
    if (type()->identity().isPointer() != other.type()->identity().isPointer())
        throw quarn::core::Exception("Types cannot be compared: " + a->toString() + ", " + b->toString());
    ValueComparator* comparator = detail::findComparator(a, b);
    if (!comparator)
        return 0;
    // Needs only less(), asked both ways round. For 5 and 3, less(5, 3) is false and less(3, 5) is
    // true, giving 1; for 3 and 3 both are false, giving 0.
    if (comparator->less(*this, other))
        return -1;
    return comparator->less(other, *this) ? 1 : 0;
}

Value Value::cloneValue() const
{
    Type* type = effectiveType();
    Value result;
    // A clone method takes precedence over construction. The constructor fallback gets this value
    // as its argument array of length one; if neither exists, the result is empty.
    if (Method* clone = type->getMethod(*this, "clone")) {
        clone->invoke(result, *this, nullptr, 0);
        return result;
    }
    if (Constructor* constructor = type->findConstructor(this, 1))
        constructor->invoke(result, this, 1);
    return result;
}

quarn::core::RefCounted* Value::getRefCounted() const
{
    if (!m_storage || isNullPointer())
        return nullptr;
    // Uses the static type, not the dynamic one, because the upcast must start from the class that
    // the stored address belongs to.
    const Type* plain = m_staticType->referencedType() ? m_staticType->referencedType() : m_staticType;
    // The address is that of the static type's object in every storage shape.
    if (Type::RefCountedCast upcast = plain->refCountedCast())
        return upcast(m_storage->getAddress());
    // Checked first because getPointer would throw for a class with no conversion to RefCounted,
    // whereas callers here get null.
    if (!plain->isDerivedFrom(TypeInfoPtr::of<quarn::core::RefCounted>()))
        return nullptr;
    return getPointer<quarn::core::RefCounted>();
}

} // namespace quarn::reflect
