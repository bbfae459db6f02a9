/*
 * Copies the input in either direction and returns the CRC-32 of the copy, so encoding and
 * decoding the same bytes give equal checksums.
 */
#include "quarn/io/verbatimcodec.h"

#include "quarn/io/crc32.h"

namespace quarn::io {

std::uint32_t VerbatimCodec::encode(std::vector<char>& output, const std::vector<char>& input)
{
    output = input;
    return crc32(output.data(), output.size());
}

std::uint32_t VerbatimCodec::decode(std::vector<char>& output, const std::vector<char>& input)
{
    output = input;
    return crc32(output.data(), output.size());
}

} // namespace quarn::io
