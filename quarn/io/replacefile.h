#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "quarn/core/io/ioexception.h"

namespace quarn::io {

// A file that could not be replaced: the file and the system's reason.
class FileReplaceException : public FileNotWritableException
{
public:
    FileReplaceException(const std::string& fileName, const std::string& reason, const char* file, int line,
                         const char* function);

    // "File not writable: " + the reason + " (in '" + the file + "')".
    std::string getMessage() const override;
    const std::string& getReason() const { return m_reason; }

private:
    std::string m_reason;
};

// Writes a file whole or not at all. The content goes to a temporary file
// beside the target, reaches the disk, and is then renamed onto the target;
// the folder is synced after the rename so that the new name lasts too.
// Nothing is made at the target before the complete file replaces it, so a
// crash at any point leaves either the old file or the new one.
// A failure throws a FileReplaceException that names the target and the
// system's reason; the temporary file is removed and the target left as it
// was.
void replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write);

// The name of the temporary file replaceFile writes before the rename.
std::string replacementPath(const std::string& path);

} // namespace quarn::io
