/*
 * Lists the entries of a ZIP file with codec, sizes, checksum and the position of their stored
 * data. It walks the local headers from the front of the file, and the first entry that leaves its
 * sizes open makes it start over from the central directory at the end. Both ways check positions
 * against the file or directory bounds before a record is added. A file that does not begin with a
 * local header is turned down with false, while a damaged one throws.
 */
#include "quarn/io/ziparchive.h"

#include "quarn/io/binaryio.h"

namespace quarn::io {

namespace {

constexpr std::uint32_t LOCAL_HEADER = 0x04034B50;
constexpr std::uint32_t CENTRAL_HEADER = 0x02014B50;
constexpr std::uint32_t END_OF_DIRECTORY = 0x06054B50;
// Bit 3 of the flags: checksum and sizes follow the data instead of standing in the local header.
constexpr std::uint16_t FLAG_DATA_DESCRIPTOR = 8;
// The fixed parts only, signature included; names, extra fields and comments come on top of these
// sizes.
constexpr std::uint64_t LOCAL_HEADER_SIZE = 30;
constexpr std::uint64_t CENTRAL_HEADER_SIZE = 46;
constexpr std::uint64_t END_RECORD_SIZE = 22;

// Method 0 is stored data; every other number is mapped to zlib.
quarn::core::Identifier codecOf(std::uint16_t method)
{
    return quarn::core::Identifier(method == 0 ? "verbatim" : "zlib");
}

[[noreturn]] void refuse(const std::string& what, std::uint64_t position, const char* file, int line,
                         const char* function)
{
    throw ContentException(what, static_cast<std::int32_t>(position), file, line, function);
}

std::uint64_t lengthOf(std::istream& stream)
{
    stream.clear();
    stream.seekg(0, std::ios::end);
    std::streamoff length = stream.tellg();
    // A stream that cannot tell its length counts as empty, so the bounds checks refuse its
    // entries.
    return length < 0 ? 0 : static_cast<std::uint64_t>(length);
}

std::string readName(std::istream& stream, std::uint16_t length)
{
    std::string name(length, '\0');
    stream.read(name.data(), length);
    if (stream.fail())
        throw FileReadException(QUARN_SOURCE_POSITION);
    return name;
}

// The end-of-central-directory record lies within the last 64 KiB + 22 bytes (its comment is at most 64 KiB).
std::uint64_t findEndOfDirectory(std::istream& stream, std::uint64_t fileSize)
{
    if (fileSize < END_RECORD_SIZE)
        refuse("ZIP central directory not found", 0, QUARN_SOURCE_POSITION);
    // A file of 100000 bytes is searched from 34443 on; one of up to 65557 bytes is read whole.
    std::uint64_t first = fileSize > END_RECORD_SIZE + 0xFFFF ? fileSize - END_RECORD_SIZE - 0xFFFF : 0;
    std::vector<char> tail(fileSize - first);
    stream.seekg(static_cast<std::streamoff>(first));
    stream.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (stream.fail())
        throw FileReadException(QUARN_SOURCE_POSITION);
    // Searches backwards, so the record nearest the end wins. The test runs before the decrement:
    // i starts at the last place where a whole record fits and reaches 0 without wrapping. A tail
    // of exactly 22 bytes is tried at 0 only.
    for (std::uint64_t i = tail.size() - END_RECORD_SIZE + 1; i-- > 0;) {
        // Put together from the highest byte down, which reads little-endian whatever the host's
        // byte order; the unsigned cast stops sign extension.
        std::uint32_t word = 0;
        for (int k = 3; k >= 0; --k)
            word = (word << 8) | static_cast<unsigned char>(tail[i + static_cast<std::uint64_t>(k)]);
        if (word == END_OF_DIRECTORY)
            return first + i;
    }
    refuse("ZIP central directory not found", fileSize, QUARN_SOURCE_POSITION);
}

} // namespace

const char* ZIPArchive::extensions(int index) const
{
    static const char* const EXTENSIONS[] = {"zip", "pk3", "pk4", "crf", "bos"};
    // The bound is the length of the table and must change with it; an index outside gives null.
    return index >= 0 && index < 5 ? EXTENSIONS[index] : nullptr;
}

bool ZIPArchive::buildRecords(std::istream& stream, std::vector<Record>& list)
{
    list.clear();
    const std::uint64_t fileSize = lengthOf(stream);
    stream.seekg(0);
    // A file too short for a signature fails the read: it is a broken archive.
    if (readValue<std::uint32_t>(stream) != LOCAL_HEADER)
        return false;
    std::uint32_t signature = LOCAL_HEADER;
    while (signature == LOCAL_HEADER) {
        // The signature has just been read, so the header began 4 bytes back. This holds for the
        // first entry and for later ones.
        const std::uint64_t header = static_cast<std::uint64_t>(stream.tellg()) - 4;
        if (header + LOCAL_HEADER_SIZE > fileSize)
            refuse("Truncated ZIP local header", header, QUARN_SOURCE_POSITION);
        // The fields are read strictly in file order, so even unused ones must be read to reach
        // the next.
        readValue<std::uint16_t>(stream);
        std::uint16_t flags = readValue<std::uint16_t>(stream);
        std::uint16_t method = readValue<std::uint16_t>(stream);
        if (flags & FLAG_DATA_DESCRIPTOR) {
            // The sizes that follow are not known here; only the central
            // directory can tell where this entry and the next ones are.
            buildFromCentralDirectory(stream, fileSize, list);
            return true;
        }
        // Modification time and date, not kept.
        readValue<std::uint32_t>(stream);
        Record record;
        record.codec = codecOf(method);
        record.checksum = readValue<std::uint32_t>(stream);
        record.storedSize = readValue<std::uint32_t>(stream);
        record.size = readValue<std::uint32_t>(stream);
        std::uint16_t nameLength = readValue<std::uint16_t>(stream);
        std::uint16_t extraLength = readValue<std::uint16_t>(stream);
        // With the header at 0, an 8-byte name and no extra field the data starts at 38. If 100
        // bytes are stored, the next signature is at 138 and the file needs at least 142 bytes.
        // The 64-bit sum cannot wrap.
        const std::uint64_t data = header + LOCAL_HEADER_SIZE + nameLength + extraLength;
        // Every entry is followed at least by the next signature.
        if (data + record.storedSize + 4 > fileSize)
            refuse("ZIP entry runs past the end of the file", header, QUARN_SOURCE_POSITION);
        record.name = readName(stream, nameLength);
        record.offset = static_cast<std::uint32_t>(data);
        list.push_back(std::move(record));
        // Seeks past the extra field and the data. The size is taken from the list because record
        // has been moved from.
        stream.seekg(static_cast<std::streamoff>(data + list.back().storedSize));
        // Any signature other than that of a local header ends the walk.
        signature = readValue<std::uint32_t>(stream);
    }
    return true;
}

void ZIPArchive::buildFromCentralDirectory(std::istream& stream, std::uint64_t fileSize, std::vector<Record>& list)
{
    // Drops what the walk over the local headers gathered before it met the flag, so no entry is
    // listed twice.
    list.clear();
    const std::uint64_t end = findEndOfDirectory(stream, fileSize);
    stream.clear();
    // The total entry count is at offset 10 of the end record, followed by the size and the start
    // of the directory.
    stream.seekg(static_cast<std::streamoff>(end + 10));
    std::uint16_t count = readValue<std::uint16_t>(stream);
    std::uint64_t directorySize = readValue<std::uint32_t>(stream);
    std::uint64_t directory = readValue<std::uint32_t>(stream);
    // The directory must end no later than the end record begins.
    if (directory + directorySize > end)
        refuse("ZIP central directory out of bounds", end, QUARN_SOURCE_POSITION);

    std::uint64_t position = directory;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (position + CENTRAL_HEADER_SIZE > directory + directorySize)
            refuse("ZIP central directory truncated", position, QUARN_SOURCE_POSITION);
        stream.seekg(static_cast<std::streamoff>(position));
        if (readValue<std::uint32_t>(stream) != CENTRAL_HEADER)
            refuse("Bad ZIP central directory entry", position, QUARN_SOURCE_POSITION);
        // Skips the versions and flags; the compression method is at offset 10.
        stream.seekg(static_cast<std::streamoff>(position + 10));
        Record record;
        record.codec = codecOf(readValue<std::uint16_t>(stream));
        readValue<std::uint32_t>(stream);
        record.checksum = readValue<std::uint32_t>(stream);
        record.storedSize = readValue<std::uint32_t>(stream);
        record.size = readValue<std::uint32_t>(stream);
        std::uint16_t nameLength = readValue<std::uint16_t>(stream);
        std::uint16_t extraLength = readValue<std::uint16_t>(stream);
        std::uint16_t commentLength = readValue<std::uint16_t>(stream);
        // Offset 42 holds the position of the local header. The name follows at 46, so it can be
        // read without another seek.
        stream.seekg(static_cast<std::streamoff>(position + 42));
        std::uint64_t header = readValue<std::uint32_t>(stream);
        record.name = readName(stream, nameLength);
        // Worked out before the stream leaves for the local header; the next round seeks back to
        // the directory with it.
        position += CENTRAL_HEADER_SIZE + nameLength + extraLength + commentLength;
        if (position > directory + directorySize)
            refuse("ZIP central directory truncated", position, QUARN_SOURCE_POSITION);

        // Entries lie before the directory, so its start is the limit here rather than the file's
        // end.
        if (header + LOCAL_HEADER_SIZE > directory)
            refuse("ZIP entry '" + record.name + "' out of bounds", header, QUARN_SOURCE_POSITION);
        stream.seekg(static_cast<std::streamoff>(header));
        if (readValue<std::uint32_t>(stream) != LOCAL_HEADER)
            refuse("Bad ZIP local header for '" + record.name + "'", header, QUARN_SOURCE_POSITION);
        // The local header has its own name and extra lengths, and the extra field may differ from
        // the directory's, so only these give the start of the data. A header at 1000 with an
        // 8-byte name and 28 extra bytes puts it at 1066.
        stream.seekg(static_cast<std::streamoff>(header + 26));
        std::uint64_t localName = readValue<std::uint16_t>(stream);
        std::uint64_t localExtra = readValue<std::uint16_t>(stream);
        const std::uint64_t data = header + LOCAL_HEADER_SIZE + localName + localExtra;
        // The stored size is the directory's, since the local header may leave it open.
        if (data + record.storedSize > directory)
            refuse("ZIP entry '" + record.name + "' out of bounds", header, QUARN_SOURCE_POSITION);
        record.offset = static_cast<std::uint32_t>(data);
        list.push_back(std::move(record));
    }
}

void ZIPArchive::storeImpl(std::istream&, const std::string&, Codec*, std::vector<Record>&) {}

} // namespace quarn::io
