#pragma once

#include <fstream>
#include <string>

namespace quarn::core {

// Keeps the previous log: when the log at logPath can be read, its content is
// appended to the old log (created when missing, otherwise first given a
// separator line of 80 '-'). Then the stream is opened on logPath, replacing
// its content; a file that cannot be opened only leaves the stream failed.
void rotateLogFile(const std::string& oldLogPath, std::ofstream& stream, const std::string& logPath);

} // namespace quarn::core
