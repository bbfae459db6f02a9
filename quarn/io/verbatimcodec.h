#pragma once

#include "quarn/io/codec.h"

namespace quarn::io {

// Stores bytes unchanged; the checksum is the CRC-32 of the output.
class VerbatimCodec : public Codec
{
public:
    VerbatimCodec() : Codec(quarn::core::Identifier("verbatim")) {}

    std::uint32_t encode(std::vector<char>& output, const std::vector<char>& input) override;
    std::uint32_t decode(std::vector<char>& output, const std::vector<char>& input) override;
};

} // namespace quarn::io
