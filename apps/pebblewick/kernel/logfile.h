#pragma once

#include <fstream>
#include <string>

namespace quarn::core {
class Logger;
}

namespace quarn::pebblewick::kernel {

// The number of this build, as the log header, the window title and a
// level's stamp show it.
constexpr int BUILD_NUMBER = 1414;
// The release date a level's stamp shows under the number; like the number it
// names the release, not the day this copy was compiled.
constexpr const char* BUILD_DATE = "Jun 18 2012";

// Until the log file is known, every log line is also kept in memory.
void logToMemory(core::Logger& logger);
// Moves the memory log into "logfile.txt", attaches the file to the logger
// and writes the header: times, build, system, memory and processor.
void startLogFile(core::Logger& logger, const std::string& application);
// After an early failure: writes the memory log into the log file; with no
// application name yet (the settings were not read), into the default
// application's data folder.
void flushMemoryLog(const std::string& application);
// Opens "logfile.txt" where the user's files live. The previous log becomes
// "logfile.old" in retail mode; outside it, it is kept at the end of
// "logfile.old". While another game holds the user's files nothing is moved
// and the stream is left failed.
void openLogFile(const std::string& application, std::ofstream& stream);
// Where "logfile.txt" is, or goes; fixes the user data path.
std::string logFilePath(const std::string& application);
// Claims the folder of the user's files (the log's folder) for this game
// until the logs are closed or the process ends; false while another
// running game holds it.
bool lockUserFiles(const std::string& application);

// The absolute path of the log file the logger writes into since
// startLogFile; empty before and after closeLogs.
const std::string& openLogFilePath();
// The memory log's text so far; empty when there is none.
std::string memoryLogText();
// Drops the memory log and closes the log file, detaching both, and gives
// the user's files free.
void closeLogs(core::Logger& logger);

} // namespace quarn::pebblewick::kernel
