#pragma once

#include <exception>
#include <string>

namespace quarn::posix {
class PosixPlatform;
}

namespace quarn::pebblewick::kernel {

// The crash message box every failure path shows; nothing is shown when no
// one can answer. Always 1, the exit code of a failed run.
int showErrorMessage(const std::string& message);

// What a program's start does with a failure that reached it: the error and,
// for the engine's exceptions, their stack trace go to the log, the message
// box shows it and the log kept in memory is written out. Returns 1.
int reportFailedRun(const std::exception& error, const std::string& application);

// A second start while a game runs on the same user files: tells the player
// (unless no one can answer) in the game's language, "de" or any other for
// English, and gives the exit code of a start that did not happen, 1. The
// log keeps the English words.
int reportAlreadyRunning(quarn::posix::PosixPlatform& platform, const std::string& language);
constexpr const char* ALREADY_RUNNING = "Pebblewick is already running.";
// The message box draws Latin-1 only, so the umlaut is spelt out, as in the
// support message.
constexpr const char* ALREADY_RUNNING_GERMAN = "Pebblewick laeuft bereits.";

// The player-facing text of the retail box: the message, where to send the
// log and the offer to open the support page, in German or English.
std::string supportMessage(const std::string& message, bool german);

} // namespace quarn::pebblewick::kernel
