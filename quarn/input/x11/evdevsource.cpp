/*
 * Carries out the evdev system calls and holds the one source that the pad code shares. The source
 * is created on first use and can be swapped; a holder of the shared pointer keeps the old one
 * alive after a swap.
 */
#include "quarn/input/x11/evdevsource.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quarn::input::x11 {

namespace {

std::shared_ptr<EvdevSource>& currentSource()
{
    static std::shared_ptr<EvdevSource> source = std::make_shared<SystemEvdevSource>();
    return source;
}

// "event12" sorts after "event2".
int nodeNumber(const std::string& path)
{
    // "/dev/input/event12" gives 12; a path without a number gives 0.
    const std::size_t at = path.rfind("event");
    return at == std::string::npos ? 0 : std::atoi(path.c_str() + at + 5);
}

} // namespace

std::vector<std::string> SystemEvdevSource::devicePaths()
{
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code passed, a directory that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/input", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("event", 0) == 0)
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return nodeNumber(a) < nodeNumber(b); });
    return paths;
}

std::string SystemEvdevSource::driverName(const std::string& path)
{
    const std::string node = std::filesystem::path(path).filename().string();
    std::error_code error;
    // The link's target ends in the driver's name, so only its last component is kept; an
    // unreadable link gives an empty string.
    const auto driver =
        std::filesystem::read_symlink("/sys/class/input/" + node + "/device/device/driver", error);
    return error ? std::string() : driver.filename().string();
}

int SystemEvdevSource::open(const std::string& path)
{
    // Writing is needed for rumble. O_NONBLOCK makes an empty queue return -EAGAIN, which ends the
    // loop in EvdevDevice::readEvents instead of stalling it.
    return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

int SystemEvdevSource::ioctl(int fd, unsigned long request, void* argument)
{
    return ::ioctl(fd, request, argument);
}

long SystemEvdevSource::read(int fd, void* buffer, std::size_t size)
{
    const ssize_t got = ::read(fd, buffer, size);
    // errno is folded into the result at once, before another call can overwrite it.
    return got < 0 ? -errno : static_cast<long>(got);
}

long SystemEvdevSource::write(int fd, const void* buffer, std::size_t size)
{
    const ssize_t put = ::write(fd, buffer, size);
    return put < 0 ? -errno : static_cast<long>(put);
}

void SystemEvdevSource::close(int fd)
{
    ::close(fd);
}

EvdevSource& evdevSource()
{
    // The reference is good only until setEvdevSource replaces the source, unless a shared pointer
    // is held as well.
    return *currentSource();
}

std::shared_ptr<EvdevSource> evdevSourcePtr()
{
    return currentSource();
}

void setEvdevSource(std::shared_ptr<EvdevSource> source)
{
    // Null brings back the system source, so currentSource is never left empty by this call.
    currentSource() = source ? std::move(source) : std::make_shared<SystemEvdevSource>();
}

} // namespace quarn::input::x11
