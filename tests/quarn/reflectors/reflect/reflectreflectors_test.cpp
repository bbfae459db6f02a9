/*
 * Turns the reflection system on itself: its own classes are looked up, called and read by name,
 * just like those of an application. A table fixes the names scripts rely on, and the tests after
 * it go through the registry, containers, constructors, enumerations and values. The recurring
 * pattern is that a Type or Value object serves as the instance whose reflected members are read,
 * so a Value may well hold another Value or a description of a class. Calls without an object pass
 * an empty Value in its place.
 */
#include "quarn/reflectors/reflect/reflectreflectors.h"

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

using namespace quarn::reflect;

namespace {

Type* named(const std::string& name)
{
    return quarn::test::namedType(name);
}

using Expected = quarn::test::ExpectedType;

// Scripts and tools use these names.
const std::vector<Expected> REFLECT_TYPES = {
    {"quarn::reflect::Annotation", {}, {}, {}, 0},
    {"quarn::reflect::AnnotationSet", {}, {"numberOfAnnotations", "annotationAt", "getAnnotation"}, {}, 0},
    {"quarn::reflect::Constructor", {"quarn::reflect::Symbol"}, {}, {}, 0},
    {"quarn::reflect::ContainerAnnotation",
     {"quarn::reflect::Annotation"},
     {},
     {"elementAdder", "elementCounter", "elementGetter", "elementIterator", "elementRemover",
      "elementSetter"},
     0},
    {"quarn::reflect::MapAnnotation", {"quarn::reflect::ContainerAnnotation"}, {}, {}, 0},
    {"quarn::reflect::ElementAdder", {}, {"add"}, {}, 0},
    {"quarn::reflect::ElementCounter", {}, {"count", "empty"}, {}, 0},
    {"quarn::reflect::ElementGetter", {}, {"get", "contains"}, {}, 0},
    {"quarn::reflect::ElementIterator", {}, {"hasNext", "next", "type", "clone"}, {}, 0},
    {"quarn::reflect::ElementRemover", {}, {"remove", "clear"}, {}, 0},
    {"quarn::reflect::ElementSetter", {}, {"set"}, {}, 0},
    {"quarn::reflect::MapElementIterator", {"quarn::reflect::ElementIterator"}, {}, {}, 0},
    {"quarn::reflect::EnumerationAnnotation", {"quarn::reflect::Annotation"}, {"getValueByName"}, {"values"}, 0},
    {"quarn::reflect::Method",
     {"quarn::reflect::Symbol"},
     {"toString"},
     {"returnType", "isStatic", "isConst"},
     0},
    {"quarn::reflect::MethodCaller", {}, {}, {"returnType"}, 0},
    {"quarn::reflect::Parameter", {"quarn::reflect::Symbol"}, {}, {"type"}, 1},
    {"quarn::reflect::Property",
     {"quarn::reflect::Symbol"},
     {"getValue", "setValue", "getContainerAnnotation"},
     {"annotationSet", "type", "isReadOnly", "isStatic", "getter", "setter", "hidden"},
     1},
    {"quarn::reflect::Symbol", {}, {}, {"name", "prettyName", "comment", "help"}, 1},
    {"quarn::reflect::Type",
     {"quarn::reflect::Symbol"},
     {"instantiate", "isDerivedFrom", "isAtomic", "isAbstract", "isConst", "toString", "getAllProperties",
      "getAllMethods", "getProperty", "getMethod", "getEnumerationAnnotation", "getNamespace",
      "getUndecoratedName"},
     {"annotationSet", "name", "priority", "typeInfo", "pointerType", "constPointerType", "referencedType",
      "baseTypes", "constructors", "methods", "properties"},
     0},
    {"quarn::reflect::TypeInfoPtr",
     {"quarn::core::Pointer<const std::type_info>"},
     {"get"},
     {"isReference", "isPointer", "size"},
     0},
    {"quarn::reflect::TypeRegistry",
     {},
     {"instance", "getType", "getTypeByName", "getNamespaceTypes", "voidType", "checkConsistency",
      "containsNamespace"},
     {},
     0},
    {"quarn::reflect::Value",
     {},
     {"empty", "toString", "fromString", "equals", "isSame", "getAddress", "cloneValue"},
     {"type", "dynamicType"},
     2},
};

TEST(ReflectReflectorsTest, EveryReflectionTypeIsFoundByNameWithItsBasesAndMembers)
{
    // Some totals in the table are met again further down: the four properties of Symbol, the
    // seven methods of Value and its closing 2, which equals the number of its constructors. A
    // member added to either class needs both places updated.
    for (const Expected& expected : REFLECT_TYPES) {
        quarn::test::expectRegistered(expected);
    }
}

TEST(ReflectReflectorsTest, StaticMembersAreCalledWithoutAnObject)
{
    // Being static decides how a script may call the method: instance() and getType() need no
    // object, while getTypeByName() has to be given the registry.
    Type* registry = named("quarn::reflect::TypeRegistry");
    EXPECT_TRUE(registry->findOwnMethod("instance")->isStatic());
    EXPECT_TRUE(registry->findOwnMethod("getType")->isStatic());
    EXPECT_TRUE(registry->findOwnMethod("getNamespaceTypes")->isStatic());
    EXPECT_FALSE(registry->findOwnMethod("getTypeByName")->isStatic());
    Type* value = named("quarn::reflect::Value");
    EXPECT_TRUE(value->findOwnMethod("isSame")->isStatic());
    EXPECT_TRUE(value->findOwnMethod("getAddress")->isStatic());
    EXPECT_FALSE(value->findOwnMethod("equals")->isStatic());
}

TEST(ReflectReflectorsTest, ScriptsFindATypeByNameThroughTheRegistry)
{
    Type* registryType = named("quarn::reflect::TypeRegistry");
    Value registry;
    Value none;
    // The call chain of a script: the static instance() is invoked on an empty Value, and its
    // result then serves as the object for getTypeByName().
    registryType->findOwnMethod("instance")->invoke(registry, none, nullptr, 0);
    Value name(std::string("quarn::reflect::Symbol"));
    Value found;
    registryType->findOwnMethod("getTypeByName")->invoke(found, registry, &name, 1);
    EXPECT_EQ(found.getPointer<Type>(), named("quarn::reflect::Symbol"));
}

struct Shape
{
    // The virtual destructor makes the class polymorphic. Without it, the runtime type of an
    // object behind a Shape pointer could not be determined.
    virtual ~Shape() = default;
};
struct Circle : Shape
{
};

TEST(ReflectReflectorsTest, GetTypeAnswersTheDerivedClassOfAPointedObject)
{
    Type* shape = TypeRegistry::instance().getType(TypeInfoPtr::of<Shape>(), "test::Shape");
    Type* circle = TypeRegistry::instance().getType(TypeInfoPtr::of<Circle>(), "test::Circle");
    // Tells the registry about the inheritance; C++ gives it no way to discover base classes by
    // itself.
    circle->addBase(shape);
    Circle object;
    // The pointer is declared as Shape but points at a Circle, so the expected answer, circle, can
    // only come from the object itself.
    Value pointer(static_cast<Shape*>(&object));
    Value result;
    Value none;
    named("quarn::reflect::TypeRegistry")->findOwnMethod("getType")->invoke(result, none, &pointer, 1);
    EXPECT_EQ(result.getPointer<Type>(), circle);
}

TEST(ReflectReflectorsTest, BaseTypesAreReadByPositionAndBadPositionsRefused)
{
    Type* property = named("quarn::reflect::Property");
    ContainerAnnotation* bases =
        named("quarn::reflect::Type")->findOwnProperty("baseTypes")->getContainerAnnotation();
    ASSERT_NE(bases, nullptr);
    // The description of Property is the object being read here, not a property of some object.
    // Its base list has one entry, Symbol.
    Value owner = Value::fromReference(*property);
    EXPECT_EQ(bases->elementCounter()->count(owner), 1u);
    Value result;
    bases->elementGetter()->get(owner, Value(0u), result);
    EXPECT_EQ(result.getPointer<Type>(), named("quarn::reflect::Symbol"));
    // With one base, position 0 is the last valid one. Position 1 must throw rather than read past
    // the end.
    EXPECT_ANY_THROW(bases->elementGetter()->get(owner, Value(1u), result));
}

TEST(ReflectReflectorsTest, MembersAreReadByNameAndCounted)
{
    Type* symbol = named("quarn::reflect::Symbol");
    Value owner = Value::fromReference(*symbol);
    ContainerAnnotation* properties =
        named("quarn::reflect::Type")->findOwnProperty("properties")->getContainerAnnotation();
    ASSERT_NE(properties, nullptr);
    // The map annotation marks the container as keyed, here by member name, where the base types
    // are read by position.
    EXPECT_NE(named("quarn::reflect::Type")->findOwnProperty("properties")->annotationSet().mapAnnotation(),
              nullptr);
    EXPECT_EQ(properties->elementCounter()->count(owner), 4u);
    Value result;
    properties->elementGetter()->get(owner, Value(std::string("help")), result);
    EXPECT_EQ(result.getPointer<Property>(), symbol->findOwnProperty("help"));
    // contains() answers false for an unknown name, while get() throws for it, so callers unsure
    // of a name should ask first.
    EXPECT_FALSE(properties->elementGetter()->contains(owner, Value(std::string("missing"))));
    EXPECT_ANY_THROW(properties->elementGetter()->get(owner, Value(std::string("missing")), result));
    ContainerAnnotation* methods =
        named("quarn::reflect::Type")->findOwnProperty("methods")->getContainerAnnotation();
    EXPECT_EQ(methods->elementCounter()->count(Value::fromReference(*named("quarn::reflect::Value"))), 7u);
}

TEST(ReflectReflectorsTest, AValueIsMadeEmptyOrAsACopyOfAnyValue)
{
    // Constructors are addressed by position below, so this test depends on their order: the one
    // without parameters first, the copying one second.
    const std::vector<Constructor*>& constructors = named("quarn::reflect::Value")->constructors();
    ASSERT_EQ(constructors.size(), 2u);
    Value made;
    constructors[0]->invoke(made, nullptr, 0);
    EXPECT_TRUE(made.getPointer<Value>()->empty());
    ASSERT_EQ(constructors[1]->parameters().size(), 1u);
    EXPECT_EQ(constructors[1]->parameters()[0].name(), "value");
    // The score is pinned along with the name, since it is part of how the parameter was
    // registered.
    EXPECT_EQ(constructors[1]->parameters()[0].fallbackScore(), 2);
    Value original(41);
    Value copy;
    constructors[1]->invoke(copy, &original, 1);
    // There are two layers: copy holds a pointer to a newly made Value, and that inner Value holds
    // 41.
    EXPECT_EQ(copy.getPointer<Value>()->getValue<int>(), 41);
    // The inner Values made by the constructors are released explicitly through the reflected
    // destructor, after their last use.
    named("quarn::reflect::Value")->destructor()->destroy(made);
    named("quarn::reflect::Value")->destructor()->destroy(copy);
}

TEST(ReflectReflectorsTest, WritingTheNameRenamesTheTypeAndKeepsAHandSetPrettyName)
{
    // A local struct has a type identity of its own, so renaming it cannot disturb the types other
    // tests look up.
    struct Renamed
    {
    };
    Type* type = TypeRegistry::instance().getType(TypeInfoPtr::of<Renamed>(), "test::Before");
    // The pretty name is set by hand before the rename, to show that the rename does not replace
    // it with one derived from the new name.
    type->setPrettyName("Hand set");
    Property* name = named("quarn::reflect::Type")->findOwnProperty("name");
    ASSERT_FALSE(name->isReadOnly());
    name->setValue(Value(type), Value(std::string("test::After")));
    EXPECT_EQ(type->name(), "test::After");
    EXPECT_EQ(type->prettyName(), "Hand set");
    // A rename must not drop the type from the registry.
    EXPECT_TRUE(type->isRegistered());
    EXPECT_EQ(name->getValue(Value(type)).getValue<std::string>(), "test::After");
}

TEST(ReflectReflectorsTest, ValueMembersTakeTheValuesAsArguments)
{
    Type* valueType = named("quarn::reflect::Value");
    int number = 7;
    // Both entries point at the same variable, so isSame() has to say true. getAddress() below
    // takes the same array with a count of one and so sees just the first entry.
    Value arguments[] = {Value(&number), Value(&number)};
    Value same;
    Value none;
    valueType->findOwnMethod("isSame")->invoke(same, none, arguments, 2);
    EXPECT_TRUE(same.getValue<bool>());
    Value address;
    valueType->findOwnMethod("getAddress")->invoke(address, none, arguments, 1);
    EXPECT_EQ(address.getAddress(), &number);
}

// The values are declared out of order and leave out 3, which lets the test check both sorting and
// a missing key.
enum Weather
{
    WEATHER_RAIN = 2,
    WEATHER_SUN = 1,
    WEATHER_FOG = 4
};

TEST(ReflectReflectorsTest, EnumerationValuesAreAMapFromNumberToSymbol)
{
    Type* weather = registerEnumeration<Weather>(
        "test::Weather", {{"WEATHER_RAIN", WEATHER_RAIN}, {"WEATHER_SUN", WEATHER_SUN}, {"WEATHER_FOG", WEATHER_FOG}});
    Value owner(weather->getEnumerationAnnotation());
    Property* values = named("quarn::reflect::EnumerationAnnotation")->findOwnProperty("values");
    ASSERT_NE(values, nullptr);
    ASSERT_NE(values->annotationSet().mapAnnotation(), nullptr);
    ContainerAnnotation* map = values->getContainerAnnotation();
    EXPECT_EQ(map->elementCounter()->count(owner), 3u);

    Value found;
    // The key is the enumerator's value, not its position: with three entries, 4 could not be a
    // valid position.
    map->elementGetter()->get(owner, Value(4), found);
    EXPECT_EQ(found.getReference<const Symbol>().name(), "WEATHER_FOG");
    EXPECT_ANY_THROW(map->elementGetter()->get(owner, Value(3), found)) << "no value 3";

    // A clone gives the test an iterator with its own position, leaving the one held by the
    // annotation untouched. The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<ElementIterator> iterator(map->elementIterator()->clone());
    std::string walked;
    while (iterator->hasNext(owner)) {
        Value symbol = iterator->next(owner);
        // key() is read after next() and belongs to the element just returned. The cast relies on
        // this container being a map, which was asserted above.
        walked += std::to_string(static_cast<MapElementIterator&>(*iterator).key().getValue<int>()) + "=" +
                  symbol.getReference<const Symbol>().name() + " ";
    }
    // The walk goes by value, 1, 2, 4, although both the enum and the registration list start with
    // WEATHER_RAIN.
    EXPECT_EQ(walked, "1=WEATHER_SUN 2=WEATHER_RAIN 4=WEATHER_FOG ") << "in value order";
}

TEST(ReflectReflectorsTest, AParameterStandsForItsSymbol)
{
    Value parameter(Parameter(typeOf<int>(), "count"));
    const Symbol* symbol = parameter.getPointer<const Symbol>();
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->name(), "count");
    // Equal addresses show that the symbol is the base part of the stored parameter, not a
    // converted copy.
    EXPECT_EQ(static_cast<const void*>(symbol), parameter.getAddress()) << "the parameter's own symbol";
}

