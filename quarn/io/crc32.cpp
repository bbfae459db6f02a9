#include "quarn/io/crc32.h"

#include <array>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUARN_CRC32_CLMUL 1
#endif

namespace quarn::io {

namespace {

// Eight tables: the first is the byte-wise one; table k gives the CRC of a
// byte followed by k zero bytes, so that eight bytes are folded in at once.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n)
        for (std::size_t t = 1; t < tables.size(); ++t)
            tables[t][n] = tables[0][tables[t - 1][n] & 0xFF] ^ (tables[t - 1][n] >> 8);
    return tables;
}

const Tables CRC_TABLES = makeTables();

std::uint32_t littleEndianWord(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Folds the running CRC over the bytes, eight at a time, then one at a time.
std::uint32_t crcByTables(std::uint32_t crc, const unsigned char* bytes, std::size_t size)
{
    const Tables& t = CRC_TABLES;
    for (; size >= 8; size -= 8, bytes += 8) {
        const std::uint32_t low = crc ^ littleEndianWord(bytes);
        const std::uint32_t high = littleEndianWord(bytes + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; size > 0; --size, ++bytes)
        crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef QUARN_CRC32_CLMUL
__attribute__((target("pclmul,sse2"))) inline __m128i load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a.low * k.low + a.high * k.high
__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i a, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

// Carry-less multiplication folds 64 bytes a step (a large file's CRC took
// about a fifth of reading it through the tables): the running remainder
// is kept as four 128-bit parts, each multiplied by x^(512+32) and x^512
// modulo the polynomial and added to the next 64 bytes, then folded into
// one part and reduced to 32 bits by Barrett reduction. The constants are
// those powers of x, bit-reflected like the polynomial. Takes a multiple of
// 16 bytes, at least 64.
__attribute__((target("pclmul,sse2"))) std::uint32_t crcByFolding(std::uint32_t crc, const unsigned char* bytes,
                                                                   std::size_t size)
{
    const __m128i by64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i by4 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(bytes + 16);
    __m128i x3 = load(bytes + 32);
    __m128i x4 = load(bytes + 48);
    bytes += 64;
    size -= 64;
    for (; size >= 64; bytes += 64, size -= 64) {
        x1 = _mm_xor_si128(fold(x1, by64), load(bytes));
        x2 = _mm_xor_si128(fold(x2, by64), load(bytes + 16));
        x3 = _mm_xor_si128(fold(x3, by64), load(bytes + 32));
        x4 = _mm_xor_si128(fold(x4, by64), load(bytes + 48));
    }
    x1 = _mm_xor_si128(fold(x1, by16), x2);
    x1 = _mm_xor_si128(fold(x1, by16), x3);
    x1 = _mm_xor_si128(fold(x1, by16), x4);
    for (; size >= 16; bytes += 16, size -= 16)
        x1 = _mm_xor_si128(fold(x1, by16), load(bytes));

    // 128 bits to 64, with 32 zero bits appended, then to 32.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(by16, x1, 0x01));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by4, 0x00));
    __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10), low32);
    t = _mm_clmulepi64_si128(t, barrett, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

bool canFold()
{
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return supported;
}
#endif

} // namespace

std::uint32_t crc32(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
#ifdef QUARN_CRC32_CLMUL
    if (size >= 64 && canFold()) {
        const std::size_t folded = size & ~std::size_t(15);
        crc = crcByFolding(crc, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    return ~crcByTables(crc, bytes, size);
}

} // namespace quarn::io
