// The number texts of the float and int validators on arbitrary bytes: no
// fault, a text is accepted exactly when it has the validators' form and fits
// its type, and what is written back is the value's canonical form.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quarn/modules/gui/numbertext.h"

namespace numbertext = quarn::gui::numbertext;

namespace {

// Digits, '-' only first (when allowed), at most `points` points, not empty.
bool hasForm(const std::string& text, bool minus, int points)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0 && minus)
            continue;
        if (c == '.' && points-- > 0)
            continue;
        return false;
    }
    return true;
}

void checkFloat(const std::string& text)
{
    bool accepted = numbertext::isFloatText(text);
    bool form = hasForm(text, true, 1);
    errno = 0;
    float value = std::strtof(text.c_str(), nullptr);
    bool overflows = errno == ERANGE && std::isinf(value);
    if (accepted != (form && !overflows))
        std::abort();
    if (!accepted)
        return;
    bool tiny = errno == ERANGE; // too small for a float: may read as zero
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", double(value));
    std::string canonical = numbertext::canonicalFloat(text);
    bool zero = canonical == "0" || canonical == "-0";
    if (canonical != expected && !((tiny || value == 0.0f) && zero))
        std::abort();
    // The canonical form is a fixed point: accepted again, written back alike.
    if (canonical.find('e') == std::string::npos &&
        (!numbertext::isFloatText(canonical) || numbertext::canonicalFloat(canonical) != canonical))
        std::abort();
}

void checkInt(const std::string& text, bool isUnsigned)
{
    bool accepted = numbertext::isIntText(text, isUnsigned);
    bool form = hasForm(text, !isUnsigned, 0);
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    bool fits = errno != ERANGE && (isUnsigned ? value >= 0 && value <= UINT_MAX : value >= INT_MIN && value <= INT_MAX);
    if (accepted != (form && fits))
        std::abort();
    if (!accepted)
        return;
    std::string canonical = numbertext::canonicalInt(text, isUnsigned);
    if (canonical != std::to_string(value))
        std::abort();
    if (!numbertext::isIntText(canonical, isUnsigned) || numbertext::canonicalInt(canonical, isUnsigned) != canonical)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Texts with an embedded NUL byte are cut there by the C oracles; the
    // fields never hold one either.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    checkFloat(text);
    checkInt(text, false);
    checkInt(text, true);
    return 0;
}
