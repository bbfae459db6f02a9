#pragma once

namespace quarn::core {

// Whether a text can be an Identifier's name: a letter, then letters or
// digits, twelve characters at most. Null and empty texts are not.
bool isValidID(const char* text);

} // namespace quarn::core
