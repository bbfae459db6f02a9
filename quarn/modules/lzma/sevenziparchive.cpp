/*
 * Lists the entries of a 7z archive as records and decodes a record's bytes when it is first
 * retrieved. buildRecords puts each entry's table position into the record's offset, and
 * retrieveImpl hands that position and the size back to the decoder. The decoded bytes stay in the
 * record, shared with its readers, until closeRecord drops them.
 */
#include "quarn/modules/lzma/sevenziparchive.h"

#include <limits>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/lzma/memoryowningbuffer.h"
#include "quarn/modules/lzma/sevenzipdecoder.h"

namespace quarn::lzma {

SevenZipArchive::SevenZipArchive() : m_decoder(std::make_unique<SevenZipDecoder>()) {}

// Defined here because destroying m_decoder needs the complete SevenZipDecoder, which the header
// only declares.
SevenZipArchive::~SevenZipArchive() = default;

const char* SevenZipArchive::extensions(int) const
{
    return "7z";
}

bool SevenZipArchive::isSafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() > 1 && name[1] == ':')
        return false;
    std::size_t start = 0;
    // Walks the components between slashes of either kind. The last one sets end to the name's
    // size, so start passes it and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Only a whole component counts: "a/../b" is rejected at its second component, while
        // "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool SevenZipArchive::buildRecords(std::istream& stream, std::vector<Record>& list)
{
    std::vector<SevenZipDecoder::Entry> entries;
    if (m_decoder->list(*stream.rdbuf(), entries, MAX_ENTRY_SIZE) != SevenZipDecoder::RESULT_OK) {
        QUARN_LOG(LOG_DEBUG) << "Not a readable 7z archive: " << m_decoder->getError() << std::endl;
        return false;
    }
    // The position must fit the 32 bits it is cast to below.
    if (entries.size() > std::numeric_limits<std::uint32_t>::max())
        return false;

    list.reserve(list.size() + entries.size());
    // The index also counts entries that are passed over, so when entry 1 is refused, entry 2
    // still gets offset 2 and extraction finds the right one.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        SevenZipDecoder::Entry& entry = entries[index];
        if (entry.directory && !entry.name.empty() && entry.name.back() == '/')
            entry.name.pop_back();
        if (!isSafeName(entry.name)) {
            QUARN_LOG(LOG_WARNING) << "Refusing 7z entry with unsafe name '" << entry.name << "'!" << std::endl;
            continue;
        }
        // The decoder still lists the first oversized entry it meets, so it is dropped here; this
        // also keeps the 32-bit cast of the size from truncating.
        if (entry.size > MAX_ENTRY_SIZE) {
            QUARN_LOG(LOG_WARNING) << "Refusing 7z entry '" << entry.name << "' of " << entry.size
                                   << " bytes!" << std::endl;
            continue;
        }
        Record record;
        record.name = entry.name;
        record.offset = static_cast<std::uint32_t>(index);
        record.modificationTime = static_cast<std::uint64_t>(entry.modificationTime);
        record.size = static_cast<std::uint32_t>(entry.size);
        list.push_back(std::move(record));
    }
    return true;
}

void SevenZipArchive::storeImpl(std::istream&, const std::string&, quarn::io::Codec*, std::vector<Record>&) {}

std::unique_ptr<std::streambuf> SevenZipArchive::retrieveImpl(std::istream& stream, Record& record)
{
    QUARN_LOG(LOG_DEBUG) << "Retrieving record " << record.name << std::endl;
    if (!record.data) {
        // Decoding goes into a local vector, so after a failure record.data is still null and the
        // next retrieval tries again.
        auto bytes = std::make_shared<std::vector<char>>();
        switch (m_decoder->extract(*stream.rdbuf(), record.offset, record.size, *bytes)) {
        case SevenZipDecoder::RESULT_OK:
            break;
        case SevenZipDecoder::RESULT_READ_ERROR:
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        case SevenZipDecoder::RESULT_FORMAT_ERROR:
            QUARN_LOG(LOG_DEBUG) << record.name << ": " << m_decoder->getError() << std::endl;
            QUARN_THROW(quarn::core::Exception, "Error extracting record from 7z archive");
        }
        record.data = std::move(bytes);
    }
    record.retrieved = true;
    return std::make_unique<MemoryOwningBuffer>(record.data);
}

void SevenZipArchive::closeRecord(Record& record)
{
    record.data.reset();
    record.retrieved = false;
}

} // namespace quarn::lzma
