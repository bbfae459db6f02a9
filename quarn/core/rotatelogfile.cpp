/*
 * Copies the current log onto the end of the old one before reopening it, since the truncating
 * open erases the content.
 */
#include "quarn/core/rotatelogfile.h"

namespace quarn::core {

void rotateLogFile(const std::string& oldLogPath, std::ofstream& stream, const std::string& logPath)
{
    std::ifstream previous(logPath, std::ios::binary);
    if (previous) {
        // Tested before the append open, which creates a missing file and would make the answer
        // always true.
        bool oldExists = static_cast<bool>(std::ifstream(oldLogPath));
        std::ofstream old(oldLogPath, std::ios::binary | std::ios::app);
        if (old) {
            if (oldExists)
                old << "\n" << std::string(80, '-') << "\n\n";
            old << previous.rdbuf();
        }
    }
    previous.close();
    if (stream.is_open())
        stream.close();
    stream.clear();
    stream.open(logPath, std::ios::out | std::ios::trunc);
}

} // namespace quarn::core
