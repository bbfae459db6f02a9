/*
 * Answers questions about paths through stat, reads text streams and lists files by wildcard.
 * Except for exists, the queries share statOrThrow and so throw when the path cannot be examined.
 */
#include "quarn/io/fileattributes.h"

#include <sys/stat.h>


#include "quarn/core/system/posix/systemexception.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/directory.h"
#include "quarn/io/filefilter.h"
#include "quarn/io/filepath.h"

namespace quarn::io {

namespace {

// The caller passes its own function and line, so the exception names the query and not this
// helper. Symbolic links are followed.
struct stat statOrThrow(const std::string& path, const char* function, int line)
{
    struct stat status;
    if (::stat(FilePath::toNative(path).c_str(), &status) != 0)
        throw quarn::posix::SystemException("stat() failed for path '" + path + "'", QUARN_FILE, line, function);
    return status;
}

} // namespace

bool exists(const std::string& path)
{
    struct stat status;
    // Any failure counts as absent, including a parent directory that may not be searched.
    return ::stat(FilePath::toNative(path).c_str(), &status) == 0;
}

bool isDirectory(const std::string& path)
{
    return S_ISDIR(statOrThrow(path, QUARN_FUNCTION, __LINE__).st_mode);
}

namespace {

std::uint64_t sizeOf(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
}

} // namespace

std::uint32_t getFilesize(const std::string& path)
{
    // Keeps the low 32 bits: a file of 5 GiB reports 1 GiB. getFilesize64 gives the full size.
    return static_cast<std::uint32_t>(sizeOf(statOrThrow(path, QUARN_FUNCTION, __LINE__)) & 0xFFFFFFFFu);
}

std::uint64_t getFilesize64(const std::string& path)
{
    return sizeOf(statOrThrow(path, QUARN_FUNCTION, __LINE__));
}

std::uint64_t getModificationTime(const std::string& path)
{
    return static_cast<std::uint64_t>(statOrThrow(path, QUARN_FUNCTION, __LINE__).st_mtime);
}

void loadTextFileToString(std::istream& stream, std::string& text)
{
    if (stream.eof())
        return;
    while (!stream.eof()) {
        // Catches a stream that never opened: it has failed without reaching its end, and the loop
        // would not finish.
        if (stream.fail() || stream.bad())
            throw FileReadException(QUARN_SOURCE_POSITION);
        std::string line;
        std::getline(stream, line);
        // Line ends become a single newline, and the last line gets one too: "a\r\nb" is appended
        // as "a\nb\n".
        std::erase_if(line, [](char c) { return c == '\0' || c == '\n' || c == '\r'; });
        text += line;
        text += '\n';
    }
}

void listMatching(const std::string& wildcardPath, std::vector<FileInfo>& list)
{
    std::string pattern = FilePath::normalize(wildcardPath);
    Directory(FilePath::getParent(pattern)).listEntries(list);
    FileFilter filter;
    filter.addPattern(pattern);
    filter.apply(list);
}

} // namespace quarn::io
