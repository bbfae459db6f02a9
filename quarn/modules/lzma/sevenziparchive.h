#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "quarn/io/archive.h"

namespace quarn::lzma {

class SevenZipDecoder;

// Read-only 7z archives. A record's offset holds its position in the
// archive's file table, by which it is extracted; its decoded bytes are
// kept while the record is retrieved.
class SevenZipArchive : public quarn::io::Archive
{
public:
    // Entries larger than this are not listed: they could not be held in memory.
    static constexpr std::uint64_t MAX_ENTRY_SIZE = 256u * 1024u * 1024u;

    SevenZipArchive();
    ~SevenZipArchive() override;

    // "7z" for every index.
    const char* extensions(int index) const override;
    bool buildRecords(std::istream& stream, std::vector<Record>& list) override;
    // Records cannot be added.
    void storeImpl(std::istream& stream, const std::string& name, quarn::io::Codec* codec,
                   std::vector<Record>& list) override;
    std::unique_ptr<std::streambuf> retrieveImpl(std::istream& stream, Record& record) override;
    // Also drops the decoded bytes; readers still open keep their share.
    void closeRecord(Record& record) override;

    // Names that would leave the directory they are unpacked to.
    static bool isSafeName(const std::string& name);

private:
    std::unique_ptr<SevenZipDecoder> m_decoder;
};

} // namespace quarn::lzma
