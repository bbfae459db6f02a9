/*
 * Checks the type side of reflection: symbol names, how the registry tells types apart and finds
 * them, binding rules between types, and the choice of properties, constructors and annotations. A
 * type is identified by its TypeInfoPtr, and its name can change later, so several tests rename a
 * type and look it up again. Types and registrations stay in the shared registry from one test to
 * the next. For that reason tests use local structs where they need an identity nobody has asked
 * for, and static flags where a registration must happen once.
 */
#include "quarn/reflect/type.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/constructornotfoundexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectionextension.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

class TypeTest : public ::testing::Test
{
protected:
    void SetUp() override { reflectFixture(); }
};

TEST(SymbolTest, PrettyNames)
{
    // A qualified name keeps just the part after its last "::". In numberOfAnnotations the inner
    // capitals O and A each start a new word in lower case, and an empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"numberOfAnnotations", "Number of annotations"},
        {"quarn::reflect::Type", "Type"},
        {"getUndecoratedName", "Get undecorated name"},
        {"translation", "Translation"},
        {"getAABB", "GetAAB b"},
        {"", ""},
    };
    for (const auto& [name, pretty] : cases)
        EXPECT_EQ(Symbol::makePrettyName(name), pretty) << name;
}

TEST(SymbolTest, RenamingKeepsAPrettyNameSetByHand)
{
    Symbol symbol("firstName");
    // The pretty name follows the name until setPrettyName is called; from then on setName changes
    // the name alone.
    symbol.setName("secondName");
    EXPECT_EQ(symbol.prettyName(), "Second name");
    symbol.setPrettyName("Custom");
    symbol.setName("thirdName");
    EXPECT_EQ(symbol.prettyName(), "Custom");
    EXPECT_EQ(symbol.name(), "thirdName");
}

TEST_F(TypeTest, NamesAndNamespaces)
{
    struct Named
    {
    };
    // The name passed in need not match the C++ name, so a local struct can stand under a
    // qualified name. The last "::" divides it into "quarn::core" and "RefCounted".
    Type* type = TypeRegistry::instance().getType(TypeInfoPtr::of<Named>(), "quarn::core::RefCounted");
    EXPECT_EQ(type->getUndecoratedName(), "RefCounted");
    EXPECT_EQ(type->getNamespace(), "quarn::core");
    // The plain name "int" gives neither an undecorated name nor a namespace.
    EXPECT_EQ(typeOf<int>()->getUndecoratedName(), "");
    EXPECT_EQ(typeOf<int>()->getNamespace(), "");
    EXPECT_TRUE(TypeRegistry::instance().containsNamespace("quarn::core"));
    EXPECT_TRUE(TypeRegistry::instance().containsNamespace("quarn"));
}

TEST_F(TypeTest, IdentityDecidesTheType)
{
    TypeRegistry& registry = TypeRegistry::instance();
    struct Fresh
    {
    };
    // Asking by identity creates the type the first time and returns the same object afterwards.
    // The const and reference forms are identities of their own and get separate types.
    Type* plain = registry.getTypeByInfo(TypeInfoPtr::of<Fresh>());
    EXPECT_EQ(registry.getTypeByInfo(TypeInfoPtr::of<Fresh>()), plain);
    EXPECT_NE(registry.getTypeByInfo(TypeInfoPtr::of<const Fresh>()), plain);
    EXPECT_NE(registry.getTypeByInfo(TypeInfoPtr::of<Fresh&>()), plain);
    // Being asked for is not being registered: such a type merely carries the demangled C++ name,
    // by which it can already be found.
    EXPECT_FALSE(plain->isRegistered());
    EXPECT_EQ(plain->name(), demangle(typeid(Fresh)));
    EXPECT_EQ(plain->name().find("class "), std::string::npos);
    EXPECT_EQ(registry.getTypeByName(plain->name()), plain) << "found under its own readable name";

    EXPECT_TRUE(TypeInfoPtr::of<int&>().isAbstract());
    EXPECT_TRUE(TypeInfoPtr::of<const int*>().isConst());
    // void has no sizeof in standard C++, so its identity reports 0.
    EXPECT_EQ(TypeInfoPtr::of<void>().size(), 0u);
    // Comparing from "flags" onwards leaves the start of the text out of the test, and sizeof
    // keeps the expected size right on each platform.
    EXPECT_EQ(TypeInfoPtr::of<CircleRefPtr>().toString().substr(TypeInfoPtr::of<CircleRefPtr>().toString().find("flags")),
              "flags=S, size=" + std::to_string(sizeof(CircleRefPtr)));
}

