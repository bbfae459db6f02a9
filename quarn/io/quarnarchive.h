#pragma once

#include "quarn/io/archive.h"

namespace quarn::io {

// The engine's own archive: entries between a magic and an 8-byte trailer
// that points at the magic.
class QuarnArchive : public Archive
{
public:
    static constexpr std::uint32_t ENTRY_HEADER_SIZE = 32;
    // Longer names are taken for corruption rather than read.
    static constexpr std::uint32_t MAX_NAME_LENGTH = 4096;

    bool buildRecords(std::istream& stream, std::vector<Record>& list) override;
    void storeImpl(std::istream& stream, const std::string& name, Codec* codec, std::vector<Record>& list) override;
};

} // namespace quarn::io
