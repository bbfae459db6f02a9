#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quarn::core {

// A short name of up to 12 letters and digits packed in base 37 into one
// integer, so names can be compared, sorted and stored as plain numbers.
// Letters fold to lower case; the first character must be a letter; any other
// character among the first twelve makes the code 0 (no name). Stored files
// and constant tables depend on the exact packing.
class Identifier
{
public:
    using Code = std::uint64_t;
    // Decoded texts by code; owns the texts, which live as long as the map.
    using CStringCache = std::map<Code, std::unique_ptr<char[]>>;

    static constexpr int MAX_LENGTH = 12;
    static constexpr Code BASE = 37;

    constexpr Identifier() = default;
    constexpr Identifier(const Identifier&) = default;
    constexpr Identifier& operator=(const Identifier&) = default;
    // A template so that Identifier(0) means the code and is not ambiguous
    // with the null text.
    template <std::integral Integer>
    constexpr explicit Identifier(Integer code) : m_code(static_cast<Code>(code))
    {
    }
    constexpr Identifier(const char* name) : m_code(encodeName(name)) {}
    Identifier(const std::string& name) : m_code(encodeName(name.c_str())) {}

    static constexpr Code encodeName(const char* name);
    static std::string decodeCode(Code code);
    static const char* toCString(CStringCache& cache, Code code);

    std::string decode() const { return decodeCode(m_code); }
    constexpr bool isValid() const { return m_code != 0; }
    constexpr Code code() const { return m_code; }

    constexpr bool operator==(const Identifier&) const = default;
    constexpr std::strong_ordering operator<=>(const Identifier&) const = default;

private:
    // The base-37 digit of a character, or -1 when it may not appear in a name.
    static constexpr int digitOf(char c)
    {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 1;
        if (c >= '0' && c <= '9')
            return c - '0' + 27;
        if (c == '\0')
            return 0;
        return -1;
    }

    Code m_code = 0;
};

constexpr Identifier::Code Identifier::encodeName(const char* name)
{
    if (!name)
        return 0;
    char first = name[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return 0;
    Code code = static_cast<Code>(digitOf(first));
    bool ended = false;
    // Characters after the twelfth are never read.
    for (int i = 1; i < MAX_LENGTH; ++i) {
        int digit = 0;
        if (!ended) {
            digit = digitOf(name[i]);
            if (digit < 0)
                return 0;
            ended = name[i] == '\0';
        }
        code = code * BASE + static_cast<Code>(digit);
    }
    return code;
}

} // namespace quarn::core
