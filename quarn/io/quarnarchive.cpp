/*
 * Lists the entries of an archive and makes the record for a new one. Reading starts at the end:
 * the last 8 bytes lead to the magic, and from there each entry header gives the position where
 * its entry ends and the next one begins. Storing encodes the rest of an input stream with the
 * given codec and appends a record of its sizes and checksum.
 */
#include "quarn/io/quarnarchive.h"

#include "quarn/core/logger.h"
#include "quarn/io/binaryio.h"
#include "quarn/io/verbatimcodec.h"

namespace quarn::io {

namespace {

constexpr std::uint64_t MAGIC = quarn::core::Identifier::encodeName("quarn");

[[noreturn]] void refuseEntry(const std::string& what, std::uint64_t position, const char* file, int line,
                              const char* function)
{
    throw ContentException(what, static_cast<std::int32_t>(position), file, line, function);
}

} // namespace

bool QuarnArchive::buildRecords(std::istream& stream, std::vector<Record>& list)
{
    list.clear();
    // A fail state left from earlier use would turn the seek below into a no-op.
    stream.clear();
    // A file too short for its trailer, or whose trailer points past its
    // end, fails the read there: it is a broken archive, not a foreign file.
    stream.seekg(-8, std::ios::end);
    const std::streamoff trailerAt = stream.tellg();
    // Only the low 32 bits are the position of the magic; the high half is masked off.
    const std::uint64_t magicPosition = readValue<std::uint64_t>(stream) & 0xFFFFFFFFu;
    const std::uint64_t trailer = static_cast<std::uint64_t>(trailerAt);
    stream.seekg(static_cast<std::streamoff>(magicPosition));
    if (readValue<std::uint64_t>(stream) != MAGIC)
        return false;

    // Every entry must lie between the magic and the trailer and after the
    // previous one, so a corrupt file can neither loop nor reach outside.
    std::uint64_t position = magicPosition + 8;
    while (position < trailer) {
        if (position + ENTRY_HEADER_SIZE > trailer)
            refuseEntry("Truncated archive entry header", position, QUARN_SOURCE_POSITION);
        // The end of this entry, counted from the start of the stream. It is held in 64 bits so
        // that the sums below cannot wrap.
        std::uint64_t next = readValue<std::uint32_t>(stream);
        // The value is dropped, but the read keeps the later fields in step; together the fields
        // make up the 32 header bytes.
        readValue<std::uint32_t>(stream);
        Record record;
        record.codec = quarn::core::Identifier(readValue<std::uint64_t>(stream));
        record.size = readValue<std::uint32_t>(stream);
        record.storedSize = readValue<std::uint32_t>(stream);
        record.checksum = readValue<std::uint32_t>(stream);
        std::uint32_t nameLength = readValue<std::uint32_t>(stream);
        if (nameLength > MAX_NAME_LENGTH)
            refuseEntry("Archive entry name too long", position, QUARN_SOURCE_POSITION);
        // The first test keeps next - storedSize from wrapping below zero. With position 8, a
        // 5-byte name and 100 stored bytes, the data can start at 45 at the earliest, so next must
        // be at least 145. Passing also proves next > position, which makes the loop advance.
        if (record.storedSize > next || next > trailer ||
            position + ENTRY_HEADER_SIZE + nameLength > next - record.storedSize)
            refuseEntry("Archive entry out of bounds", position, QUARN_SOURCE_POSITION);
        record.name.resize(nameLength);
        stream.read(record.name.data(), nameLength);
        if (stream.fail())
            throw FileReadException(QUARN_SOURCE_POSITION);
        // The stored bytes are the last ones of the entry, so their start is counted back from its
        // end.
        record.offset = static_cast<std::uint32_t>(next - record.storedSize);
        list.push_back(std::move(record));
        position = next;
        stream.seekg(static_cast<std::streamoff>(position));
    }
    return true;
}

void QuarnArchive::storeImpl(std::istream& stream, const std::string& name, Codec* codec, std::vector<Record>& list)
{
    std::streamoff start = stream.tellg();
    stream.seekg(0, std::ios::end);
    std::streamoff end = stream.tellg();
    stream.seekg(start);
    std::vector<char> input(static_cast<std::size_t>(end - start));
    stream.read(input.data(), static_cast<std::streamsize>(input.size()));
    if (stream.fail())
        throw FileReadException(QUARN_SOURCE_POSITION);

    static VerbatimCodec defaultCodec;
    // Without a codec the bytes are stored unchanged.
    Codec& used = codec ? *codec : defaultCodec;
    std::vector<char> stored;
    Record record;
    record.checksum = used.encode(stored, input);
    record.name = name;
    // Header plus name, so a 5-character name gives 37; buildRecords counts its offsets from the
    // start of the stream instead.
    record.offset = ENTRY_HEADER_SIZE + static_cast<std::uint32_t>(name.size());
    record.codec = used.getIdentifier();
    record.size = static_cast<std::uint32_t>(input.size());
    record.storedSize = static_cast<std::uint32_t>(stored.size());
    list.push_back(record);

    // Empty input counts as 100% rather than dividing by zero; 50 bytes stored for 200 give 25%.
    float ratio = record.size ? float(record.storedSize) * 100.0f / float(record.size) : 100.0f;
    QUARN_LOG(LOG_DEBUG) << "stored '" << name << "' to archive using " << used.getIdentifier().decode()
                         << " codec (ratio: " << ratio << "%)" << std::endl;
}

} // namespace quarn::io
