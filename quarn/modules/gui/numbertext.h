#pragma once

#include <string>

// The number texts that the number validators accept and the canonical form
// they write back. Everything here ignores the process's locale: a field
// must read "2.5" as two and a half under any locale.
namespace quarn::gui::numbertext {

// Digits, a minus sign only as the first byte, at most one point, not empty,
// and not beyond the float range. A lone minus sign or point is accepted.
bool isFloatText(const std::string& text);

// Digits, a minus sign only as the first byte unless unsigned, not empty, and
// within the int (or unsigned int) range. A lone minus sign is accepted.
bool isIntText(const std::string& text, bool isUnsigned);

// The float read from an accepted text, formatted with six significant digits
// as "%g" would ("1.50" gives "1.5"); "0" where no number can be read.
std::string canonicalFloat(const std::string& text);

// The int (or unsigned int) read from an accepted text in decimal ("007"
// gives "7"); "0" where no number can be read.
std::string canonicalInt(const std::string& text, bool isUnsigned);

} // namespace quarn::gui::numbertext
