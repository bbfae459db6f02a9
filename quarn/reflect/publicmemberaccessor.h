/*
 * Boxes public data as property values, with one class for members of an object and one for a
 * constant at a fixed address. The member accessor is getter and setter in one; its setter base
 * makes it reference counted, which lets a Property hold it in both slots.
 */
#pragma once

#include <type_traits>

#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Reads (a copy) and writes a public data member of class C.
template <class C, class M>
class PublicMemberAccessor : public PropertyGetter, public PropertySetter
{
public:
    explicit PublicMemberAccessor(M C::*member) : m_member(member) {}

    Value& get(const Value& object, Value& result) const override
    {
        const C* target = object.getPointer<const C>();
        // Applying the member pointer to a null object would be undefined behaviour, so null ends
        // in an exception instead.
        if (!target)
            detail::throwTypedNullPointerException(object.type());
        result = Value(target->*m_member);
        return result;
    }
    Type* getType() const override { return typeOf<std::remove_cv_t<M>>(); }

    void set(const Value& object, const Value& value) const override
    {
        // Assigning to a const member would not compile, so for such members set() does nothing.
        if constexpr (std::is_const_v<M>) {
            (void)object;
            (void)value;
        } else {
            C* target = object.getPointer<C>();
            if (!target)
                detail::throwTypedNullPointerException(object.type());
            target->*m_member = value.getValue<M>();
        }
    }

private:
    M C::*m_member;
};

// Answers a static constant (a copy).
template <class M>
class StaticPublicMemberAccessor : public PropertyGetter
{
public:
    explicit StaticPublicMemberAccessor(const M* address) : m_address(address) {}

    Value& get(const Value&, Value& result) const override
    {
        result = Value(*m_address);
        return result;
    }
    Type* getType() const override { return typeOf<std::remove_cv_t<M>>(); }

private:
    // Not owned: the constant must outlive the accessor.
    const M* m_address;
};

} // namespace quarn::reflect