TEST(ReflectReflectorsTest, ATypeIdentityWritesItsTextAndYieldsItsTypeInformation)
{
    TypeInfoPtr identity = TypeInfoPtr::of<const int&>();
    Value value(identity);
    // typeid ignores references and top-level const, so const int& yields the type information of
    // int. The identity itself keeps both apart, as the comparisons below show.
    EXPECT_EQ(value.getPointer<const std::type_info>(), &typeid(int));
    EXPECT_EQ(value.toString(), identity.toString());
    EXPECT_TRUE(value.equals(Value(TypeInfoPtr::of<const int&>())));
    EXPECT_FALSE(value.equals(Value(TypeInfoPtr::of<int&>()))) << "const is part of the identity";
}

TEST(ReflectReflectorsTest, TypesWriteTheirTextAndCompareByIdentity)
{
    Type* symbol = named("quarn::reflect::Symbol");
    Type* method = named("quarn::reflect::Method");
    Value first = Value::fromReference(*symbol);
    EXPECT_EQ(first.toString(), symbol->toString());
    EXPECT_TRUE(first.equals(Value::fromReference(*symbol)));
    EXPECT_FALSE(first.equals(Value::fromReference(*method)));
    Value second = Value::fromReference(*method);
    // Exactly one of the two comparisons may be true. Were both false, the types would count as
    // equivalent in a sorted container; were both true, the order would contradict itself.
    EXPECT_NE(first < second, second < first) << "distinct types are ordered one way";
}

TEST(ReflectReflectorsTest, AValueInsideAValueWritesAndComparesWhatItHolds)
{
    Value three(3);
    Value five(5);
    Value heldThree = Value::fromReference(three);
    Value heldFive = Value::fromReference(five);
    // The text is that of the inner 3, not a description of the Value wrapped around it.
    EXPECT_EQ(heldThree.toString(), "3");
    std::ostringstream binary;
    heldThree.getWriter()->writeBinary(binary, heldThree);
    // Four bytes with the lowest first. The length is given explicitly because the literal
    // contains zero bytes; without it the string would end after the first byte.
    EXPECT_EQ(binary.str(), std::string("\x03\0\0\0", 4));
    EXPECT_TRUE(heldThree < heldFive);
    EXPECT_FALSE(heldFive < heldThree);
    // Two wrappers around the same inner Value compare equal, and the ordering above likewise
    // follows the inner 3 and 5.
    EXPECT_TRUE(heldThree.equals(Value::fromReference(three)));
    EXPECT_FALSE(heldThree.equals(heldFive));
}

} // namespace