TEST_F(TypeTest, LooksUpByNameAndNamespace)
{
    TypeRegistry& registry = TypeRegistry::instance();
    EXPECT_EQ(registry.getTypeByName("int"), typeOf<int>()) << "skips the int variants";
    // Look-up matches the full readable name, so "long int" is found while the shorter spelling
    // "long" is not.
    EXPECT_EQ(registry.getTypeByName("long int"), typeOf<long>());
    EXPECT_NE(registry.getTypeByName("long int"), typeOf<int>());
    EXPECT_EQ(registry.getTypeByName("long"), nullptr);
    EXPECT_EQ(registry.getTypeByName("no such type"), nullptr);

    std::vector<Type*> types = TypeRegistry::getNamespaceTypes("quarn");
    // Circle lives in quarn::reflecttest, so asking for "quarn" also reaches into nested
    // namespaces.
    EXPECT_NE(std::find(types.begin(), types.end(), typeOf<Circle>()), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), typeOf<Circle*>()), types.end()) << "variants included";
    EXPECT_TRUE(TypeRegistry::getNamespaceTypes("").empty());
}

TEST_F(TypeTest, NameLookupFollowsNamesGivenLater)
{
    TypeRegistry& registry = TypeRegistry::instance();
    struct Renamed
    {
    };
    // The type first gets a name made from its identity. Passing a name to getType later renames
    // this same object, so pointers to it stay good while the old name stops matching.
    Type* type = registry.getTypeByInfo(TypeInfoPtr::of<Renamed>());
    std::string made = type->name();
    ASSERT_EQ(registry.getTypeByName(made), type);

    registry.getType(TypeInfoPtr::of<Renamed>(), "quarn::reflecttest::Renamed");
    EXPECT_EQ(registry.getTypeByName("quarn::reflecttest::Renamed"), type);
    EXPECT_EQ(registry.getTypeByName(made), nullptr) << "the old name is gone";

    // Named on the type itself, without the registry hearing of it.
    type->setName("quarn::reflecttest::RenamedByHand");
    EXPECT_EQ(registry.getTypeByName("quarn::reflecttest::RenamedByHand"), type);
    EXPECT_EQ(registry.getTypeByName("quarn::reflecttest::Renamed"), nullptr);
    // The view covers 33 characters and ends just before the X, so its text is not followed by a
    // terminator. A look-up that read it as a C string would search for the wrong name.
    EXPECT_EQ(registry.getTypeByName(std::string_view("quarn::reflecttest::RenamedByHandX", 33)), type)
        << "a view that is no whole string";
}

TEST_F(TypeTest, ATypeRenamedToANameInUseIsFoundWhenItComesFirstInKeyOrder)
{
    TypeRegistry& registry = TypeRegistry::instance();
    struct First
    {
    };
    struct Second
    {
    };
    Type* first = registry.getTypeByInfo(TypeInfoPtr::of<First>());
    Type* second = registry.getTypeByInfo(TypeInfoPtr::of<Second>());
    // Which identity sorts first is not known beforehand, so the two are swapped if needed. The
    // rest of the test relies on first preceding second.
    if (second->identity() < first->identity())
        std::swap(first, second);
    second->setName("quarn::reflecttest::Shared");
    ASSERT_EQ(registry.getTypeByName("quarn::reflecttest::Shared"), second);

    // Two types now share one name. The look-up has to switch to the one earlier in key order
    // although the other was already being found under it.
    first->setName("quarn::reflecttest::Shared");
    EXPECT_EQ(registry.getTypeByName("quarn::reflecttest::Shared"), first) << "the first in key order";
    // Once first gives the name up, second must be found again, so a clash may hide a type but
    // must not lose it.
    first->setName("quarn::reflecttest::FirstAgain");
    EXPECT_EQ(registry.getTypeByName("quarn::reflecttest::Shared"), second);
}

