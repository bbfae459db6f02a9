#pragma once

#include <cstdint>
#include <istream>
#include <limits>
#include <string>

namespace quarn::serialize {

// A uint32 length and that many bytes. The length is checked against the
// bytes left before the stream's limit, so a corrupt length is a content
// error rather than a huge allocation.
void readBinaryString(std::istream& in, std::string& text,
                      std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

} // namespace quarn::serialize
