/*
 * Creates, deletes and copies single files. The static functions wrap a path in a temporary File
 * and use its members; a copy runs through a fixed buffer and throws on the first failure.
 */
#include "quarn/io/file.h"

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "quarn/core/system/errnotext.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filepath.h"

namespace quarn::io {

bool File::tryCreateFile(const std::string& path) { return File(path).createImpl(FilePath::normalizeToNative(path)); }

void File::createFile(const std::string& path)
{
    if (!tryCreateFile(path))
        QUARN_THROW(FileNotWritableException, FilePath::normalizeToNative(path));
}

void File::removeFile(const std::string& path) { File(path).remove(); }

bool File::createImpl(const std::string& nativePath)
{
    // Opening is enough to create the file, and it empties one that already exists.
    std::ofstream stream(nativePath, std::ios::out | std::ios::trunc);
    return stream.good();
}

void File::removeImpl(const std::string& nativePath)
{
    std::string native = FilePath::normalizeToNative(nativePath);
    // Deletes a symbolic link itself, not its target, which Directory::removeImpl relies on.
    if (std::remove(native.c_str()) == 0)
        return;
    // Gives up the processor once, so that another thread may run before the second and last
    // attempt.
    sched_yield();
    if (std::remove(native.c_str()) == 0)
        return;
    QUARN_THROW(quarn::core::Exception, "Couldn't delete '" + nativePath + "': " + quarn::system::errnoText(errno));
}

void File::copyImpl(const std::string& nativeTarget)
{
    std::string source = FilePath::toNative(getPath());
    std::ifstream in(source, std::ios::binary);
    if (!in)
        QUARN_THROW(FileNotFoundException, source);
    std::ofstream out(nativeTarget, std::ios::binary | std::ios::trunc);
    if (!out)
        QUARN_THROW(FileNotWritableException, nativeTarget);

    // Every piece is checked: a short read or a full disk must not pass for a copy.
    std::uint64_t remaining = getFilesize64(getPath());
    char piece[16384];
    while (remaining > 0) {
        // The last piece is cut to what remains: 40000 bytes go as 16384, 16384 and 7232. The size
        // was taken once, so a file that shrinks meanwhile makes the read fail and throw.
        std::streamsize count = remaining < sizeof(piece) ? static_cast<std::streamsize>(remaining)
                                                          : static_cast<std::streamsize>(sizeof(piece));
        if (!in.read(piece, count)) {
            FileReadException error(QUARN_SOURCE_POSITION);
            error.setFileName(source);
            throw error;
        }
        if (!out.write(piece, count)) {
            FileWriteException error(QUARN_SOURCE_POSITION);
            error.setFileName(nativeTarget);
            throw error;
        }
        remaining -= static_cast<std::uint64_t>(count);
    }
    // Flushed explicitly because the stream's destructor would hide a failure to write the last
    // buffered bytes.
    if (!out.flush()) {
        FileWriteException error(QUARN_SOURCE_POSITION);
        error.setFileName(nativeTarget);
        throw error;
    }
}

} // namespace quarn::io
