#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

struct archive;

namespace quarn::lzma {

// Reads 7z archives through libarchive from a stream buffer. Entries are
// numbered in the order of the archive's file table. The reader stays open
// after an extraction, so asking for a later entry continues where the last
// one ended and a solid block is decoded once for consecutive entries.
class SevenZipDecoder
{
public:
    struct Entry
    {
        std::string name; // UTF-8
        std::uint64_t size = 0;
        std::int64_t modificationTime = 0; // seconds since 1970, 0 when not stored
        bool directory = false;
    };

    enum Result
    {
        RESULT_OK,
        RESULT_READ_ERROR, // the stream buffer failed
        RESULT_FORMAT_ERROR // not 7z, damaged, encrypted or an unsupported method
    };

    SevenZipDecoder();
    ~SevenZipDecoder();
    SevenZipDecoder(const SevenZipDecoder&) = delete;
    SevenZipDecoder& operator=(const SevenZipDecoder&) = delete;

    // Reads the whole file table, decoding every entry on the way. The
    // entries after one that cannot be decoded, or that claims more than
    // largest bytes, are left out: none of them could be reached without
    // decoding it. That one is listed undecoded.
    Result list(std::streambuf& source, std::vector<Entry>& entries, std::uint64_t largest);

    // Decodes entry number index, which must hold exactly size bytes.
    Result extract(std::streambuf& source, std::size_t index, std::uint64_t size, std::vector<char>& bytes);

    // Text of the last failure, for the log.
    const std::string& getError() const { return m_error; }

private:
    friend struct SevenZipSource;

    Result open(std::streambuf& source);
    void close();
    Result fail(Result result);
    // Reads the current entry to its end, which must come after exactly size
    // bytes; bytes, when given, receives them.
    Result readData(std::uint64_t size, std::vector<char>* bytes);

    struct archive* m_archive = nullptr;
    std::streambuf* m_source = nullptr;
    std::int64_t m_position = 0;
    std::size_t m_nextEntry = 0;
    bool m_readError = false;
    std::vector<char> m_readBuffer;
    std::string m_error;
};

} // namespace quarn::lzma
