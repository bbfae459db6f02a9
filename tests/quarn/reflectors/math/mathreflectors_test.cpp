/*
 * Compares the registered math types with a table of exact counts and member names, then uses some
 * of them through reflection only. Objects made by a reflected constructor live on the heap and
 * are deleted by the test, while others are read from text, held by value or pointed to on the
 * stack. The last test checks which types are marked to be serialized as one value.
 */
#include "quarn/reflectors/math/mathreflectors.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quarn/math/matrix.h"
#include "quarn/math/spline.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"
#include "quarn/serialize/serializationannotation.h"
#include "tests/support/reflectedtypes.h"

using namespace quarn::reflect;
using quarn::math::Matrix;
using quarn::math::Vector;

namespace {

Type* named(const std::string& name)
{
    return quarn::test::namedType(name);
}

// What one type must register. The counts are exact, so adding or dropping a constructor, method
// or property in the reflectors means changing its row too.
struct Expected
{
    const char* name;
    std::size_t constructors;
    std::size_t methods;
    std::vector<const char*> properties;
    // This flag and the next two cover only what the type registers itself, since the test asks
    // for ownReader, ownWriter and ownComparator.
    bool reader;
    bool writer;
    bool comparator;
};

const std::vector<Expected> MATH_TYPES = {
    {"quarn::math::Vector",
     5,
     19,
     {"x", "y", "z", "w", "ZERO", "EPSILON", "AXIS_X", "AXIS_Y", "AXIS_Z", "AXIS_XYZ"},
     true,
     true,
     true},
    {"quarn::math::Quaternion", 4, 24, {"x", "y", "z", "w", "IDENTITY", "EPSILON"}, true, true, true},
    {"quarn::math::Matrix", 6, 34, {"ZERO", "IDENTITY"}, true, true, true},
    {"quarn::math::Plane", 4, 7, {"normal", "distance"}, false, true, false},
    {"quarn::math::Ray", 3, 1, {"origin", "direction"}, false, false, false},
    {"quarn::math::AxisAlignedBox", 4, 9, {"minimum", "maximum"}, true, true, true},
    {"quarn::math::OrientedBox", 2, 0, {"transform", "halfLengths"}, true, true, true},
    {"quarn::math::Frustum", 3, 3, {}, false, false, false},
    {"quarn::math::Spline",
     3,
     0,
     {"loop", "LOOP_CONSTANT", "LOOP_REPEAT", "LOOP_CONTINUOUS"},
     false,
     false,
     false},
    {"quarn::math::ControlPoint", 1, 0, {}, false, false, false},
};

TEST(MathReflectorsTest, EveryMathTypeIsFoundByNameWithItsMembers)
{
    for (const Expected& expected : MATH_TYPES) {
        // Adds the type's name to each failure message in this pass; the count checks would
        // otherwise not say which row failed.
        SCOPED_TRACE(expected.name);
        Type* type = named(expected.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->constructors().size(), expected.constructors);
        EXPECT_EQ(type->methods().size(), expected.methods);
        // An equal count together with finding each listed name means that the type has these
        // properties and no others.
        EXPECT_EQ(type->properties().size(), expected.properties.size());
        for (const char* property : expected.properties)
            EXPECT_NE(type->findOwnProperty(property), nullptr) << property;
        EXPECT_EQ(type->ownReader() != nullptr, expected.reader);
        EXPECT_EQ(type->ownWriter() != nullptr, expected.writer);
        EXPECT_EQ(type->ownComparator() != nullptr, expected.comparator);
        EXPECT_NE(type->destructor(), nullptr);
    }
    Type* loop = named("quarn::math::Spline::Loop");
    ASSERT_NE(loop, nullptr);
    // A constant belongs to the type, so it is read with an empty Value in place of an object.
    EXPECT_EQ(named("quarn::math::Spline")->findOwnProperty("LOOP_REPEAT")->getValue(Value()).getValue<int>(),
              1);
}

TEST(MathReflectorsTest, CreatesAVectorByNameAndReadsItsProperties)
{
    Type* vector = named("quarn::math::Vector");
    Value arguments[] = {Value(1.0f), Value(2.0f), Value(3.0f)};
    // Picks among the five constructors by the arguments: three floats must match the one whose
    // third parameter is named "z".
    Constructor* constructor = vector->findConstructor(arguments, 3);
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(constructor->parameters()[2].name(), "z");
    Value made;
    constructor->invoke(made, arguments, 3);
    EXPECT_FLOAT_EQ(vector->findOwnProperty("y")->getValue(made).getValue<float>(), 2.0f);
    // w was not passed, so this is the constructor's default of 1.
    EXPECT_FLOAT_EQ(vector->findOwnProperty("w")->getValue(made).getValue<float>(), 1.0f);
    // Writes through reflection and reads the C++ member, which shows that made points at the
    // vector itself.
    vector->findOwnProperty("x")->setValue(made, Value(7.0f));
    EXPECT_FLOAT_EQ(made.getPointer<Vector>()->x, 7.0f);
    // invoke created the vector with new and made does not delete it, so the test has to.
    delete made.getPointer<Vector>();

    Value zero = vector->findOwnProperty("ZERO")->getValue(Value());
    EXPECT_FLOAT_EQ(zero.getReference<const Vector>().w, 1.0f);
}

TEST(MathReflectorsTest, MatrixArgumentsAreRows)
{
    Type* matrix = named("quarn::math::Matrix");
    std::vector<Value> arguments;
    // The values 1 to 16 give each cell its own number, so a swap of rows and columns shows up in
    // the result.
    for (int i = 1; i <= 16; ++i)
        arguments.emplace_back(static_cast<float>(i));
    Constructor* constructor = matrix->findConstructor(arguments.data(), 16);
    ASSERT_NE(constructor, nullptr);
    EXPECT_NE(constructor->comment().find("row-major"), std::string::npos);
    Value made;
    constructor->invoke(made, arguments.data(), 16);
    Value translation;
    matrix->findOwnMethod("translationVector")->invoke(translation, made, nullptr, 0);
    // With rows 1-4, 5-8, 9-12 and 13-16, the translation is the last column: 4, 8, 12, 16.
    // Arguments taken as columns would give 13, 14, 15, 16.
    const Vector& t = translation.getReference<const Vector>();
    EXPECT_EQ(t.x, 4.0f);
    EXPECT_EQ(t.y, 8.0f);
    EXPECT_EQ(t.z, 12.0f);
    EXPECT_EQ(t.w, 16.0f);
    delete made.getPointer<Matrix>();
}

TEST(MathReflectorsTest, TextFormsAndEquality)
{
    Type* vector = named("quarn::math::Vector");
    Value read;
    std::istringstream in("1, 2, 3");
    // The text has three numbers for four components. The reader fills x, y and z and leaves w at
    // its default.
    vector->getReader()->read(in, read);
    const Vector& v = read.getReference<const Vector>();
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 3.0f);
    EXPECT_EQ(v.w, 1.0f) << "an empty value starts as the default vector";

