#pragma once

#include "quarn/reflect/value.h"

namespace quarn::reflect {

// How a container accessor reaches the container from the owner value.

// The owner value is the container itself.
template <class Container>
struct ContainerGetter
{
    using Type = Container;
    Container& operator()(const Value& owner) const { return owner.getReference<Container>(); }
};

// A member function of the owner answers the container.
template <class Owner, class Container>
struct MethodContainerGetter
{
    using Type = Container;
    Container& (Owner::*function)();
    Container& operator()(const Value& owner) const { return (owner.getReference<Owner>().*function)(); }
};

// A const member function of the owner answers the container, read-only.
template <class Owner, class Container>
struct ConstMethodContainerGetter
{
    using Type = const Container;
    const Container& (Owner::*function)() const;
    const Container& operator()(const Value& owner) const
    {
        return (owner.getReference<const Owner>().*function)();
    }
};

// A public data member of the owner is the container.
template <class Owner, class Container>
struct MemberContainerGetter
{
    using Type = Container;
    Container Owner::*member;
    Container& operator()(const Value& owner) const { return owner.getReference<Owner>().*member; }
};

} // namespace quarn::reflect
