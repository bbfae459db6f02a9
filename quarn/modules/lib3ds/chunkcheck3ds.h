#pragma once

#include <cstddef>
#include <cstdint>

namespace quarn::lib3ds {

// Checks the chunk tree of a 3DS file before lib3ds reads it: lib3ds trusts
// chunk lengths and element counts, so the file must start with the main
// chunk, every chunk must lie inside its parent, every array and key list
// must fit its chunk, and material groups may only name faces that exist.
// Returns an empty text when the file is sound, else what is wrong.
const char* checkChunks3ds(const std::uint8_t* data, std::size_t size);

// Whether the bytes start like a 3DS file (the main chunk's id).
bool looksLike3ds(const std::uint8_t* data, std::size_t size);

} // namespace quarn::lib3ds
