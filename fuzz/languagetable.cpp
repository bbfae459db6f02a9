// Language tables from untrusted bytes: the tokenizer alone, then the whole
// table parser, both reading from memory, and the bytes as a text to
// translate.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "apps/pebblewick/localization/languagetable.h"
#include "quarn/core/logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int quiet = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream tokens(bytes);
    quarn::pebblewick::TokenPosition position{"fuzz.csv", 1};
    std::wstring cell;
    while (quarn::pebblewick::readToken(cell, tokens, &position) != quarn::pebblewick::TOKEN_END_OF_FILE) {
    }

    for (const char* language : {"de", "en"}) {
        std::istringstream in(bytes);
        quarn::pebblewick::LanguageTable table;
        quarn::pebblewick::parseLanguageTable(in, table, language, "fuzz.csv");
        (void)quarn::pebblewick::translate(table, "Yes, really");
        // The input as an English text, found in the table or not: what comes
        // back is characters, never a surrogate or a value beyond 16 bits.
        for (wchar_t character : quarn::pebblewick::translate(table, bytes))
            if (static_cast<std::uint32_t>(character) > 0xFFFF ||
                (character >= 0xD800 && character <= 0xDFFF))
                __builtin_trap();
    }
    return 0;
}
