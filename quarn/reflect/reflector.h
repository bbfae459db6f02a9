#pragma once

#include <initializer_list>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

#include "quarn/core/refcounted.h"
#include "quarn/reflect/dynamiccaster.h"
#include "quarn/reflect/functiontraits.h"
#include "quarn/reflect/generictypedestructor.h"
#include "quarn/reflect/genericvaluereader.h"
#include "quarn/reflect/genericvaluewriter.h"
#include "quarn/reflect/methodcallert.h"
#include "quarn/reflect/methodpropertyaccessors.h"
#include "quarn/reflect/partialordercomparator.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/publicmemberaccessor.h"
#include "quarn/reflect/reflectorbase.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/registervariants.h"
#include "quarn/reflect/staticcaster.h"
#include "quarn/reflect/totalordercomparator.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinstantiatort.h"

namespace quarn::reflect {

namespace detail {
template <class T>
concept StreamWritable = requires(std::ostream& out, const T& value) { out << value; };
template <class T>
concept StreamReadable = std::is_default_constructible_v<T> && std::is_copy_constructible_v<T> &&
                         std::is_move_assignable_v<T> && requires(std::istream& in, T& value) { in >> value; };
template <class T>
concept LessComparable = requires(const T& a, const T& b) {
    { a < b } -> std::convertible_to<bool>;
};
template <class T>
concept EqualityComparable = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};
} // namespace detail

// Registers the class T under its qualified name, as a short declaration:
//
//   Reflector<Door>("quarn::game::Door")
//       .base<Entity>()
//       .constructor<std::string>({"name"})
//       .property("open", &Door::isOpen, &Door::setOpen)
//       .method("toggle", &Door::toggle)
//       .enumeration<Door::State>("quarn::game::Door::State", {{"OPEN", Door::OPEN}, {"SHUT", Door::SHUT}})
//       .refPtr();
//
// Members registered twice under one name keep the first.
template <class T>
class Reflector : public ReflectorBase
{
public:
    explicit Reflector(const std::string& name)
        : ReflectorBase(registerVariants<T>(name), TypeRegistry::instance()), m_name(name)
    {
        type()->setDestructor(new GenericTypeDestructor<T>(name));
        if constexpr (!std::is_abstract_v<T>) {
            if constexpr (detail::StreamWritable<T>)
                type()->setWriter(new GenericValueWriter<T>);
            if constexpr (detail::StreamReadable<T>)
                type()->setReader(new GenericValueReader<T>);
            if constexpr (detail::LessComparable<T>)
                type()->setComparator(new TotalOrderComparator<T>);
            else if constexpr (detail::EqualityComparable<T>)
                type()->setComparator(new PartialOrderComparator<T>);
        }
    }

    // Adds the base B with up-casts, and checked down-casts where B is polymorphic.
    template <class B>
    Reflector& base()
    {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        type()->addBase(typeOf<B>());
        registerCaster<StaticCaster<T*, B*>>();
        registerCaster<StaticCaster<const T*, const B*>>();
        registerCaster<StaticCaster<T&, B&>>();
        registerCaster<StaticCaster<const T&, const B&>>();
        storeRefCountedCast<B>();
        if constexpr (std::is_polymorphic_v<B>) {
            registerCaster<DynamicCaster<B*, T*>>();
            registerCaster<DynamicCaster<const B*, const T*>>();
            registerCaster<DynamicCaster<B&, T&>>();
            registerCaster<DynamicCaster<const B&, const T&>>();
        }
        return *this;
    }

    // A constructor taking A...; the names name its parameters.
    template <class... A>
    Reflector& constructor(std::initializer_list<const char*> names = {})
    {
        addConstructor(new TypeInstantiatorT<T, A...>, names.begin(), static_cast<int>(names.size()));
        return *this;
    }

