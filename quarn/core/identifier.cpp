/*
 * Turns packed codes back into text, and caches those texts for callers that need a lasting C
 * string.
 */
#include "quarn/core/identifier.h"

#include <cstring>

namespace quarn::core {

std::string Identifier::decodeCode(Code code)
{
    char text[MAX_LENGTH + 1] = {};
    // The remainder yields the last digit first, so the text fills from the end; digit 3 becomes
    // 'c' and 28 becomes '1'.
    for (int i = MAX_LENGTH - 1; i >= 0; --i) {
        int digit = static_cast<int>(code % BASE);
        code /= BASE;
        if (digit == 0)
            text[i] = '\0';
        else if (digit <= 26)
            text[i] = static_cast<char>('a' + digit - 1);
        else
            text[i] = static_cast<char>('0' + digit - 27);
    }
    // A 0 digit inside ends the text there.
    return std::string(text);
}

const char* Identifier::toCString(CStringCache& cache, Code code)
{
    auto found = cache.find(code);
    if (found != cache.end())
        return found->second.get();
    std::string text = decodeCode(code);
    // A separate array keeps its address as the map grows.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return cache.emplace(code, std::move(copy)).first->second.get();
}

} // namespace quarn::core
