// Opens arbitrary bytes as a 7z archive and reads back every record it lists,
// forwards and then backwards, so the decoder both continues and starts over.
// Run with ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=2048:
// libarchive asks for memory by sizes read from the header (gigabytes for a
// damaged one) and copes when it is refused, as it is on a real machine.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/modules/lzma/sevenziparchive.h"

namespace {

// Malformed input is answered with exceptions by the thousand; a stack trace
// for each would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

std::uint32_t crc32(const unsigned char* bytes, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint64_t readLittleEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void writeLittleEndian32(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Mutations rarely keep the two header checksums right, and then the reader
// stops at once; fixing them lets mutated headers and data get parsed.
void fixChecksums(std::string& file)
{
    auto* bytes = reinterpret_cast<unsigned char*>(file.data());
    if (file.size() < 32 || file.compare(0, 6, "7z\xBC\xAF\x27\x1C") != 0)
        return;
    const std::uint64_t offset = readLittleEndian(bytes + 12, 8);
    const std::uint64_t size = readLittleEndian(bytes + 20, 8);
    const std::uint64_t room = file.size() - 32;
    if (offset <= room && size <= room - offset)
        writeLittleEndian32(bytes + 28, crc32(bytes + 32 + offset, std::size_t(size)));
    writeLittleEndian32(bytes + 8, crc32(bytes + 12, 20));
}

void readRecord(quarn::lzma::SevenZipArchive& archive, int index)
{
    try {
        std::unique_ptr<std::streambuf> buffer = archive.retrieve(index);
        if (!buffer)
            return;
        std::istream in(buffer.get());
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() != archive.getRecords()[std::size_t(index)].size)
            __builtin_trap();
        archive.closeRecord(archive.getRecords()[std::size_t(index)]);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refused archives are logged; a million of those lines only slow the run.
    static const int previous = quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_ERROR);
    (void)previous;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fixChecksums(bytes);
    std::stringbuf file(bytes, std::ios::in);
    quarn::lzma::SevenZipArchive archive;
    archive.setStreamBuffer(&file);
    std::istream stream(&file);
    if (!archive.buildRecords(stream, archive.getRecords()))
        return 0;
    const int count = int(archive.getRecords().size());
    for (int index = 0; index < count; ++index)
        readRecord(archive, index);
    for (int index = count - 1; index >= 0; --index)
        readRecord(archive, index);
    return 0;
}
