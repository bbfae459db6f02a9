/*
 * Fills the type registry with the built-in types and the casters between them. Each value type
 * gets its variants, a reader, a writer and a comparator, while void is handled apart through its
 * pointer types. The types are registered first and the numeric casters follow, each with a step
 * recorded beside it.
 */
#include <string>

#include "quarn/reflect/genericvaluereader.h"
#include "quarn/reflect/genericvaluewriter.h"
#include "quarn/reflect/implicitconstructorcaster.h"
#include "quarn/reflect/numericstep.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/registervariants.h"
#include "quarn/reflect/staticcaster.h"
#include "quarn/reflect/totalordercomparator.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/untypedpointer.h"

namespace quarn::reflect {

namespace {

template <class T>
void registerBuiltin(const char* name)
{
    Type* type = registerVariants<T>(name);
    type->setReader(new GenericValueReader<T>);
    type->setWriter(new GenericValueWriter<T>);
    type->setComparator(new TotalOrderComparator<T>);
}

// There are no values of type void to read, write or compare, so only its two pointer types get a
// writer and a comparator.
void registerVoid(TypeRegistry& registry)
{
    Type* type = registry.getType(TypeInfoPtr::of<void>(), "void");
    type->setPointerType(registry.registerPointerType(TypeInfoPtr::of<void*>(), type));
    type->setConstPointerType(registry.registerPointerType(TypeInfoPtr::of<const void*>(), type));
    registerCaster<StaticCaster<void*, const void*>>();
    registerCaster<ImplicitConstructorCaster<void*, Value>>();
    registerCaster<ImplicitConstructorCaster<const void*, Value>>();
}

template <class From, class To>
void registerNumericCaster()
{
    registerCaster<StaticCaster<From, To>>();
    // The step is filed under the caster's own class, so the two directions between a pair of
    // types have separate entries.
    addNumericStep(typeid(StaticCaster<From, To>), numericStepOf<From, To>());
}

template <class From, class... To>
void registerNumericCasters()
{
    (registerNumericCaster<From, To>(), ...);
}

} // namespace

Type* TypeRegistry::registerPointerType(const TypeInfoPtr& pointerIdentity, Type* referenced)
{
    Type* type = getTypeByInfo(pointerIdentity);
    // The pointer type takes the bare name of what it points to, so void* and const void* are both
    // named "void".
    type->setName(referenced->name());
    type->setReferencedType(referenced);
    type->setRegistered();
    type->setWriter(new UntypedPointerWriter);
    type->setComparator(new UntypedPointerComparator);
    return type;
}

void TypeRegistry::registerBuiltinTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once. The flag is shared by the whole process, not kept per registry.
    registered = true;

    registerVoid(*this);
    registerBuiltin<char>("char");
    registerBuiltin<unsigned char>("unsigned char");
    registerBuiltin<int>("int");
    registerBuiltin<unsigned int>("unsigned int");
    registerBuiltin<long>("long int");
    registerBuiltin<long long>("long long int");
    registerBuiltin<unsigned long long>("unsigned long long int");
    registerBuiltin<short>("short int");
    registerBuiltin<unsigned short>("unsigned short int");
    registerBuiltin<bool>("bool");
    registerBuiltin<float>("float");
    registerBuiltin<double>("double");
    registerBuiltin<long double>("long double");
    registerBuiltin<std::string>("std::string");

    // The first type is the source and the others are targets, so this line makes six casters, all
    // from int. A direction that is not listed gets none: long is a target here but never a
    // source, and int reaches float but has no direct caster to double.
    registerNumericCasters<int, unsigned int, long, long long, unsigned long, unsigned long long, float>();
    registerNumericCasters<unsigned int, int, long, unsigned long, unsigned long long, long long, float>();
    registerNumericCasters<short, unsigned short, int, unsigned int, long, unsigned long>();
    registerNumericCasters<unsigned short, short, int, unsigned int, long, unsigned long>();
    registerNumericCasters<unsigned long long, long long>();
    registerNumericCasters<float, int, double>();
    registerNumericCasters<double, float>();
    registerCaster<ImplicitConstructorCaster<const char*, std::string>>();
}

} // namespace quarn::reflect
