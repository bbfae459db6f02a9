#pragma once

#include <string>

namespace quarn::pebblewick::kernel::filesystem {

// Makes the directory that holds "assets" the working directory: the
// requested one when given (it must hold "assets"), else the current one,
// else the executable's. Throws when none holds it.
void changeToWorkingDirectory(const std::string& requested = std::string());

// In a development run the user's files live in the working directory when
// it takes them or holds them, otherwise (and always in retail mode) in the
// application's data folder (XDG data home). The first file found or
// created fixes the user data path. Creating only chooses the place and
// makes its folders: the caller writes the file, whole.
std::string createUserDataFile(const std::string& file);
std::string createUserDataFileAndSetPath(const std::string& file, const std::string& application);
std::string createUserDataFileFor(const std::string& file, const std::string& application);
// Empty text when the file is nowhere.
std::string findUserDataFile(const std::string& file);
std::string findUserDataFileAndSetPath(const std::string& file, const std::string& application);
std::string findUserDataFileFor(const std::string& file, const std::string& application);
void setUserDataPathFromFile(const std::string& path);
std::string userDataPath();
std::string userDataPathFor(const std::string& application);
bool isWorkingDirectoryWritable();

// The folder name of the user's files: "game.application" when it is a
// plain name, else DEFAULT_APPLICATION.
constexpr const char* DEFAULT_APPLICATION = "pebblewick";
std::string applicationName();

// The folder that new user files go to, as createUserDataFileFor chooses
// it, without making anything.
std::string userDataFolder(const std::string& application);
// The application's data folder; empty when the platform knows none.
std::string applicationDataFolder(const std::string& application);
// Forgets the user data path and the writability answer, for a fresh start.
void resetUserDataPath();

} // namespace quarn::pebblewick::kernel::filesystem
