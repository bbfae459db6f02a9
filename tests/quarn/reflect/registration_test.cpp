/*
 * Checks what a registration yields: enumerations written and read as names, flags or numbers,
 * their values as static properties of the enclosing class, smart-pointer aliases and constructor
 * parameter names. The fixture's types are registered before each test, and the tests then reach
 * them through typeOf or by name in the shared TypeRegistry. One test fills an annotation of its
 * own, and another registers a local class, so that they control exactly which names exist.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "fixture.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/genericenumerationannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

class RegistrationTest : public ::testing::Test
{
protected:
    // Runs before each test, so reflectFixture is called repeatedly in one process and has to
    // tolerate that.
    void SetUp() override { reflectFixture(); }
};

std::string text(Circle::Style style) { return Value(style).toString(); }

TEST_F(RegistrationTest, EnumerationsWriteNamesFlagsOrNumbers)
{
    EXPECT_EQ(text(Circle::STYLE_SOLID), "STYLE_SOLID");
    EXPECT_EQ(text(Circle::STYLE_NONE), "STYLE_NONE");
    // STYLE_SOLID is 1 and STYLE_DASHED is 4, so 5 splits into two names. 7 leaves bit 2
    // uncovered, and then the whole value falls back to its number instead of a partial list of
    // names.
    EXPECT_EQ(text(static_cast<Circle::Style>(5)), "STYLE_SOLID | STYLE_DASHED");
    EXPECT_EQ(text(static_cast<Circle::Style>(7)), "7") << "bit 2 is no value";
    std::ostringstream binary;
    Value(Circle::STYLE_DASHED).getWriter()->writeBinary(binary, Value(Circle::STYLE_DASHED));
    // The explicit length keeps the three zero bytes; built from the literal alone, the string
    // would end after the first byte.
    EXPECT_EQ(binary.str(), std::string("\x04\x00\x00\x00", 4));
}

// A value no entry covers writes as its number, 0 included: an empty text
// would be no token at all to a reader of a text stream.
TEST_F(RegistrationTest, AnEnumerationValueWithoutNamesWritesItsNumber)
{
    // With entries 1 and 4 alone, 5 is covered by 1 | 4, while 0 and 2 match no entry.
    GenericEnumerationAnnotation<Circle::Style> annotation;
    annotation.addValue(1, "ONE");
    annotation.addValue(4, "FOUR");
    EXPECT_EQ(annotation.textOf(0), "0");
    EXPECT_EQ(annotation.textOf(5), "ONE | FOUR");
    EXPECT_EQ(annotation.textOf(2), "2");
}

TEST_F(RegistrationTest, EnumerationsReadNumbersAndNames)
{
    Value style(Circle::STYLE_NONE);
    style.fromString("4");
    EXPECT_EQ(style.getValue<Circle::Style>(), Circle::STYLE_DASHED);
    style.fromString("STYLE_SOLID");
    EXPECT_EQ(style.getValue<Circle::Style>(), Circle::STYLE_SOLID);
    // An unknown name is not an error: the read leaves the value as it was, here still
    // STYLE_SOLID.
    style.fromString("STYLE_UNKNOWN");
    EXPECT_EQ(style.getValue<Circle::Style>(), Circle::STYLE_SOLID) << "unchanged";

    // The reader gives an empty value its type, so a caller need not box an enumeration first.
    Value empty;
    std::istringstream in("STYLE_DASHED");
    typeOf<Circle::Style>()->getReader()->read(in, empty);
    EXPECT_EQ(empty.getValue<Circle::Style>(), Circle::STYLE_DASHED);

    EnumerationAnnotation* annotation = typeOf<Circle::Style>()->getEnumerationAnnotation();
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->getValueByName("STYLE_SOLID").getValue<int>(), 1) << "enumerations convert to int";
    EXPECT_TRUE(annotation->getValueByName("nothing").empty());
}

TEST_F(RegistrationTest, EnumerationValuesAreConstantsOfTheClass)
{
    // A static property needs no object, so an empty value serves as the instance.
    Value none;
    Property* solid = typeOf<Circle>()->getProperty(none, "STYLE_SOLID");
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->isStatic());
    EXPECT_TRUE(solid->isReadOnly());
    EXPECT_EQ(solid->getValue(none).getValue<Circle::Style>(), Circle::STYLE_SOLID);
    EXPECT_EQ(solid->type(), typeOf<Circle::Style>());
    EXPECT_EQ(TypeRegistry::instance().getTypeByName("quarn::reflecttest::Circle::Style"), typeOf<Circle::Style>());
}

TEST_F(RegistrationTest, RefPtrAliases)
{
    Type* alias = TypeRegistry::instance().getTypeByName("quarn::reflecttest::ShapeRefPtr");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias, typeOf<ShapeRefPtr>());
    // The const reference is a type of its own but carries the alias name as well.
    EXPECT_EQ(typeOf<const ShapeRefPtr&>()->name(), "quarn::reflecttest::ShapeRefPtr");

    // A square made by name, held through the base's alias.
    Value arguments[] = {Value(2.0f), Value(std::string("tile"))};
    Value made;
    typeOf<Square>()->findConstructor(arguments, 2)->invoke(made, arguments, 2);
    ShapeRefPtr shape = made.getValue<ShapeRefPtr>();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->getName(), "tile");
    // A count of 1 means that made holds no reference: shape alone keeps the square alive.
    EXPECT_EQ(shape->getReferenceCount(), 1);

    // And back: the raw pointer through the smart-pointer caster.
    Value held(shape);
    EXPECT_EQ(held.getPointer<Shape>(), shape.get());
    EXPECT_EQ(held.getPointer<const Shape>(), shape.get());
    EXPECT_TRUE(held.equals(Value(shape)));
}

TEST_F(RegistrationTest, ParameterNamesBeyondTheParametersAreIgnored)
{
    struct Pair
    {
        Pair(int, int) {}
    };
    Reflector<Pair> pair("quarn::reflecttest::Pair");
    const char* names[] = {"a", "b", "c"};
    // Three names for two parameters: the surplus "c" is dropped. With one name, below, the second
    // parameter keeps an empty name.
    Constructor* three = pair.addConstructor(new TypeInstantiatorT<Pair, int, int>, names, 3);
    EXPECT_EQ(three->parameters()[1].name(), "b");
    Constructor* one = pair.addConstructor(new TypeInstantiatorT<Pair, int, int>, names, 1);
    EXPECT_EQ(one->parameters()[0].name(), "a");
    EXPECT_EQ(one->parameters()[1].name(), "");
}

} // namespace
