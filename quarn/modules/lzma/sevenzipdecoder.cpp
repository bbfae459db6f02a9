#include "quarn/modules/lzma/sevenzipdecoder.h"

#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <locale.h>

#include "quarn/core/logger.h"

namespace quarn::lzma {

namespace {

constexpr std::size_t kReadBufferSize = 16384;
constexpr std::uint64_t kInitialReserve = 1u << 20;

// libarchive converts the UTF-16 names of 7z entries into the character set
// of the current locale; under the C locale any name outside ASCII fails.
// The thread switches to a UTF-8 locale while libarchive works.
class Utf8Locale
{
public:
    Utf8Locale()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        if (utf8)
            m_previous = uselocale(utf8);
    }
    ~Utf8Locale()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t m_previous = locale_t(0);
};

} // namespace

// The libarchive input callbacks. They work on the stream buffer directly
// and seek it before every read, so that other users of the same file may
// move its position between two extractions.
struct SevenZipSource
{
    static std::int64_t endOf(SevenZipDecoder& self)
    {
        return std::int64_t(self.m_source->pubseekoff(0, std::ios_base::end, std::ios_base::in));
    }

    static la_ssize_t read(struct archive* archive, void* data, const void** buffer)
    {
        auto& self = *static_cast<SevenZipDecoder*>(data);
        *buffer = self.m_readBuffer.data();
        if (self.m_source->pubseekpos(self.m_position, std::ios_base::in) != std::streampos(self.m_position)) {
            self.m_readError = true;
            archive_set_error(archive, EIO, "Cannot seek in archive stream");
            return ARCHIVE_FATAL;
        }
        const std::streamsize got =
            self.m_source->sgetn(self.m_readBuffer.data(), std::streamsize(self.m_readBuffer.size()));
        self.m_position += got;
        return la_ssize_t(got);
    }

    static la_int64_t seek(struct archive* archive, void* data, la_int64_t offset, int whence)
    {
        auto& self = *static_cast<SevenZipDecoder*>(data);
        const std::int64_t end = endOf(self);
        std::int64_t base = 0;
        if (whence == SEEK_CUR)
            base = self.m_position;
        else if (whence == SEEK_END)
            base = end;
        else if (whence != SEEK_SET)
            return ARCHIVE_FATAL;
        if (end < 0 || (offset > 0 && base > end - offset) || base + offset < 0) {
            archive_set_error(archive, EINVAL, "Seek outside the archive stream");
            return ARCHIVE_FATAL;
        }
        self.m_position = base + offset;
        return self.m_position;
    }

    static la_int64_t skip(struct archive*, void* data, la_int64_t request)
    {
        auto& self = *static_cast<SevenZipDecoder*>(data);
        const std::int64_t end = endOf(self);
        if (request <= 0 || end < self.m_position)
            return 0;
        const std::int64_t skipped = std::min<std::int64_t>(request, end - self.m_position);
        self.m_position += skipped;
        return skipped;
    }
};

SevenZipDecoder::SevenZipDecoder() : m_readBuffer(kReadBufferSize) {}

SevenZipDecoder::~SevenZipDecoder()
{
    close();
}

SevenZipDecoder::Result SevenZipDecoder::open(std::streambuf& source)
{
    close();
    m_source = &source;
    m_position = 0;
    m_nextEntry = 0;
    m_readError = false;
    m_archive = archive_read_new();
    if (!m_archive) {
        m_error = "Out of memory";
        return RESULT_FORMAT_ERROR;
    }
    archive_read_support_format_7zip(m_archive);
    archive_read_set_read_callback(m_archive, &SevenZipSource::read);
    archive_read_set_seek_callback(m_archive, &SevenZipSource::seek);
    archive_read_set_skip_callback(m_archive, &SevenZipSource::skip);
    archive_read_set_callback_data(m_archive, this);
    if (archive_read_open1(m_archive) != ARCHIVE_OK)
        return fail(RESULT_FORMAT_ERROR);
    return RESULT_OK;
}

void SevenZipDecoder::close()
{
    if (m_archive)
        archive_read_free(m_archive);
    m_archive = nullptr;
    m_source = nullptr;
    m_nextEntry = 0;
}

SevenZipDecoder::Result SevenZipDecoder::fail(Result result)
{
    if (m_archive && archive_error_string(m_archive))
        m_error = archive_error_string(m_archive);
    else
        m_error = "Unknown 7z error";
    if (m_readError)
        result = RESULT_READ_ERROR;
    close();
    return result;
}