    ValueComparator* comparator = vector->getComparator();
    EXPECT_TRUE(comparator->equal(Value(Vector(1, 2, 3, 0)), Value(Vector(1, 2, 3, 5)))) << "w is ignored";
    EXPECT_FALSE(comparator->equal(Value(Vector(1, 2, 3)), Value(Vector(1, 2, 4))));
    // Vectors can be compared for equality but have no order, so less throws even for two equal
    // vectors.
    EXPECT_THROW(comparator->less(Value(Vector()), Value(Vector())), std::runtime_error);
}

TEST(MathReflectorsTest, SplineLoopThroughItsProperty)
{
    quarn::math::Spline spline;
    // Points at the local spline, so setting the property changes that object and getLoop can
    // confirm it.
    Value object(&spline);
    Property* loop = named("quarn::math::Spline")->findOwnProperty("loop");
    loop->setValue(object, Value(quarn::math::Spline::LOOP_CONTINUOUS));
    EXPECT_EQ(spline.getLoop(), quarn::math::Spline::LOOP_CONTINUOUS);
    // The enum value can be read as an int: LOOP_CONTINUOUS is 2, next after LOOP_REPEAT with 1.
    EXPECT_EQ(loop->getValue(object).getValue<int>(), 2);
}

} // namespace

TEST(MathReflectorsTest, ValueTypesAreStoredWhole)
{
    struct Case
    {
        const char* name;
        bool atomic;
    };
    // The types marked true are those that MATH_TYPES lists with both a reader and a writer. Plane
    // has a writer but no reader, so it is not atomic.
    const Case cases[] = {{"quarn::math::Vector", true},       {"quarn::math::Quaternion", true},
                          {"quarn::math::Matrix", true},       {"quarn::math::AxisAlignedBox", true},
                          {"quarn::math::OrientedBox", true},  {"quarn::math::Plane", false},
                          {"quarn::math::Ray", false},         {"quarn::math::Spline", false}};
    for (const Case& c : cases) {
        const auto* annotation = quarn::serialize::SerializationAnnotation::find(named(c.name));
        // A type without the annotation counts as not atomic; the null check comes first so that
        // isAtomic is not called on it.
        EXPECT_EQ(annotation != nullptr && annotation->isAtomic(), c.atomic) << c.name;
    }
}
