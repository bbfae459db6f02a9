/*
 * Tests whether a string can serve as one path component.
 */
#include "apps/pebblewick/kernel/plainname.h"

namespace quarn::pebblewick::kernel {

bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    // Unsigned, so UTF-8 bytes above 0x7f don't compare as negative, hence below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

} // namespace quarn::pebblewick::kernel
