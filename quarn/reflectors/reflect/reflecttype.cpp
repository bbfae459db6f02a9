/*
 * Registers Type, TypeInfoPtr and TypeRegistry, the classes through which reflection describes
 * itself. Small free functions adapt calls such as getProperty, and accessor classes reach a
 * type's lists by position and its members by name. reflectType() first registers a property and
 * then fits its accessors or setter through lastProperty(), so each such pair of steps has to stay
 * together. The comparator at the end of reflectType() makes type values compare by identity.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/smartpointercaster.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/reflect/objectfunctioncaller.h"
#include "quarn/reflectors/reflect/reflectreflectors.h"

namespace quarn::reflectreflectors {

using namespace quarn::reflect;

namespace {

// A type renamed by a script counts as registered from then on.
class TypeNameSetter : public PropertySetter
{
public:
    void set(const Value& object, const Value& value) const override
    {
        Type* type = object.getPointer<Type>();
        // The check comes before any use of the pointer, so a null type ends in an exception that
        // names the value's type and nothing is changed.
        if (!type)
            detail::throwTypedNullPointerException(object.type());
        // The name is read and set before the type is marked, so if the value cannot be read as a
        // string and throws, the type is not marked as registered.
        type->setName(value.getValue<std::string>());
        type->setRegistered();
    }
};

// The type comes first as a reference, so that objectFunction() in reflectType() can turn the
// function into a method of Type. getProperty and getMethod below have the same form.
bool isDerivedFrom(Type& type, Type* base)
{
    return type.isDerivedFrom(base);
}

Property* getProperty(Type& type, const Value& object, const std::string& name)
{
    return type.getProperty(object, name);
}

Method* getMethod(Type& type, const Value& object, const std::string& name)
{
    return type.getMethod(object, name);
}

Type* getTypeByName(TypeRegistry& registry, const std::string& name)
{
    return registry.getTypeByName(name);
}

// The effective type: a pointer to a derived object answers the derived class.
Type* getType(const Value& value)
{
    return value.effectiveType();
}

// Reaches a list of the type through one of its const members.
template <class List> using TypeList = ConstMethodContainerGetter<Type, List>;

// Types are unique objects: two type values are equal when they are the
// same type, and order by address, which is stable for the registry's life.
class TypeIdentityComparator : public ValueComparator
{
public:
    bool equal(const Value& a, const Value& b) const override { return address(a) == address(b); }
    bool less(const Value& a, const Value& b) const override
    {
        // The language leaves the built-in < unspecified for pointers to unrelated objects, while
        // std::less guarantees a total order. Two values that hold the same type are equal, and
        // neither is less than the other.
        return std::less<const Type*>()(address(a), address(b));
    }

private:
    // Goes through a reference, so the address is that of the type itself and not of the value
    // that holds it. Two separate values for one type therefore give the same address.
    static const Type* address(const Value& value) { return &value.getReference<const Type>(); }
};

// Makes a list property readable by position. Both accessors get the same reach, so the count and
// the valid positions come from one list.
template <class Reach> void addPositionAccess(Property* property, Reach reach)
{
    // Creates the annotation if the property has none yet and otherwise extends the existing one.
    ContainerAnnotation* container = property->annotationSet().getOrAddContainerAnnotation();
    container->setElementGetter(new IndexedElementGetter<Reach>(reach));
    container->setElementCounter(new STLContainerElementCounter<Reach>(reach));
}

// Answers the member of that name; the type owns it.
template <class Reach> class NamedMemberGetter : public ElementGetter
{
public:
    explicit NamedMemberGetter(Reach reach) : m_reach(reach) {}

    Value& get(const Value& owner, const Value& name, Value& result) const override
    {
        // Binds to the type's own map instead of a copy, so the iterator from find() and the end()
        // it is compared with belong to the same container.
        auto& members = m_reach(owner);
        auto found = members.find(name.getValue<std::string>());
        // An unknown name throws instead of answering an empty value, so a caller unsure of a name
        // asks contains() first.
        if (found == members.end())
            throw std::runtime_error("Key not found: " + name.toString() + "!");
        // The map holds owning pointers, and get() hands out the plain pointer without giving up
        // ownership. The result must not be used after the type has dropped the member.
        result = Value(found->second.get());
        return result;
    }
    bool contains(const Value& owner, const Value& name) const override
    {
        // Uses count() and not an index lookup, so asking for a missing name neither throws nor
        // adds an entry.
        return m_reach(owner).count(name.getValue<std::string>()) > 0;
    }

private:
    Reach m_reach;
};

// The counterpart of addPositionAccess() for maps: it asks for a map annotation, and its getter
// takes a name where the other takes a position.
template <class Reach> void addNameAccess(Property* property, Reach reach)
{
    ContainerAnnotation* map = property->annotationSet().getOrAddMapAnnotation();
    map->setElementGetter(new NamedMemberGetter<Reach>(reach));
    map->setElementCounter(new STLContainerElementCounter<Reach>(reach));
}

TypeRegistry& registryInstance()
{
    return TypeRegistry::instance();
}

} // namespace

Type* reflectType()
{
    using AnnotationsOf = const AnnotationSet& (Type::*)() const;
    // Kept as a named reflector because the steps below need lastProperty(), addMethod() and
    // type(), which a single chain could not interleave.
    Reflector<Type> reflector("quarn::reflect::Type");
    reflector.base<Symbol>()
        .method("instantiate", &Type::instantiate)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"instantiate"}))
        .method("isAtomic", &Type::isAtomic)
        .method("isAbstract", &Type::isAbstract)
        .method("isConst", &Type::isConst)
        .method("toString", &Type::toString)
        .method("getAllProperties", &Type::getAllProperties)
        .method("getAllMethods", &Type::getAllMethods)
        .method("getEnumerationAnnotation", &Type::getEnumerationAnnotation)
        .property("annotationSet", static_cast<AnnotationsOf>(&Type::annotationSet))
        .method("getNamespace", &Type::getNamespace)
        .method("getUndecoratedName", &Type::getUndecoratedName);
    // These three go through objectFunction() because they are free functions, whose first
    // parameter stands for the type the method is called on.
    reflector.addMethod(objectFunction(&isDerivedFrom), "isDerivedFrom", false);
    reflector.addMethod(objectFunction(&getProperty), "getProperty", false);
    reflector.addMethod(objectFunction(&getMethod), "getMethod", false);
    reflector.property("name", &Symbol::name);
    // Must directly follow the registration of name: lastProperty() would otherwise hand the
    // renaming setter to another property.
    reflector.lastProperty()->setSetter(new TypeNameSetter);
    reflector.property("priority", &Type::priority, &Type::setPriority)
        .property("typeInfo", &Type::identity)
        .property("pointerType", &Type::pointerType)
        .property("constPointerType", &Type::constPointerType)
        .property("referencedType", &Type::referencedType);
    // Files and the engine find types by name and pick implementations by
    // priority: a script changing either would leave what is written
    // unreadable, or swap what the engine makes.
    reflector.annotate(quarn::reflect::ScriptAccessAnnotation::readOnly({"name", "priority"}));
    reflector.property("baseTypes", &Type::bases);
    // The same member function is named twice, once as the property's getter for the whole list
    // and once as the reach for single elements. The two must agree, or the elements would not
    // match the list.
    addPositionAccess(reflector.lastProperty(), TypeList<std::vector<Type*>>{&Type::bases});
    reflector.property("constructors", &Type::constructors);
    addPositionAccess(reflector.lastProperty(), TypeList<std::vector<Constructor*>>{&Type::constructors});
    reflector.property("methods", &Type::methods);
    // Methods and properties are kept in maps keyed by name, hence access by name here where the
    // base types and constructors use positions.
    addNameAccess(reflector.lastProperty(), TypeList<Type::MethodMap>{&Type::methods});
    reflector.property("properties", &Type::properties);
    addNameAccess(reflector.lastProperty(), TypeList<Type::PropertyMap>{&Type::properties});
    reflector.type()->setComparator(new TypeIdentityComparator);
    return reflector.type();
}

Type* reflectTypeInfoPtr()
{
    // Registered only so that TypeInfoPtr below can name it as its base, which is why the
    // statement stands first and its result is not kept.
    Reflector<quarn::core::Pointer<const std::type_info>>("quarn::core::Pointer<const std::type_info>");
    // Lets a TypeInfoPtr be handed over where a plain std::type_info pointer is wanted.
    registerCaster<SmartPointerCaster<TypeInfoPtr, const std::type_info*>>();
    return Reflector<TypeInfoPtr>("quarn::reflect::TypeInfoPtr")
        .base<quarn::core::Pointer<const std::type_info>>()
        .method("get", &TypeInfoPtr::get)
        .property("isReference", &TypeInfoPtr::isReference)
        .property("isPointer", &TypeInfoPtr::isPointer)
        .property("size", &TypeInfoPtr::size)
        .type();
}

Type* reflectTypeRegistry()
{
    Reflector<TypeRegistry> reflector("quarn::reflect::TypeRegistry");
    // Here instance and getType are free functions that take no registry, unlike getTypeByName
    // below, which needs one and therefore goes through objectFunction().
    reflector.method("instance", &registryInstance)
        .method("getType", &getType)
        .method("voidType", &TypeRegistry::voidType)
        .method("getNamespaceTypes", &TypeRegistry::getNamespaceTypes)
        .method("checkConsistency", &TypeRegistry::checkConsistency)
        .method("containsNamespace", &TypeRegistry::containsNamespace);
    reflector.addMethod(objectFunction(&getTypeByName), "getTypeByName", false);
    return reflector.type();
}

} // namespace quarn::reflectreflectors
