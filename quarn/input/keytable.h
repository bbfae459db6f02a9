#pragma once

#include <cstdint>
#include <vector>

#include "quarn/core/identifier.h"

namespace quarn::input {

// Key codes run from 0 to MAX_KEY_CODE; each named key has a short lower-case
// name that settings, scripts and messages use.
constexpr int MAX_KEY_CODE = 322;
constexpr int KEY_CODE_COUNT = MAX_KEY_CODE + 1;

// The key codes as a type of their own, so scripts see them by name.
enum KeyCode : std::int32_t
{
};

struct KeyTableRow
{
    const char* name;
    int code;
};

// The named keys in table order.
const std::vector<KeyTableRow>& keyTable();

// 0 when no key has that exact name.
int keyCodeFromName(const char* name);
int keyCodeFromIdentifier(quarn::core::Identifier id);
// Null for codes without a name and outside 0 to MAX_KEY_CODE.
const char* keyName(int code);
// Indexed by key code; 0 where a code has no name.
const std::vector<quarn::core::Identifier>& keyIdentifiers();

// The characters of a German keyboard layout with Shift or AltGr held;
// 0 means no character.
int shiftedCharacter(int code);
int altGrCharacter(int code);

} // namespace quarn::input
