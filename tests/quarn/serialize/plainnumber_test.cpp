#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "quarn/reflect/genericvaluereader.h"
#include "quarn/serialize/plainnumber.h"

namespace quarn::serialize {
namespace {

// What the type's stream reader makes of the text: the value, and how many
// characters it took (the whole text when it reached the end).
template <class T>
bool streamRead(const std::string& text, T& value, std::size_t& taken)
{
    std::istringstream in(text);
    quarn::reflect::Value target;
    quarn::reflect::GenericValueReader<T>().read(in, target);
    if (in.fail())
        return false;
    value = target.getReference<T>();
    const std::streamoff at = in.eof() ? static_cast<std::streamoff>(text.size()) : std::streamoff(in.tellg());
    taken = static_cast<std::size_t>(at);
    return true;
}

// Wherever the plain reader answers, the stream must give the same bits and
// stop at the same place; it may only decline.
template <class T>
void expectAgreement(const std::string& text)
{
    std::string_view rest(text);
    T plain{};
    if (!readPlainNumber(rest, plain)) {
        EXPECT_EQ(rest.size(), text.size()) << "declined but moved: '" << text << "'";
        return;
    }
    T streamed{};
    std::size_t taken = 0;
    ASSERT_TRUE(streamRead(text, streamed, taken)) << "plain took what the stream refuses: '" << text << "'";
    EXPECT_EQ(std::memcmp(&plain, &streamed, sizeof(T)), 0) << "'" << text << "'";
    EXPECT_EQ(text.size() - rest.size(), taken) << "'" << text << "'";
}

const std::vector<std::string> TEXTS = {
    "0", "1", "2", "-0", "-1", "42", " \t\n42 rest", "+5", "5x", "5 6", "007", "255", "256", "-129", "32767",
    "32768", "-32768", "65535", "65536", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295",
    "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808", "18446744073709551615",
    "18446744073709551616", "99999999999999999999999", "-", "", " ", "x", "0x10", "1.5", "-1.5", ".5", "-.5", "5.",
    ".", "1e5", "1E5", "1e+5", "1e-5", "1e", "1e+", "1.5e3x", "inf", "-inf", "nan", "INF", "infinity", "1e38",
    "3.4028235e38", "3.5e38", "1e39", "-1e39", "1e308", "1.8e308", "1e-38", "1e-45", "1e-46", "1e-320", "1e-400",
    "4.9406564584124654e-324", "2.4703282292062327e-324", "0.100000001", "0.33333333333333331",
    "123456789012345678901234567890", "1.00000000000000000000000000001", "0.000000000000000000000000000001e31",
    "-0.0", "1,5", "1 .5", "\v7\f",
};

template <class T>
void checkAll()
{
    for (const std::string& text : TEXTS)
        expectAgreement<T>(text);
}

TEST(PlainNumber, AgreesWithTheStreamOnEveryTextItTakes)
{
    checkAll<unsigned char>();
    checkAll<short>();
    checkAll<unsigned short>();
    checkAll<int>();
    checkAll<unsigned int>();
    checkAll<long>();
    checkAll<long long>();
    checkAll<unsigned long long>();
    checkAll<bool>();
    checkAll<float>();
    checkAll<double>();
}

// Random bit patterns written the ways a file may hold them: shortest round
// trip, fixed and scientific at several precisions.
template <class T, class Bits>
void checkRandomFloats(unsigned count)
{
    std::mt19937_64 random(16);
    const char* formats[] = {"%.9g", "%.17g", "%.3g", "%.25e", "%.40f", "%a"};
    for (unsigned i = 0; i < count; ++i) {
        const Bits bits = static_cast<Bits>(random());
        T number;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number))
            continue;
        for (const char* format : formats) {
            char text[512];
            std::snprintf(text, sizeof text, format, static_cast<double>(number));
            expectAgreement<T>(text);
        }
        std::ostringstream saved;
        saved.precision(std::numeric_limits<T>::max_digits10);
        saved << number;
        expectAgreement<T>(saved.str());
    }
}

TEST(PlainNumber, FloatsMatchTheStreamBitForBit)
{
    checkRandomFloats<float, std::uint32_t>(20000);
    checkRandomFloats<double, std::uint64_t>(20000);
}

// The forms a save writes must take the plain path, or the load is slow for
// nothing; the others must be left to the stream.
TEST(PlainNumber, TakesSavedFormsAndDeclinesTheRest)
{
    auto takes = [](auto value, const std::string& text) {
        std::string_view rest(text);
        return readPlainNumber(rest, value);
    };
    EXPECT_TRUE(takes(int(), "-42"));
    EXPECT_TRUE(takes(0u, "4294967295"));
    EXPECT_TRUE(takes(0.0f, "0.100000001"));
    EXPECT_TRUE(takes(0.0f, "1e+06"));
    EXPECT_TRUE(takes(0.0, "-1.0000000000000001e-300"));
    EXPECT_TRUE(takes(false, "1"));
    EXPECT_TRUE(takes(static_cast<unsigned char>(0), "255"));
    EXPECT_TRUE(takes(0LL, "3 1 4"));

    EXPECT_FALSE(takes(int(), "+5"));
    EXPECT_FALSE(takes(int(), "5x"));
    EXPECT_FALSE(takes(int(), "2147483648"));
    EXPECT_FALSE(takes(0u, "-1"));
    EXPECT_FALSE(takes(false, "2"));
    EXPECT_FALSE(takes(static_cast<unsigned char>(0), "256"));
    EXPECT_FALSE(takes(0.0f, "1e39"));
    EXPECT_FALSE(takes(0.0f, "1e"));
    EXPECT_FALSE(takes(0.0, "inf"));
    EXPECT_FALSE(takes(0.0, "nan"));
    EXPECT_FALSE(takes(0.0, "  "));
}

} // namespace
} // namespace quarn::serialize
