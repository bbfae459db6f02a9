/*
 * Replaces a file by way of a temporary one in the same folder. The caller's writer fills a memory
 * buffer first, and only then do system calls begin. Their errors travel as plain errno values
 * until the temporary file is cleaned up, and then become one exception that names the target.
 */
#include "quarn/io/replacefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace quarn::io {

FileReplaceException::FileReplaceException(const std::string& fileName, const std::string& reason, const char* file,
                                           int line, const char* function)
    : FileNotWritableException(fileName, file, line, function), m_reason(reason)
{
}

std::string FileReplaceException::getMessage() const
{
    return getCoreMessage() + ": " + m_reason + " (in '" + getFileName() + "')";
}

namespace {

constexpr const char* FUNCTION = "quarn::io::replaceFile";

[[noreturn]] void fail(const std::string& path, int error)
{
    throw FileReplaceException(path, std::strerror(error), QUARN_FILE, __LINE__, FUNCTION);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened as
// a folder.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all bytes and syncs them; the error number of the first failure, or 0.
int writeAndSync(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked for, so each round goes on from done.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            // A signal came before any byte was written, so the same piece is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += std::size_t(written);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

std::string replacementPath(const std::string& path)
{
    return path + ".tmp";
}

void replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    // The whole content first: a writer that throws leaves no file behind.
    std::ostringstream content;
    write(content);
    const std::string bytes = content.str();

    const std::string temporary = replacementPath(path);
    // O_TRUNC drops what an interrupted earlier run may have left under this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path, errno);
    int error = writeAndSync(fd, bytes);
    // A close error counts only when nothing failed before it, so the first cause is the one
    // reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // Both names are in one folder, so the rename can swap the file in one step. Its errno is
    // saved before unlink can overwrite it.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        fail(path, error);
    }
    // The rename is only lasting once the folder's entry is on the disk.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors are not raised from here on: the target already has its new content, and an exception
    // would say that it was left as it was.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace quarn::io
