/*
 * Checks how a Value turns into another type: number to number, characters to text, pointers along
 * a class hierarchy, const forms, and pairs that a test registers a caster for. Many cases box a
 * C++ value, read it back as the target type and compare the result or expect a
 * TypeConversionException. Others ask findCaster directly, to see which caster answers and whether
 * it is a composite of several steps. Registered types and casters outlive the test that adds
 * them, so shared one-time registrations sit behind static flags.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fixture.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/implicitconstructorcaster.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercaster.h"
#include "quarn/reflect/staticcaster.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeconversionexception.h"
#include "quarn/reflect/value.h"

using namespace quarn::reflect;
using namespace quarn::reflecttest;

namespace {

// A value class that only a registered caster makes from an int.
struct Meters
{
    // Explicit, so C++ itself never turns an int into Meters; the caster registered in SetUp is
    // what lets a Value holding 12 be read as Meters(12).
    explicit Meters(int value) : value(value) {}
    int value;
};

// Classes no conversion reaches until a test registers one.
struct Yards
{
    explicit Yards(int value) : value(value) {}
    int value;
};
struct Paving
{
    virtual ~Paving() = default;
};
struct Flagstone : Paving
{
};

// A chain of bases where each step moves the pointer: Kerb sits after
// Edging in Granite, and Granite after Mortar in Setts.
struct Edging
{
    virtual ~Edging() = default;
    int height = 1;
};
struct Kerb
{
    virtual ~Kerb() = default;
    int width = 2;
};
struct Granite : Edging, Kerb
{
};
struct Mortar
{
    virtual ~Mortar() = default;
    double mix = 3.0;
};
// A Setts pointer reaches Kerb by adding two offsets, that of Granite in Setts and that of Kerb in
// Granite. With 8-byte pointers and the usual layout these are 16 and 16, so a cast that applies
// just one of them is off by 16 bytes.
struct Setts : Mortar, Granite
{
};

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reflectFixture();
        // SetUp runs before each test on a new fixture object; the static flag limits this
        // registration to the first run in the process.
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerVariants<Meters>("quarn::reflecttest::Meters");
            registerCaster<ImplicitConstructorCaster<int, Meters>>();
        }
    }
};

// To comes first so a call names the target and From is deduced: convert<int>(2.9f) starts from
// float. The argument's exact type picks the conversion, which is why some calls cast to short or
// unsigned short.
template <class To, class From>
To convert(From from)
{
    return Value(from).getValue<To>();
}

TEST_F(ConversionTest, NumericTable)
{
    // Integers wrap modulo the target's width: -1 becomes 2^32 - 1 = 4294967295 as unsigned int,
    // and that value becomes -1 again as int.
    EXPECT_EQ(convert<unsigned int>(-1), 4294967295u);
    EXPECT_EQ(convert<long long>(-1), -1);
    EXPECT_EQ(convert<unsigned long long>(-1), 18446744073709551615ull);
    EXPECT_EQ(convert<int>(4294967295u), -1);
    EXPECT_EQ(convert<long long>(4294967295u), 4294967295ll);
    EXPECT_EQ(convert<float>(4294967295u), 4294967296.0f);
    EXPECT_EQ(convert<unsigned short>(short(-1)), 65535);
    EXPECT_EQ(convert<unsigned int>(short(-1)), 4294967295u);
    EXPECT_EQ(convert<short>(static_cast<unsigned short>(65535)), -1);
    EXPECT_EQ(convert<long long>(18446744073709551615ull), -1);
    EXPECT_EQ(convert<int>(2.9f), 2);
    EXPECT_EQ(convert<int>(-2.9f), -2);
    // 2^24 + 1 = 16777217 needs 25 significant bits and a float keeps 24, so it rounds to
    // 16777216. The double below shows the same loss, although a double could hold the number,
    // because the chain passes through float.
    EXPECT_EQ(convert<float>((1 << 24) + 1), 16777216.0f);
    // Only path: int, float, double; and double, float, int.
    EXPECT_EQ(convert<double>((1 << 24) + 1), 16777216.0);
    EXPECT_EQ(convert<int>(3.7), 3);
    EXPECT_EQ(convert<double>(3), 3.0);
}

TEST_F(ConversionTest, OutOfRangeSaturates)
{
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    // A plain C++ cast of an out-of-range float to int is undefined, so these rows pin the clamp:
    // 3.0e9 is above 2147483647 and gives max, infinity does too, and NaN, which has no nearest
    // int, gives 0.
    EXPECT_EQ(convert<int>(3.0e9f), max);
    EXPECT_EQ(convert<int>(-3.0e9f), min);
    EXPECT_EQ(convert<int>(std::numeric_limits<float>::infinity()), max);
    EXPECT_EQ(convert<int>(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(convert<int>(2147483520.0f), 2147483520) << "largest float below the limit stays exact";
    EXPECT_EQ(convert<float>(1.0e300), std::numeric_limits<float>::max());
    EXPECT_EQ(convert<float>(-1.0e300), std::numeric_limits<float>::lowest());
    EXPECT_TRUE(std::isinf(convert<float>(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(convert<float>(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(convert<int>(1.0e300), max);
}

TEST_F(ConversionTest, RefusedConversions)
{
    // Widening int to long long works in NumericTable, yet the way back is refused, as are bool,
    // char, long double and text to int.
    EXPECT_THROW(convert<int>(1ll), TypeConversionException);
    EXPECT_THROW(convert<int>(true), TypeConversionException);
    EXPECT_THROW(convert<int>('a'), TypeConversionException);
    EXPECT_THROW(convert<int>(1.0L), TypeConversionException);
    EXPECT_THROW(convert<int>(std::string("1")), TypeConversionException);
    // A plain number never becomes a reference.
    EXPECT_THROW(Value(1).getReference<const unsigned int>(), TypeConversionException);
    EXPECT_THROW(Value(3).getReference<const double>(), TypeConversionException);
}

TEST_F(ConversionTest, VariantsOfIntNeverConvertToInt)
{
    int number = 5;
    try {
        Value(&number).conversion(TypeInfoPtr::of<int>());
        ADD_FAILURE() << "no exception";
    } catch (const TypeConversionException& e) {
        // The message names the held type first and the object's type in brackets, so the pointer
        // is reported as 'int *' ('int').
        EXPECT_EQ(e.getMessage(), "Failed to convert value from 'int *' ('int') to 'int'!");
    }
    Value copy = Value(5).conversion(TypeInfoPtr::of<int>());
    EXPECT_EQ(copy.getValue<int>(), 5);
}

TEST_F(ConversionTest, TextFromCharacters)
{
    char text[] = "abc";
    Value converted = Value(static_cast<const char*>(text)).conversion(TypeInfoPtr::of<std::string>());
    text[0] = 'x';
    EXPECT_EQ(converted.getValue<std::string>(), "abc");
    EXPECT_EQ(Value("literal").getValue<std::string>(), "literal");
    // By value a new string can be made, but a reference needs a std::string object that already
    // exists, and here there are just characters.
    EXPECT_THROW(Value(static_cast<const char*>(text)).getReference<const std::string>(), TypeConversionException);

    const char* none = nullptr;
    try {
        // Building a std::string from a null pointer is not valid C++, so null has to end as a
        // failed conversion instead.
        Value(none).getValue<std::string>();
        ADD_FAILURE() << "no exception";
    } catch (const TypeConversionException& e) {
        EXPECT_EQ(e.getMessage(), "Failed to convert value from 'const char *' ('char') to 'std::string'!");
    }
}

TEST_F(ConversionTest, ThroughRegisteredCasters)
{
    EXPECT_EQ(Value(12).getValue<Meters>().value, 12);
    // A short reaches Meters through int: two steps.
    EXPECT_EQ(Value(short(4)).getValue<Meters>().value, 4);
    EXPECT_THROW(Value(1.5).getReference<Meters>(), TypeConversionException);
}

TEST_F(ConversionTest, TheCacheGivesTheSameAnswers)
{
    Type* source = typeOf<int>();
    ValueCaster* first = findCaster(TypeInfoPtr::of<double>(), source, source);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isComposite());
    EXPECT_EQ(findCaster(TypeInfoPtr::of<double>(), source, source), first) << "stored composite reused";
    ValueCaster* single = findCaster(TypeInfoPtr::of<float>(), source, source);
    EXPECT_FALSE(single->isComposite()) << "a registered caster is answered directly";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(convert<double>(7 + i), 7.0 + i);
    EXPECT_EQ(findCaster(TypeInfoPtr::of<std::string>(), source, source), nullptr);
    EXPECT_EQ(findCaster(TypeInfoPtr::of<std::string>(), source, source), nullptr);
}

TEST_F(ConversionTest, VariantConversionsShareTheObject)
{
    int number = 1;
    Value reference = Value::fromReference(number);
    Value constReference = reference.conversion(TypeInfoPtr::of<const int&>());
    // The write goes to number itself, so the const reference reads 8; a conversion that had
    // copied would still read 1.
    reference.getReference<int>() = 8;
    EXPECT_EQ(constReference.getValue<int>(), 8);
    // The registered caster itself types the result as the const form.
    Value cast;
    StaticCaster<int&, const int&>().cast(cast, reference);
    EXPECT_EQ(cast.type(), typeOf<const int&>());
    EXPECT_EQ(cast.getPointer<const int>(), &number);

    Value pointer(&number);
    Value boxed = pointer.conversion(TypeInfoPtr::of<Value>());
    EXPECT_EQ(boxed.type(), typeOf<int*>());
    EXPECT_EQ(boxed.getPointer<int>(), &number);

    std::string text = "s";
    Value constText = Value::fromReference(text).conversion(TypeInfoPtr::of<const std::string&>());
    EXPECT_EQ(constText.getPointer<const std::string>(), &text);
}

TEST_F(ConversionTest, UpCastsGiveTheBoxedConversionsPointer)
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        Reflector<Edging>("quarn::reflecttest::Edging");
        Reflector<Kerb>("quarn::reflecttest::Kerb");
        Reflector<Mortar>("quarn::reflecttest::Mortar");
        Reflector<Granite>("quarn::reflecttest::Granite").base<Edging>().base<Kerb>();
        Reflector<Setts>("quarn::reflecttest::Setts").base<Mortar>().base<Granite>();
    }
    Setts setts;
    // C++'s own upcast supplies the expected address. The ASSERT below requires it to differ from
    // the object's start, or a cast that forgets the offset would pass unnoticed.
    Kerb* kerb = &setts;
    ASSERT_NE(static_cast<void*>(kerb), static_cast<void*>(&setts));
    const Value value(&setts);
    EXPECT_EQ(value.getPointer<Granite>(), static_cast<Granite*>(&setts)) << "one step";
    EXPECT_EQ(value.getPointer<Kerb>(), kerb) << "two steps";
    EXPECT_EQ(value.conversion(TypeInfoPtr::of<Kerb*>()).getPointer<Kerb>(), kerb);
    EXPECT_EQ(value.getPointer<const Kerb>(), kerb) << "to a pointer to const";
    EXPECT_EQ(Value(static_cast<const Setts*>(&setts)).getPointer<const Kerb>(), kerb);
    // An offset added to null would give a small non-null address, so null has to be handled apart
    // from the pointer arithmetic.
    EXPECT_EQ(Value(static_cast<Setts*>(nullptr)).getPointer<Kerb>(), nullptr) << "null stays null";
    EXPECT_THROW(Value(static_cast<const Setts*>(&setts)).getPointer<Kerb>(), TypeConversionException)
        << "const is not cast away";
    EXPECT_THROW(Value(&setts).getPointer<Paving>(), TypeConversionException);
}

TEST_F(ConversionTest, ADownCastSkipsObjectsOfAnotherClass)
{
    Square square(1.0f, "s");
    Value base(static_cast<Shape*>(&square));
    EXPECT_EQ(base.getPointer<Square>(), &square);
    try {
        // The pointer is a Shape that really is a Square. Circle is also derived from Shape, so
        // the object's dynamic type decides; the message shows that type, Square, in brackets.
        base.getPointer<Circle>();
        ADD_FAILURE() << "no exception";
    } catch (const TypeConversionException& e) {
        EXPECT_EQ(e.getMessage(), "Failed to convert value from 'quarn::reflecttest::Shape *' "
                                  "('quarn::reflecttest::Square') to 'quarn::reflecttest::Circle *'!");
    }
}

TEST_F(ConversionTest, ASearchThatFoundNothingIsAskedAgainOnceRegistrationChanges)
{
    registerVariants<Yards>("quarn::reflecttest::Yards");
    Type* number = typeOf<int>();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(findCaster(TypeInfoPtr::of<Yards>(), number, number), nullptr);
    EXPECT_THROW(Value(6).getValue<Yards>(), TypeConversionException);
    registerCaster<ImplicitConstructorCaster<int, Yards>>();
    EXPECT_NE(findCaster(TypeInfoPtr::of<Yards>(), number, number), nullptr);
    EXPECT_EQ(Value(6).getValue<Yards>().value, 6);

    Reflector<Paving>("quarn::reflecttest::Paving");
    // Flagstone derives from Paving in C++, but the link is not declared to reflection yet, so the
    // upcast fails until base<Paving>() runs. The Reflector is kept in a variable for that later
    // call.
    Reflector<Flagstone> flagstone("quarn::reflecttest::Flagstone");
    Flagstone object;
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(Value(&object).getPointer<Paving>(), TypeConversionException);
    flagstone.base<Paving>();
    EXPECT_EQ(Value(&object).getPointer<Paving>(), &object);
}

TEST_F(ConversionTest, RegisteringAgainReplacesTheCaster)
{
    Type* source = typeOf<unsigned short>();
    std::size_t before = source->casters().size();
    registerCaster<StaticCaster<unsigned short, int>>();
    EXPECT_EQ(source->casters().size(), before);
    EXPECT_EQ(convert<int>(static_cast<unsigned short>(9)), 9);
}

TEST_F(ConversionTest, RegisteringForgetsRememberedAnswers)
{
    // Answered once through int; a direct caster filed later is used at once.
    Type* source = typeOf<short>();
    ValueCaster* chain = findCaster(TypeInfoPtr::of<Meters>(), source, source);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->isComposite());
    EXPECT_EQ(Value(short(3)).getValue<Meters>().value, 3);
    // This caster stays registered, so later short to Meters conversions in the process take one
    // step instead of two through int.
    registerCaster<ImplicitConstructorCaster<short, Meters>>();
    ValueCaster* direct = findCaster(TypeInfoPtr::of<Meters>(), source, source);
    ASSERT_NE(direct, nullptr);
    EXPECT_FALSE(direct->isComposite());
    EXPECT_EQ(Value(short(5)).getValue<Meters>().value, 5);

    // A replaced caster, answered just before, is not used after its deletion.
    Type* small = typeOf<unsigned short>();
    EXPECT_EQ(convert<int>(static_cast<unsigned short>(7)), 7);
    ValueCaster* old = findCaster(TypeInfoPtr::of<int>(), small, small);
    registerCaster<StaticCaster<unsigned short, int>>();
    ValueCaster* replacement = findCaster(TypeInfoPtr::of<int>(), small, small);
    EXPECT_NE(replacement, old);
    EXPECT_EQ(convert<int>(static_cast<unsigned short>(8)), 8);
}

} // namespace