TEST_F(TypeTest, ImplementationOfAnUnknownIdentityIsNull)
{
    // No other code may ask for this struct: a single getTypeByInfo would create its type and the
    // null results below would no longer hold.
    struct NeverAsked
    {
    };
    TypeRegistry& registry = TypeRegistry::instance();
    EXPECT_EQ(registry.getImplementation(TypeInfoPtr::of<NeverAsked>()), nullptr);
    EXPECT_EQ(registry.findType(TypeInfoPtr::of<NeverAsked>()), nullptr) << "nothing created";
}

TEST_F(TypeTest, BindingRules)
{
    // Constness has to match: const Circle& takes a const Circle* but refuses a Circle*. Pointer
    // and reference forms stand in for each other, while a smart pointer does not accept a raw
    // pointer.
    Type* constCircle = typeOf<const Circle&>();
    EXPECT_FALSE(constCircle->accepts(TypeInfoPtr::of<Circle*>()));
    EXPECT_TRUE(constCircle->accepts(TypeInfoPtr::of<const Circle*>()));
    EXPECT_TRUE(typeOf<Circle*>()->accepts(TypeInfoPtr::of<Circle&>()));
    EXPECT_TRUE(typeOf<Circle>()->accepts(TypeInfoPtr::of<Circle>()));
    EXPECT_FALSE(typeOf<CircleRefPtr>()->accepts(TypeInfoPtr::of<Circle*>()));
    // Compatibility also follows registered bases, so a Circle* fits a Shape&, whereas the
    // siblings Circle and Square do not fit each other.
    EXPECT_TRUE(Type::isCompatible(typeOf<Circle*>(), typeOf<Shape&>()));
    EXPECT_FALSE(Type::isCompatible(typeOf<Circle>(), typeOf<Square>()));
    EXPECT_TRUE(typeOf<Circle>()->isDerivedFrom(typeOf<Shape>()));
    EXPECT_FALSE(typeOf<Shape>()->isDerivedFrom(typeOf<Circle>()));
}

// Derived declares shared again, and the values 1, 2 and 3 tell which member a property has read.
struct Base
{
    int shared = 1;
    int own = 2;
};
struct Derived : Base
{
    int shared = 3;
};

TEST_F(TypeTest, PropertiesOfBasesAndExtensions)
{
    // The registry outlives the test body, which can run again in one process, for instance under
    // gtest_repeat. The flag keeps the registration to one time, and extra is static because the
    // extension goes on handing out its address.
    static bool registered = false;
    static Property extra("extra", typeOf<int>());
    if (!registered) {
        registered = true;
        Reflector<Base>("quarn::reflecttest::Base").property("shared", &Base::shared).property("own", &Base::own);
        Reflector<Derived>("quarn::reflecttest::Derived")
            .base<Base>()
            .property("shared", &Derived::shared)
            .annotate(new ReflectionExtension([](const Value&, const std::string& name) {
                return name == "extra" ? &extra : nullptr;
            }));
    }
    Derived derived;
    Value object(&derived);
    Type* type = typeOf<Derived>();
    EXPECT_EQ(type->getProperty(object, "own")->getValue(object).getValue<int>(), 2);
    // The derived class wins over its base: 3 comes from Derived::shared, not 1 from Base::shared.
    EXPECT_EQ(type->getProperty(object, "shared")->getValue(object).getValue<int>(), 3);
    // An extension's property is found by name but does not appear in the full list below, which
    // holds just shared and own.
    EXPECT_EQ(type->getProperty(object, "extra"), &extra);
    EXPECT_EQ(type->getProperty(object, "missing"), nullptr);
    std::vector<Property*> all = type->getAllProperties(object);
    ASSERT_EQ(all.size(), 2u) << "the redeclared property once";
    // The class's own properties come before those of its base.
    EXPECT_EQ(all[0], type->findOwnProperty("shared"));
    EXPECT_EQ(all[1]->name(), "own");
}