// Every entry that is passed, in the listing or on the way to another, is
// decoded rather than left for libarchive to skip. Before its first data
// read libarchive skips by only counting the bytes, and drops them from the
// block when it decodes it for a later entry, or for a link whose target it
// reads with the header; a block that ends before that count never returns
// from the drop, and none of our callbacks is called in the loop.
SevenZipDecoder::Result SevenZipDecoder::list(std::streambuf& source, std::vector<Entry>& entries,
                                              std::uint64_t largest)
{
    Utf8Locale utf8;
    if (Result result = open(source); result != RESULT_OK)
        return result;
    for (;;) {
        struct archive_entry* header = nullptr;
        const int status = archive_read_next_header(m_archive, &header);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return fail(RESULT_FORMAT_ERROR);
        ++m_nextEntry;
        Entry entry;
        const char* name = archive_entry_pathname_utf8(header);
        if (!name) {
            m_error = "Entry name is not valid UTF-16";
            return fail(RESULT_FORMAT_ERROR);
        }
        entry.name = name;
        entry.size = archive_entry_size_is_set(header) ? std::uint64_t(archive_entry_size(header)) : 0;
        entry.modificationTime = archive_entry_mtime_is_set(header) ? archive_entry_mtime(header) : 0;
        entry.directory = archive_entry_filetype(header) == AE_IFDIR;
        entries.push_back(std::move(entry));
        // Decoding an entry too large to be read only to pass it would cost
        // the time of its size, which a small file can make minutes.
        if (entries.back().size > largest) {
            QUARN_LOG(LOG_WARNING) << "7z entries after '" << entries.back().name << "' of "
                                   << entries.back().size << " bytes are not read" << std::endl;
            close();
            break;
        }
        if (Result result = readData(entries.back().size, nullptr); result != RESULT_OK) {
            if (result == RESULT_READ_ERROR)
                return result;
            // Nothing after it can be reached without skipping it; the entry
            // itself stays listed, and its extraction says what is wrong.
            QUARN_LOG(LOG_WARNING) << "7z entries after '" << entries.back().name
                                   << "' cannot be read: " << m_error << std::endl;
            break;
        }
    }
    return RESULT_OK;
}

SevenZipDecoder::Result SevenZipDecoder::extract(std::streambuf& source, std::size_t index, std::uint64_t size,
                                                 std::vector<char>& bytes)
{
    Utf8Locale utf8;
    // Entries before the next one have been passed already: start over.
    if (!m_archive || m_source != &source || index < m_nextEntry) {
        if (Result result = open(source); result != RESULT_OK)
            return result;
    }
    while (m_nextEntry <= index) {
        struct archive_entry* header = nullptr;
        if (archive_read_next_header(m_archive, &header) != ARCHIVE_OK)
            return fail(RESULT_FORMAT_ERROR);
        ++m_nextEntry;
        const bool sized = archive_entry_size_is_set(header);
        const std::uint64_t declared = sized ? std::uint64_t(archive_entry_size(header)) : 0;
        if (m_nextEntry <= index) {
            if (Result result = readData(declared, nullptr); result != RESULT_OK)
                return result;
            continue;
        }
        if (!sized || declared != size) {
            close();
            m_error = "Entry size differs from the file table";
            return RESULT_FORMAT_ERROR;
        }
    }
    return readData(size, &bytes);
}

SevenZipDecoder::Result SevenZipDecoder::readData(std::uint64_t size, std::vector<char>* bytes)
{
    // Memory grows with the bytes that really arrive, never beyond the size
    // the file table promised, so a damaged entry cannot reserve it up front.
    if (bytes) {
        bytes->clear();
        bytes->reserve(std::size_t(std::min<std::uint64_t>(size, kInitialReserve)));
    }
    std::uint64_t delivered = 0;
    for (;;) {
        const void* block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(m_archive, &block, &length, &offset);
        if (status == ARCHIVE_EOF)
            break;
        // A warning here is a CRC mismatch: the bytes are not what was
        // stored. That is for the reader of the entry to hear, not for one
        // that only passes it.
        if (status != ARCHIVE_OK && !(status == ARCHIVE_WARN && !bytes))
            return fail(RESULT_FORMAT_ERROR);
        // Blocks must follow each other without gaps and stay inside the entry.
        if (offset < 0 || std::uint64_t(offset) != delivered || length > size - delivered) {
            close();
            m_error = "Entry data exceeds its size";
            return RESULT_FORMAT_ERROR;
        }
        if (bytes) {
            if (bytes->capacity() - bytes->size() < length) {
                const std::uint64_t wanted = std::max<std::uint64_t>(2 * bytes->capacity(), delivered + length);
                bytes->reserve(std::size_t(std::min(size, wanted)));
            }
            const char* begin = static_cast<const char*>(block);
            bytes->insert(bytes->end(), begin, begin + length);
        }
        delivered += length;
    }
    if (delivered != size) {
        close();
        m_error = "Entry data is shorter than its size";
        return RESULT_FORMAT_ERROR;
    }
    return RESULT_OK;
}

} // namespace quarn::lzma
