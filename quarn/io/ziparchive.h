#pragma once

#include "quarn/io/archive.h"

namespace quarn::io {

// Reads ZIP files by their local headers; entries whose sizes follow in a
// data descriptor are read through the central directory instead.
class ZIPArchive : public Archive
{
public:
    const char* extensions(int index) const override;
    bool buildRecords(std::istream& stream, std::vector<Record>& list) override;
    void storeImpl(std::istream& stream, const std::string& name, Codec* codec, std::vector<Record>& list) override;

private:
    void buildFromCentralDirectory(std::istream& stream, std::uint64_t fileSize, std::vector<Record>& list);
};

} // namespace quarn::io