// Each constructor leaves a different number in made, so a test can tell which one ran.
struct Holder
{
    Holder() = default;
    explicit Holder(int) : made(1) {}
    explicit Holder(float) : made(2) {}
    Holder(int, float) : made(3) {}
    Holder(float, int) : made(4) {}
    int made = 0;
};

struct Anything
{
    explicit Anything(Value value) : value(std::move(value)) {}
    Value value;
};

TEST_F(TypeTest, ConstructorChoice)
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        Reflector<Holder>("quarn::reflecttest::Holder")
            .constructor<int>()
            .constructor<float>()
            .constructor<int, float>()
            .constructor<float, int>();
        Reflector<Anything>("quarn::reflecttest::Anything").constructor<Value>();
        // The score lets this parameter take an argument that no conversion would fit. Without it
        // the string argument further down would have no reason to match.
        typeOf<Anything>()->constructors()[0]->parameters()[0].setFallbackScore(2);
    }
    Type* holder = typeOf<Holder>();
    Value exactInt[] = {Value(1)};
    Value result;
    // Value(1) is exactly an int, so Holder(int) beats Holder(float) and made becomes 1.
    holder->findConstructor(exactInt, 1)->invoke(result, exactInt, 1);
    EXPECT_EQ(result.getReference<Holder>().made, 1);
    // The new object is handed over as a raw pointer without an owner, so the test deletes it.
    delete result.getPointer<Holder>();

    // A short converts to int (and on to float): both score 1.
    Value ambiguous[] = {Value(short(1))};
    try {
        // A tie between one-argument constructors throws, since picking either would be arbitrary.
        // The message names the argument by its own type, short int.
        holder->findConstructor(ambiguous, 1);
        ADD_FAILURE() << "no exception";
    } catch (const ConstructorNotFoundException& e) {
        EXPECT_EQ(e.getMessage(), "Ambiguous constructors for type 'quarn::reflecttest::Holder' and argument 'short int'!");
    }
    // With two arguments the first of equal ones stays.
    Value pair[] = {Value(short(1)), Value(short(1))};
    // Index 2 is Holder(int, float), registered before the equally good Holder(float, int).
    EXPECT_EQ(holder->findConstructor(pair, 2), holder->constructors()[2]);

    // The fallback score takes any single argument.
    Value text[] = {Value(std::string("x"))};
    EXPECT_EQ(typeOf<Anything>()->findConstructor(text, 1), typeOf<Anything>()->constructors()[0]);
    // No match at all gives null and not an exception, so a caller has to check the result before
    // invoking it.
    EXPECT_EQ(holder->findConstructor(text, 1), nullptr);
}

TEST_F(TypeTest, ContainerPropertiesAndAnnotationLookup)
{
    // A property made from just a name and a type has nothing to write through, so it starts
    // read-only. Once it has a container annotation, that annotation's flag decides.
    Property property("items", typeOf<int>());
    EXPECT_TRUE(property.isReadOnly());
    ContainerAnnotation* container = property.annotationSet().getOrAddContainerAnnotation();
    EXPECT_TRUE(property.isReadOnly()) << "a new annotation is read-only";
    container->setReadOnly(false);
    EXPECT_FALSE(property.isReadOnly());
    EXPECT_EQ(property.getContainerAnnotation(), container);

    AnnotationSet set;
    EXPECT_EQ(set.getAnnotation(typeOf<ContainerAnnotation>()), nullptr);
    // The plain container goes in first on purpose: a search for the map must skip it, and a
    // search for the container must stop at it.
    ContainerAnnotation* plain = set.getOrAddContainerAnnotation();
    MapAnnotation* map = set.getOrAddMapAnnotation();
    EXPECT_EQ(set.numberOfAnnotations(), 2);
    EXPECT_EQ(set.getAnnotation(typeOf<MapAnnotation>()), map) << "passes over the plain container";
    EXPECT_EQ(set.getAnnotation(typeOf<ContainerAnnotation>()), plain);
}

} // namespace
