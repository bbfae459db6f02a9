/*
 * Settles which directory the game runs in and whether a user's file belongs beside the assets or
 * in the application's data folder. The functions ending in "For" answer for one file and leave
 * the remembered path alone; the "AndSetPath" ones pass that answer to setUserDataPathFromFile,
 * where the first non-empty path wins. The remembered path and the writability answer are function
 * statics that last until resetUserDataPath. Relative names depend on the current directory, so
 * changeToWorkingDirectory belongs before the other calls.
 */
#include "apps/pebblewick/kernel/filesystem.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/plainname.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/exception.h"
#include "quarn/core/io/ioexception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/directory.h"
#include "quarn/io/file.h"
#include "quarn/io/filepath.h"

namespace quarn::pebblewick::kernel::filesystem {

namespace {

constexpr const char* MISSING_ASSETS =
    "Could not find 'assets' directory! Perhaps the installation failed, please reinstall the game!";
constexpr const char* CHANGE_FUNCTION = "quarn::pebblewick::kernel::filesystem::changeToWorkingDirectory";

// Not cut to a length: a cut path would name another place.
std::string& cachedUserDataPath()
{
    // Empty means that no path has been chosen yet; userDataPath and userDataPathFor test for
    // exactly that.
    static std::string path;
    return path;
}

std::optional<bool>& workingDirectoryWritable()
{
    // Three states: unset until isWorkingDirectoryWritable has probed, then true or false.
    static std::optional<bool> writable;
    return writable;
}

bool holdsAssets(const std::string& directory)
{
    // With an error code a folder that cannot be examined counts as one without assets, where the
    // other overload would throw.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(directory) / "assets", error);
}

} // namespace

std::string applicationName()
{
    std::string name = Settings::registryMutable().getValue("game.application");
    if (isPlainName(name))
        return name;
    // The name becomes a folder below the data home: anything else could
    // point the user's files somewhere else.
    QUARN_LOG(LOG_WARNING) << "Ignoring the application name '" << name << "', using '" << DEFAULT_APPLICATION
                           << "'" << std::endl;
    return DEFAULT_APPLICATION;
}

namespace {

// True for folders as well as files, which userDataPathFor relies on when it tests the data
// folder.
bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A developer keeps the files beside the assets; a player's files belong in
// the application's data folder, whatever folder the game was started from.
bool workingDirectoryFirst(const std::string& application)
{
    // In a retail run the working directory gets its turn just when the platform names no data
    // folder; a development run tries it first.
    return !isRetail || applicationDataFolder(application).empty();
}

// Whether the file's folder, relative to the working directory, takes new files.
bool canCreateHere(const std::string& file)
{
    // The folder must exist already, since nothing is created here: for "saves/a.xml" without a
    // "saves" folder the answer is no, and a development run then falls back to the data folder.
    std::string folder = io::FilePath::getParent(io::FilePath::normalize(file));
    if (folder.empty())
        folder = ".";
    std::error_code error;
    // The access call asks the system about write permission, so the test leaves no trace on disk,
    // unlike the probe in isWorkingDirectoryWritable.
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

// A requested directory wins even if the current one holds assets too. Both throws come before the
// directory is changed, so a failure leaves the process where it was.
void changeToWorkingDirectory(const std::string& requested)
{
    system::Platform& platform = system::Platform::instance();
    QUARN_LOG(LOG_INFO) << "Working directory is " << platform.getCurrentDirectory() << std::endl;
    std::string target;
    if (!requested.empty()) {
        if (!holdsAssets(requested))
            throw core::Exception("The working directory '" + requested + "' holds no 'assets' directory!",
                                  QUARN_FILE, __LINE__, CHANGE_FUNCTION);
        target = requested;
    } else {
        // Already in the right place: the executable's folder is not even looked at.
        if (fileExists("assets"))
            return;
        target = io::FilePath::getParent(io::FilePath::normalize(platform.getExecutablePath()));
        if (target.empty() || !holdsAssets(target))
            throw core::Exception(MISSING_ASSETS, QUARN_FILE, __LINE__, CHANGE_FUNCTION);
    }
    QUARN_LOG(LOG_INFO) << "Changing working directory to " << target << std::endl;
    platform.changeDirectory(io::FilePath::toNative(target));
}

std::string applicationDataFolder(const std::string& application)
{
    return system::Platform::instance().getApplicationDataPath(application);
}

// Has to follow the same choice as createUserDataFileFor, or a caller would be told of a folder
// that new files do not go to.
std::string userDataFolder(const std::string& application)
{
    if (workingDirectoryFirst(application) && canCreateHere("."))
        return system::Platform::instance().getCurrentDirectory();
    return io::FilePath::toNative(applicationDataFolder(application));
}

std::string createUserDataFile(const std::string& file)
{
    return createUserDataFileAndSetPath(file, applicationName());
}

std::string createUserDataFileAndSetPath(const std::string& file, const std::string& application)
{
    std::string path = createUserDataFileFor(file, application);
    // Fixed as soon as the place is chosen, before the caller has written anything.
    setUserDataPathFromFile(path);
    return path;
}

std::string createUserDataFileFor(const std::string& file, const std::string& application)
{
    // The name comes back unchanged and still relative, so it holds only as long as the working
    // directory stays the same.
    if (workingDirectoryFirst(application) && canCreateHere(file))
        return file;
    std::string target = io::FilePath::join(applicationDataFolder(application), file);
    QUARN_LOG(LOG_INFO) << "Creating user data file " << target << std::endl;
    // Only the folders: the file itself is made whole by whoever writes it,
    // so that a crash before then leaves no empty file behind.
    const std::filesystem::path parent = std::filesystem::path(target).parent_path();
    // Folders that exist already are no error here; a real failure becomes an IOException that
    // names the folder.
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error)
        throw io::IOException(error.message(), parent.string(), QUARN_FILE, __LINE__,
                              "quarn::pebblewick::kernel::filesystem::createUserDataFileFor");
    return io::FilePath::toNative(target);
}

std::string findUserDataFile(const std::string& file)
{
    return findUserDataFileAndSetPath(file, applicationName());
}

std::string findUserDataFileAndSetPath(const std::string& file, const std::string& application)
{
    std::string path = findUserDataFileFor(file, application);
    // A miss leaves the remembered path open, so that a later find or create can still settle it.
    if (!path.empty())
        setUserDataPathFromFile(path);
    return path;
}

// Looks in the same order as createUserDataFileFor, so where both places hold the file, a
// development run takes the one in the working directory.
std::string findUserDataFileFor(const std::string& file, const std::string& application)
{
    if (workingDirectoryFirst(application) && fileExists(file))
        return file;
    std::string folder = applicationDataFolder(application);
    if (!folder.empty()) {
        std::string path = io::FilePath::join(folder, file);
        if (fileExists(path))
            return io::FilePath::toNative(path);
    }
    QUARN_LOG(LOG_INFO) << "Couldn't find user data file '" << file << "'. Application name = '" << application
                        << "', user data path = '" << folder << "'" << std::endl;
    return std::string();
}

void setUserDataPathFromFile(const std::string& path)
{
    std::string& cache = cachedUserDataPath();
    if (!cache.empty() || path.empty())
        return;
    // The folder of the file is kept, not the data folder: a first file in a subfolder makes that
    // subfolder the user data path. It is made absolute so that a later change of directory does
    // not shift it.
    cache = io::FilePath::toNative(io::FilePath::getParent(io::FilePath::makeAbsolute(io::FilePath::normalize(path))));
    QUARN_LOG(LOG_INFO) << "User data path: " << cache << std::endl;
}

std::string userDataPath()
{
    // Asked first, so that a known path needs no settings lookup and repeats no warning about the
    // application name.
    if (!cachedUserDataPath().empty())
        return cachedUserDataPath();
    return userDataPathFor(applicationName());
}

// The application counts only while no path is remembered; afterwards the remembered one is
// returned for any name.
std::string userDataPathFor(const std::string& application)
{
    std::string& cache = cachedUserDataPath();
    if (cache.empty()) {
        std::string folder = applicationDataFolder(application);
        if (!folder.empty() && !fileExists(folder)) {
            QUARN_LOG(LOG_INFO) << "Creating directory " << folder << std::endl;
            std::error_code error;
            std::filesystem::create_directories(folder, error);
        }
        cache = io::FilePath::toNative(folder);
        QUARN_LOG(LOG_INFO) << "User data path: " << cache << std::endl;
    }
    return cache;
}

// Really creates a file and removes it again, once. The answer is not renewed when the working
// directory changes, so ask after changeToWorkingDirectory.
bool isWorkingDirectoryWritable()
{
    std::optional<bool>& writable = workingDirectoryWritable();
    if (!writable) {
        const char* probe = "testtestest123.tmp";
        writable = io::File::tryCreateFile(probe);
        if (*writable)
            io::File::removeFile(probe);
    }
    return *writable;
}

void resetUserDataPath()
{
    // Both answers depend on the directory and the settings, so they are dropped together.
    cachedUserDataPath().clear();
    workingDirectoryWritable().reset();
}

} // namespace quarn::pebblewick::kernel::filesystem
