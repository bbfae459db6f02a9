/*
 * Pins down how built-in C++ types pass through the reflection layer: a type's writer turns a
 * value into text or bytes, its reader turns them back, and its comparator orders values. Text
 * follows the rules of standard streams, and a failed parse keeps the old value. Binary forms have
 * fixed widths with the low byte first, and types differ in whether a failed read or write throws
 * or only marks the stream. Small helpers wrap the round trips so that most checks fit on one
 * line.
 */
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "quarn/core/exception.h"
#include "quarn/core/io/binaryioexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

using namespace quarn::reflect;

namespace {

// The result is raw bytes in a string and may contain zeros, so compare it with strings built with
// an explicit length.
std::string binaryOf(const Value& value)
{
    std::ostringstream out;
    value.getWriter()->writeBinary(out, value);
    return out.str();
}

// The target starts empty and has no type yet, so the reader is looked up from T and must give the
// value its type.
template <class T>
T readBinary(const std::string& bytes)
{
    Value target;
    std::istringstream in(bytes);
    typeOf<T>()->getReader()->readBinary(in, target);
    return target.getValue<T>();
}

// The start value supplies both the type and the fallback: getting it back means the text was
// refused.
template <class T>
T fromText(T start, const std::string& text)
{
    Value value(start);
    value.fromString(text);
    return value.getValue<T>();
}

TEST(BuiltinTypes, NamesInRegistrationOrder)
{
    TypeRegistry& registry = TypeRegistry::instance();
    const std::pair<const char*, Type*> names[] = {
        {"void", typeOf<void>()},
        {"char", typeOf<char>()},
        {"unsigned char", typeOf<unsigned char>()},
        {"int", typeOf<int>()},
        {"unsigned int", typeOf<unsigned int>()},
        {"long int", typeOf<long>()},
        {"long long int", typeOf<long long>()},
        {"unsigned long long int", typeOf<unsigned long long>()},
        {"short int", typeOf<short>()},
        {"unsigned short int", typeOf<unsigned short>()},
        {"bool", typeOf<bool>()},
        {"float", typeOf<float>()},
        {"double", typeOf<double>()},
        {"long double", typeOf<long double>()},
        {"std::string", typeOf<std::string>()},
    };
    for (const auto& [name, type] : names) {
        EXPECT_EQ(registry.getTypeByName(name), type) << name;
        EXPECT_TRUE(type->isRegistered()) << name;
    }
    // There is no void value to write, hence no writer. The pointer type below also reports the
    // plain name, without the star.
    EXPECT_EQ(typeOf<void>()->getWriter(), nullptr);
    EXPECT_EQ(typeOf<void*>()->name(), "void");
    EXPECT_EQ(typeOf<const int&>()->getComparator(), typeOf<int>()->getComparator());
    EXPECT_FALSE(typeOf<unsigned long>()->isRegistered()) << "only a target of numeric casters";
    // Registering the built-in types again must add nothing, so the count stays the same.
    std::size_t count = registry.types().size();
    registry.registerBuiltinTypes();
    EXPECT_EQ(registry.types().size(), count);
}

TEST(BuiltinTypes, TextForms)
{
    EXPECT_EQ(Value(0.1f).toString(), "0.1");
    // Text keeps six significant digits, the stream default. It is therefore not a lossless form
    // for floating-point values; the binary form is.
    EXPECT_EQ(Value(3.14159265).toString(), "3.14159");
    EXPECT_EQ(Value(100.0).toString(), "100");
    EXPECT_EQ(Value(char(65)).toString(), "A");
    EXPECT_EQ(Value(true).toString(), "1");
    EXPECT_EQ(Value(-12).toString(), "-12");
    EXPECT_EQ(Value(std::string("a b")).toString(), "a b");

    // Reading stops at white space, so a string with a blank, such as "a b" above, does not come
    // back whole from its text form.
    EXPECT_EQ(fromText<std::string>("x", "hello world"), "hello");
    EXPECT_EQ(fromText<std::string>("x", "   "), "x");
    EXPECT_EQ(fromText<std::string>("x", ""), "x");
    EXPECT_EQ(fromText<int>(7, "12abc"), 12);
    EXPECT_EQ(fromText<int>(7, "abc"), 7);
    // Streams accept a minus sign for unsigned types and wrap: -1 becomes 2^32 - 1 here and 2^16 -
    // 1 = 65535 for the short.
    EXPECT_EQ(fromText<unsigned int>(0, "-1"), 4294967295u);
    EXPECT_EQ(fromText<unsigned short>(0, "-1"), 65535);
    // 70000 is above the short's maximum of 32767. A stream stores the nearest limit on overflow,
    // so getting 3 shows that the failed result is dropped.
    EXPECT_EQ(fromText<short>(3, "70000"), 3);
    // Without boolalpha a stream takes only 0 and 1 as a bool, so neither the word nor 2 turns the
    // flag on.
    EXPECT_EQ(fromText<bool>(false, "true"), false);
    EXPECT_EQ(fromText<bool>(false, "2"), false);
    EXPECT_EQ(fromText<bool>(false, "1"), true);
    EXPECT_EQ(fromText<char>('a', " x"), 'x');
    EXPECT_EQ(fromText<char>('a', "xy"), 'x');
    EXPECT_EQ(fromText<double>(1.0, "2.5e2"), 250.0);
    // A byte is a number in text: as a character it may be one no text file
    // holds (a zero reference value, say).
    EXPECT_EQ(Value(static_cast<unsigned char>(0)).toString(), "0");
    EXPECT_EQ(Value(static_cast<unsigned char>(200)).toString(), "200");
    EXPECT_EQ(fromText<unsigned char>(1, "255"), 255);
    EXPECT_EQ(fromText<unsigned char>(1, "256"), 1);
    EXPECT_EQ(fromText<unsigned char>(1, "x"), 1);

    // An empty value has no old content to keep, so a failed parse leaves it as an int of 0.
    Value empty;
    std::istringstream in("abc");
    typeOf<int>()->getReader()->read(in, empty);
    EXPECT_EQ(empty.getValue<int>(), 0);
}

TEST(BuiltinTypes, BinaryFormsKeepTheStoredWidths)
{
    // In two's complement -2 is 0xFFFFFFFE, and the low byte comes first. The explicit length
    // matters where the bytes contain zeros, as a plain literal would end at the first one.
    EXPECT_EQ(binaryOf(Value(-2)), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(binaryOf(Value(short(1))), std::string("\x01\x00", 2));
    EXPECT_EQ(binaryOf(Value(true)), std::string("\x01", 1));
    // A four-byte length, then the characters without a terminator: 4 + 2 = 6 bytes. The literal
    // is split because a and b are hex digits and would be read as part of the escape.
    EXPECT_EQ(binaryOf(Value(std::string("ab"))), std::string("\x02\x00\x00\x00" "ab", 6));
    EXPECT_EQ(binaryOf(Value(std::string())), std::string(4, '\0'));
    // Stored in four bytes even where long has eight, so the form does not depend on the platform.
    EXPECT_EQ(binaryOf(Value(-2L)).size(), 4u) << "long int";
    EXPECT_EQ(binaryOf(Value(1.5L)).size(), 8u) << "long double";
    EXPECT_EQ(binaryOf(Value(1.5L)), binaryOf(Value(1.5)));
    EXPECT_EQ(binaryOf(Value(3ll)).size(), 8u);
    EXPECT_EQ(binaryOf(Value(2.0f)).size(), 4u);

    // Values the stored width cannot hold are refused, not cut.
    EXPECT_THROW(binaryOf(Value(long(1) << 40)), quarn::core::Exception);
    EXPECT_THROW(binaryOf(Value(std::numeric_limits<long double>::max())), quarn::core::Exception);
    int number = 1;
    std::ostringstream out;
    Value pointer(static_cast<void*>(&number));
    EXPECT_THROW(typeOf<void*>()->getWriter()->writeBinary(out, pointer), quarn::core::Exception);
    // The refusal has to come before the first byte, or the stream would be left with half a
    // value.
    EXPECT_TRUE(out.str().empty());
}

TEST(BuiltinTypes, TextLengthBeyondTheStreamIsRefusedWithoutReservingIt)
{
    // Claims 0xFFFFFFF0 bytes but carries three: ASan would report a 4 GiB
    // allocation if the claimed length were reserved up front.
    EXPECT_THROW(readBinary<std::string>(std::string("\xF0\xFF\xFF\xFF" "abc", 7)), quarn::io::FileReadException);
    EXPECT_EQ(readBinary<std::string>(std::string("\x03\x00\x00\x00" "abc", 7)), "abc");
}

TEST(BuiltinTypes, BinaryRoundTrips)
{
    EXPECT_EQ(readBinary<int>(binaryOf(Value(-123456))), -123456);
    // Goes through four bytes, so the sign has to be extended again on reading.
    EXPECT_EQ(readBinary<long>(binaryOf(Value(-5L))), -5L);
    // 0.25 is exact in a double, so storing the long double in eight bytes loses nothing here.
    EXPECT_EQ(readBinary<long double>(binaryOf(Value(0.25L))), 0.25L);
    EXPECT_EQ(readBinary<unsigned long long>(binaryOf(Value(18446744073709551615ull))), 18446744073709551615ull);
    EXPECT_EQ(readBinary<std::string>(binaryOf(Value(std::string("text")))), "text");
    EXPECT_EQ(readBinary<double>(binaryOf(Value(-0.5))), -0.5);
    EXPECT_EQ(readBinary<char>(binaryOf(Value('q'))), 'q');
    // Any byte other than zero reads as true; 7 shows that the byte is not compared with 1.
    EXPECT_EQ(readBinary<bool>(std::string("\x07", 1)), true);
    EXPECT_EQ(readBinary<bool>(std::string("\x00", 1)), false);
}

TEST(BuiltinTypes, ShortBinaryReads)
{
    Value target;
    std::istringstream two(std::string("\x01\x02", 2));
    EXPECT_THROW(typeOf<int>()->getReader()->readBinary(two, target), quarn::io::FileReadException);
    // A fresh stream, since the failed int read has used up the first one. The same two bytes make
    // an int throw, but a double only fails the stream, so callers reading doubles must check it.
    std::istringstream again(std::string("\x01\x02", 2));
    Value doubleTarget;
    typeOf<double>()->getReader()->readBinary(again, doubleTarget);
    EXPECT_TRUE(again.fail());
    // Claims five characters and carries two. The old text survives, so the reader may not touch
    // the target until all characters have arrived.
    std::istringstream shortText(std::string("\x05\x00\x00\x00" "ab", 6));
    Value text(std::string("kept"));
    EXPECT_THROW(typeOf<std::string>()->getReader()->readBinary(shortText, text), quarn::io::FileReadException);
    EXPECT_EQ(text.getValue<std::string>(), "kept");
    std::istringstream noByte;
    Value flag(true);
    typeOf<bool>()->getReader()->readBinary(noByte, flag);
    EXPECT_TRUE(noByte.fail());
    EXPECT_FALSE(flag.getValue<bool>()) << "a bool reads from false";
    std::istringstream seven(std::string("\x07", 1));
    typeOf<bool>()->getReader()->readBinary(seven, flag);
    EXPECT_TRUE(flag.getValue<bool>());
}

// A stream that refuses every write, like a full disk.
class FullDisk : public std::streambuf
{
protected:
    // No buffer is ever set up, so written characters end up here, and returning eof makes the
    // stream report failure.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(BuiltinTypes, FailedGuardedWritesThrowAWriteFailure)
{
    FullDisk disk;
    std::ostream out(&disk);
    for (const Value& value : {Value(7), Value(short(7)), Value(std::string("ab"))}) {
        // The previous round left the stream failed. Without this the next write would fail for
        // that old reason and prove nothing.
        out.clear();
        EXPECT_THROW(value.getWriter()->writeBinary(out, value), quarn::io::FileWriteException)
            << value.type()->name();
    }
    out.clear();
    const Value silent(7.5);
    silent.getWriter()->writeBinary(out, silent);
    EXPECT_TRUE(out.fail()) << "a double's failed write only fails the stream";
}

TEST(BuiltinTypes, Comparators)
{
    ValueComparator* floats = typeOf<float>()->getComparator();
    EXPECT_TRUE(floats->equal(Value(0.0f), Value(-0.0f)));
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Equality here fits "neither is less than the other", and NaN is less than nothing, so it
    // equals any number. Do not use this comparator to detect NaN.
    EXPECT_TRUE(floats->equal(Value(nan), Value(1.0f)));
    EXPECT_FALSE(floats->less(Value(nan), Value(1.0f)));
    EXPECT_FALSE(floats->less(Value(1.0f), Value(nan)));
    // Where char is signed, 200 becomes 200 - 256 = -56, which sorts before 'A' at 65.
    EXPECT_TRUE(typeOf<char>()->getComparator()->less(Value(static_cast<char>(200)), Value('A')));
    EXPECT_TRUE(typeOf<std::string>()->getComparator()->less(Value(std::string("ab")), Value(std::string("b"))));
}

} // namespace
