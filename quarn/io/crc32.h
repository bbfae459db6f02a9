#pragma once

#include <cstddef>
#include <cstdint>

namespace quarn::io {

// The CRC-32 of ZIP and IEEE 802.3 (reflected polynomial 0xEDB88320).
std::uint32_t crc32(const void* data, std::size_t size);

} // namespace quarn::io
