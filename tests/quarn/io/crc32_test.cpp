#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quarn/io/crc32.h"

namespace {

// One byte at a time, straight from the polynomial.
std::uint32_t bitwiseCrc(const unsigned char* bytes, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

TEST(Crc32Test, KnownValues)
{
    EXPECT_EQ(quarn::io::crc32("", 0), 0u);
    EXPECT_EQ(quarn::io::crc32("a", 1), 0xE8B7BE43u);
    EXPECT_EQ(quarn::io::crc32("123456789", 9), 0xCBF43926u);
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(quarn::io::crc32(fox.data(), fox.size()), 0x414FA339u);
}

// Every length and start around the eight-byte steps, and past the 64-byte
// blocks that are folded at once with their 16-byte and byte tails, gives
// what the bit-wise definition gives.
TEST(Crc32Test, AnyLengthAndAlignmentMatchesTheBitwiseDefinition)
{
    std::vector<unsigned char> bytes(300);
    std::uint32_t seed = 12345;
    for (unsigned char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    for (std::size_t start = 0; start < 8; ++start)
        for (std::size_t size = 0; start + size <= bytes.size(); ++size)
            ASSERT_EQ(quarn::io::crc32(bytes.data() + start, size), bitwiseCrc(bytes.data() + start, size))
                << "start " << start << ", size " << size;
}

} // namespace
