/*
 * Scans the text once, stopping at the first character that breaks the rule.
 */
#include "quarn/core/isvalidid.h"

#include <cctype>

namespace quarn::core {

bool isValidID(const char* text)
{
    if (!text || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    int length = 1;
    for (const char* c = text + 1; *c; ++c, ++length) {
        // length counts the characters already accepted, so a thirteenth one fails.
        if (length >= 12 || !std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

} // namespace quarn::core