    // A member function, or a free or static function (registered static).
    template <class F>
    Reflector& method(const std::string& name, F function)
    {
        addMethod(makeMethodCaller(function), name, !detail::FunctionTraits<F>::isMember);
        return *this;
    }

    // Read through a getter function or a public data member (which is also
    // writable unless const); a pointer to a static constant reads it.
    template <class G>
    Reflector& property(const std::string& name, G getter)
    {
        if constexpr (std::is_member_object_pointer_v<G>) {
            using Member = std::remove_reference_t<decltype(std::declval<T&>().*getter)>;
            auto* accessor = new PublicMemberAccessor<T, Member>(getter);
            m_property = addProperty(name, accessor->getType());
            m_property->setGetter(accessor);
            m_property->setSetter(std::is_const_v<Member> ? nullptr : accessor);
        } else if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>) {
            auto* accessor = new StaticPublicMemberAccessor<std::remove_cv_t<std::remove_pointer_t<G>>>(getter);
            m_property = addProperty(name, accessor->getType());
            m_property->setGetter(accessor);
            m_property->setSetter(nullptr);
            m_property->setStatic(true);
        } else {
            PropertyGetter* accessor = makeMethodPropertyGetter(getter);
            m_property = addProperty(name, accessor->getType());
            m_property->setGetter(accessor);
            m_property->setSetter(nullptr);
        }
        return *this;
    }

    // Read through the getter, written through the setter (one argument).
    template <class G, class S>
    Reflector& property(const std::string& name, G getter, S setter)
    {
        PropertyGetter* accessor = makeMethodPropertyGetter(getter);
        m_property = addProperty(name, accessor->getType());
        m_property->setGetter(accessor);
        m_property->setSetter(new MethodPropertySetter(makeMethodCaller(setter)));
        return *this;
    }

    // A static, read-only property that always answers the value.
    template <class V>
    Reflector& constant(const std::string& name, const V& value)
    {
        auto* getter = new ConstantPropertyGetter(Value(value));
        m_property = addProperty(name, getter->getType());
        m_property->setGetter(getter);
        m_property->setSetter(nullptr);
        m_property->setStatic(true);
        return *this;
    }

    // Appends to the type's annotations (which own it).
    Reflector& annotate(Annotation* annotation)
    {
        type()->annotationSet().addAnnotation(annotation);
        return *this;
    }

    // Appends to the annotations of the property declared last.
    Reflector& annotateProperty(Annotation* annotation)
    {
        if (m_property)
            m_property->annotationSet().addAnnotation(annotation);
        else
            delete annotation;
        return *this;
    }

    // Orders implementations of a shared interface, highest first.
    Reflector& priority(float priority)
    {
        type()->setPriority(priority);
        return *this;
    }

    // An enumeration declared in T; its values become constants of T.
    template <class E>
    Reflector& enumeration(const std::string& name, EnumerationValues<E> values)
    {
        registerEnumeration<E>(name, values, this);
        return *this;
    }

    // The reference-counting pointer alias, named after T with "RefPtr".
    Reflector& refPtr()
    {
        registerRefPtr<T>(m_name + "RefPtr");
        return *this;
    }

    Property* lastProperty() const { return m_property; }

private:
    // Finding the counted base of a loaded object is frequent; once the base
    // B is known to be counted (it is the counted class, or its own counted
    // up-cast is registered), the type remembers its direct up-cast.
    template <class B>
    void storeRefCountedCast()
    {
        using quarn::core::RefCounted;
        if constexpr (std::is_base_of_v<RefCounted, B> && requires(T* object) { static_cast<RefCounted*>(object); }) {
            if (std::is_same_v<B, RefCounted> || typeOf<B>()->refCountedCast())
                type()->setRefCountedCast(
                    [](void* object) -> RefCounted* { return static_cast<RefCounted*>(static_cast<T*>(object)); });
        }
    }

    std::string m_name;
    Property* m_property = nullptr;
};

} // namespace quarn::reflect
