/*
 * Claims a folder by keeping an exclusive flock on a file inside it for as long as the descriptor
 * stays open. acquire gives up the folder held before it tries a new one, so a refused attempt
 * leaves nothing held.
 */
#include "apps/pebblewick/kernel/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "quarn/core/logger.h"

namespace quarn::pebblewick::kernel {

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::acquire(const std::string& folder)
{
    if (isHeld() && folder == m_folder)
        return true;
    release();
    const std::string path = (std::filesystem::path(folder) / LOCK_FILE).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder that takes no lock file takes no log or profile either:
        // nothing to guard there.
        QUARN_LOG(LOG_WARNING) << "Cannot open the lock file '" << path << "': " << std::strerror(errno) << std::endl;
        // True without holding anything: m_fd stays -1, so isHeld reports false and the next call
        // tries again.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        QUARN_LOG(LOG_WARNING) << "Cannot lock '" << path << "': " << std::strerror(error) << std::endl;
        return true;
    }
    m_fd = fd;
    m_folder = folder;
    return true;
}

void InstanceLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
}

} // namespace quarn::pebblewick::kernel
