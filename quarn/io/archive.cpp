/*
 * Looks up named records and hands out readers over their decoded bytes. retrieve checks the index
 * and the stream buffer, then retrieveImpl answers from the cached block or reads, decodes and
 * verifies the stored bytes. A record is cached only after both its checksum and its size have
 * matched, so later retrievals skip the stream and the checks.
 */
#include "quarn/io/archive.h"

#include <algorithm>

#include "quarn/io/binaryioexception.h"
#include "quarn/io/sharedblockbuffer.h"
#include "quarn/io/verbatimcodec.h"

namespace quarn::io {

namespace {

std::uint64_t streamLength(std::istream& stream)
{
    // A fail bit left by earlier use would make seekg do nothing and tellg answer -1. The stream
    // is left at its end, so the caller must seek before it reads.
    stream.clear();
    stream.seekg(0, std::ios::end);
    std::streamoff length = stream.tellg();
    return length < 0 ? 0 : static_cast<std::uint64_t>(length);
}

} // namespace

Archive::~Archive() { clear(); }

const char* Archive::extensions(int) const { return nullptr; }

void Archive::removeRecord(const Record& record)
{
    // The offset identifies a record, not its name. Erasing shifts the records behind it, so
    // indices got earlier from findRecord may be stale.
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [&](const Record& candidate) { return candidate.offset == record.offset; });
    if (found != m_records.end())
        m_records.erase(found);
}

std::unique_ptr<std::streambuf> Archive::retrieveImpl(std::istream& stream, Record& record)
{
    if (record.data) {
        record.retrieved = true;
        return std::make_unique<SharedBlockBuffer>(record.data);
    }
    std::string codecName = record.codec.isValid() ? record.codec.decode() : "quarn::io::VerbatimCodec";
    if (codecName != "verbatim")
        QUARN_THROW(quarn::core::Exception, "Unknown codec '" + codecName + "'!");

    // The stored size comes from the file: never allocate more than the file holds.
    std::uint64_t length = streamLength(stream);
    // Added in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus size 0x20 would
    // give 0x10 and pass.
    if (std::uint64_t(record.offset) + record.storedSize > length)
        throw ContentException("Record '" + record.name + "' lies beyond the end of the archive",
                               static_cast<std::int32_t>(record.offset), QUARN_SOURCE_POSITION);
    std::vector<char> stored(record.storedSize);
    stream.seekg(record.offset);
    stream.read(stored.data(), static_cast<std::streamsize>(stored.size()));
    if (stream.fail()) {
        // A failed read answers null, while content that does not match throws.
        stream.clear();
        return nullptr;
    }

    VerbatimCodec codec;
    auto decoded = std::make_shared<std::vector<char>>();
    std::uint32_t checksum = codec.decode(*decoded, stored);
    if (checksum != record.checksum)
        throw ContentException("Checksum mismatch in record '" + record.name + "'",
                               static_cast<std::int32_t>(record.offset), QUARN_SOURCE_POSITION);
    if (decoded->size() != record.size)
        throw ContentException("Size mismatch in record '" + record.name + "'",
                               static_cast<std::int32_t>(record.offset), QUARN_SOURCE_POSITION);
    record.data = std::move(decoded);
    record.retrieved = true;
    return std::make_unique<SharedBlockBuffer>(record.data);
}

void Archive::closeRecord(Record& record) { record.retrieved = false; }

void Archive::clear()
{
    m_records.clear();
    // The buffer is borrowed: it is forgotten here, not deleted.
    m_streamBuffer = nullptr;
}

int Archive::findRecord(const std::string& name) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<std::streambuf> Archive::retrieve(int index)
{
    // The -1 of findRecord may be passed straight in and gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_records.size() || !m_streamBuffer)
        return nullptr;
    std::istream stream(m_streamBuffer);
    return retrieveImpl(stream, m_records[static_cast<std::size_t>(index)]);
}

} // namespace quarn::io
