// Identifier packing on arbitrary bytes: a name that encodes decodes to its
// lower-case first twelve characters and encodes back to the same code;
// arbitrary codes decode without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quarn/core/identifier.h"

using quarn::core::Identifier;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name(reinterpret_cast<const char*>(data), size);
    Identifier::Code code = Identifier::encodeName(name.c_str());
    constexpr Identifier::Code limit = 27ull * 37 * 37 * 37 * 37 * 37 * 37 * 37 * 37 * 37 * 37 * 37;
    if (code >= limit)
        std::abort();
    if (code != 0) {
        std::string decoded = Identifier::decodeCode(code);
        std::string expected = name.substr(0, std::strlen(name.c_str())).substr(0, 12);
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (decoded != expected || Identifier::encodeName(decoded.c_str()) != code)
            std::abort();
    }
    if (size >= sizeof(Identifier::Code)) {
        Identifier::Code raw;
        std::memcpy(&raw, data, sizeof(raw));
        std::string text = Identifier::decodeCode(raw);
        if (text.size() > 12)
            std::abort();
    }
    return 0;
}
